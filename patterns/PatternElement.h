// The records of a compiled MAIN, PATTERN or SCRIPT text: one PatternElement per
// command, filled by the parser and completed by the passes after it, and the smaller
// records around it. All are plain value types: copies are deep, and the variables and
// schemas they point at are never owned.
//
// Kinds and commands are the CommandKind groups (patterns/CommandKind.h). A cache field
// names the run's cell for the table slot of the text before it (CacheSlot); running
// never writes a record.
#pragma once

#include "patterns/CommandKind.h"
#include "patterns/PatternOperand.h"
#include "variables/LoopMode.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace zop {

class CVariable;

// A declared parameter of a MAIN script or macro.
struct MacroParameter {
  VariableKind kind = VariableKind::Unknown;            // a call frame's copy takes the actual's
  VariableKind variableSubKind = VariableKind::Unknown; // set for a list
  std::u16string typeName;
  bool listType = false; // declared "T[]"
  std::u16string name;
  bool changeableReference = false; // declared with '&'
  std::u16string referenceMark;       // the mark written with it, such as "#"
  CVariable* boundVariable = nullptr; // in a call frame's copy: the actual's variable
};

// What a term of an expression is, in postfix order.
enum class TermKind : std::int32_t { Unary = 0, Binary = 1, Parenthesis = 2, Operand = 3 };

// One term of an assignment's right-hand side. An operator term fills the operator
// fields, an operand term the others; a parenthesis term only its kind.
struct ExpressionTerm {
  TermKind kind = TermKind::Unary;
  std::u16string operatorText;              // "+", "-", "||", ...
  Operator operatorKind = Operator::None;
  VariableKind literalKind = VariableKind::Unknown; // the literal's kind; Unknown for a name or a call
  std::u16string operandText; // the name, the called macro's name, or the literal (a string unquoted)
  std::vector<PatternOperand> arguments;   // of a call
  std::vector<EmbeddedText> embeddedTexts; // of a string literal
  CacheSlot cache; // of the operand's name
};

#ifndef NDEBUG
// Counts the copies of the record it sits in; moves are free. In debug builds only, so
// that tests can show that running commands copies none.
struct CopyCounter {
  CopyCounter() = default;
  CopyCounter(const CopyCounter&) noexcept { ++count; }
  CopyCounter(CopyCounter&&) noexcept = default;
  CopyCounter& operator=(const CopyCounter&) noexcept {
    ++count;
    return *this;
  }
  CopyCounter& operator=(CopyCounter&&) noexcept = default;
  ~CopyCounter() = default;
  static inline std::atomic<long> count{0};
};
#endif

struct PatternElement {
  BlockMarker beginEndMarker = BlockMarker::None;
  ElementKind elementKind = ElementKind::None; // a BEGIN carries its block's kind
  CommandKind command = CommandKind::cmd_none;
  LoopMode loopMode = LoopMode::None;
  // The lookups of a file operand's type forms.
  std::array<CacheSlot, 3> workCaches;
  CacheSlot unqualifiedMacroCache; // of the macro name without its qualifier
  int loopPairing = 0;
  std::u16string firstListName;
  std::u16string secondListName;
  std::u16string listSeparatorText; // "CHANGE", "EXTEND" or ","
  CommandKind placeholderCommand = CommandKind::cmd_none;
  std::u16string placeholderText;
  CacheSlot placeholderCache;
  bool alternativeResult = false;
  ConditionForm conditionKind = ConditionForm::None; // 35 to 40
  std::u16string conditionOperandText;
  CacheSlot conditionOperandCache;
  std::u16string beginText;
  int blockId = -1;
  std::u16string commandText; // the command as written
  std::u16string endText;
  std::vector<EmbeddedText> embeddedTexts;
  std::u16string streamText;
  std::u16string leftOperandName;
  CacheSlot leftOperandCache;
  VariableKind leftConstantKind = VariableKind::Unknown; // or the kind of a literal or of the bound variable
  VariableKind declaredListKind = VariableKind::Unknown; // List for a list declaration
  // A declared list's size, "T[10]" or "T[n]": the number or the INTEGER variable's
  // name as written; both empty without brackets or with "T[]".
  std::u16string listSizeNumber;
  std::u16string listSizeName;
  std::u16string castTypeText;
  std::u16string declaredTypeText;
  CacheSlot declaredTypeCache;
  bool typeOnlyDeclaration = false; // "x :: T", declared without a value
  bool globalLeftOperand = false;   // the left operand written "::x"; only a declaration reads it
  std::u16string rightOperandText;
  VariableKind rightConstantKind = VariableKind::Unknown;
  std::vector<ExpressionTerm> expressionTerms;
  bool macroCallForm = false;
  bool macroOperand = false;
  std::u16string leftText;
  std::u16string rightText;
  Operator operatorKind = Operator::None;
  std::u16string operatorText;
  std::u16string conditionText;
  std::u16string literalMacroText;
  Negation negation = Negation::None;
  int line = 0;
  std::u16string fileName;
  std::u16string sourceName;
  std::u16string macroName;
  CacheSlot macroCache;
  std::vector<PatternOperand> leftOperands;
  std::vector<PatternOperand> rightOperands;
  std::vector<PatternOperand> arguments;
  std::vector<MacroParameter> parameters;
  std::u16string mainName;
  std::u16string scriptName;
  std::u16string patternName;
#ifndef NDEBUG
  CopyCounter copies;
#endif
};

// One entry of a schema's block table: a BEGIN and its END, with copies of both.
struct BlockPair {
  int beginIndex = -1;
  PatternElement begin;
  int endIndex = -1;
  PatternElement end;
};

// What a built-in command gives back.
struct BuiltinResult {
  std::u16string text;
  std::vector<std::u16string> texts;
  std::u16string alternativeText;
  int code = 0;
  std::vector<PatternOperand> arguments;
};

} // namespace zop
