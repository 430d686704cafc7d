// The operand records of compiled commands: an operand or argument, and the texts with
// commands embedded in them that literal operands may carry. Plain value types; copies
// are deep, and the variables they point at are never owned.
#pragma once

#include "patterns/CommandKind.h"
#include "variables/VariableKind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zop {

class CVariable;
struct EmbeddedText;

// Where a record keeps the table slot of a name it looks up: a number given to the
// record once its schema is complete, naming a cell in the run's caches. -1 for a record
// that no schema numbered (built while running); its lookups are not cached.
struct CacheSlot {
  std::int32_t id = -1;
};

struct PatternOperand {
  VariableKind kind = VariableKind::Unknown;            // the variable's; Constant... for a literal
  VariableKind variableSubKind = VariableKind::Unknown; // the bound variable's content kind
  std::u16string kindName;
  int isArray = 0;          // non-zero marks an array operand
  std::u16string itemLabel;   // the bound variable's item label
  std::u16string text;        // the variable's full name, or the literal as written
  CVariable* variable = nullptr; // what the operand resolved to; not owned
  std::vector<EmbeddedText> embeddedTexts; // placeholders inside a literal argument
  bool ownedValueBeforeCall = false;       // recorded by parameter binding
  std::u16string actualName;                 // type-instance parameters: the actual's name
  std::u16string parameterName;              // and the parameter variable's
};

// A command inside a text: a built-in placeholder (8), an identifier (9), an expression
// (10), a macro call (17) or plain text (24).
struct EmbeddedCommand {
  ElementKind elementKind = ElementKind::None;
  CommandKind command = CommandKind::cmd_none;
  std::u16string name;
  CacheSlot nameCache;
  std::u16string literalText; // the plain text of kind 24
  std::u16string macroName;
  CacheSlot macroCache;
  std::vector<PatternOperand> arguments;
  std::u16string resolvedText; // literalText with its escapes resolved: what the text appends
};

// A text of a command with the commands embedded in it, in text order. The key says
// which part of its command the text belongs to ("OPERAND2", "ACTUALARGUMENT",
// "LITERALMACRO", or a header attribute such as "VERSION").
struct EmbeddedText {
  std::u16string key;
  std::u16string literal; // the quoted literal without its quotes; the commands are parsed from it
  std::vector<EmbeddedCommand> commands;
};

// name(op1, op2, ...): constant strings in double quotes, arrays followed by "[]".
std::u16string FormatArgumentList(const std::vector<PatternOperand>& operands, const std::u16string& name);

// Appends each operand's variable text to output, in operand order, and writes each
// operand's text and a line end to the console. Always true.
bool PrintOperandValues(const std::vector<PatternOperand>& operands, const std::vector<std::int32_t>& context,
                        std::u16string& output);

} // namespace zop
