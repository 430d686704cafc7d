// One parse of MAIN, PATTERN or SCRIPT text: the scanner, the target schema, the command
// under construction and the working lists of the command being read. The grammar's
// actions (PatternGrammar.y) call it; every finished command goes to the schema at once.
//
// One class over two files, as every action writes the same command under construction:
// PatternParseContext.cpp defines the tokens, the framing of a command, the block heads
// and the reset after each appended command; PatternActions.cpp the actions inside a
// command, from its conditions to its expression terms.
#pragma once

#include "patterns/CommandKind.h"
#include "patterns/PatternElement.h"
#include "patterns/PatternScanner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zop {

class CPatternSchema;

enum class DeclarationForm {
  kTypeOnly,  // x :: T
  kWithValue, // x :: T = e
  kConstant,  // #x :: T = e
};

// A quoted literal's text: the enclosing quotes dropped, each doubled quote made one.
std::u16string UnquoteLiteral(const std::u16string& literal);

class PatternParseContext final : public PatternScanSink {
public:
  PatternParseContext(PoutScanX& scanner, CPatternSchema& target);
  PatternParseContext(const PatternParseContext&) = delete;
  PatternParseContext& operator=(const PatternParseContext&) = delete;

  // In PatternParseContext.cpp: tokens, framing and block heads.

  // The next token and its text; PINX_scan::kFatal after a scanner problem, 0 at the end.
  int NextToken(std::u16string& value);
  // "memory exhausted" is the stack overflow; anything else a syntax error.
  void ReportParserError(const char* message);
  // Set when an action reported an error and ended the parse.
  bool ActionFailed() const { return actionFailed_; }

  // A command the scanner built (comments, continued lines, a comment's body and end).
  void AppendParsedCommand(const ScannedCommand& scanned) override;

  // Text and framing.
  void AppendStream(const std::u16string& piece);
  // Appends the command just closed; after "$BEGIN COMMENT$" reads the comment's body.
  bool CloseCommand();
  void SetPlainCommand();
  void SetBlockCommand(BlockMarker marker, const std::u16string& keyword);

  // Loops.
  void SetListName(const std::u16string& name);
  void SetLoopMode(LoopMode mode, const std::u16string& text);
  void SetSingleLoop(const std::u16string& keyword);
  void SetDoubleLoop(const std::u16string& keyword);

  // IF heads.
  void SetIfHead(const std::u16string& keyword, CommandKind command);
  void SetComparisonHead();

  // Other block heads.
  void SetVerbatimHead(CommandKind command, const std::u16string& keyword);
  void SetVersionHeader(const std::u16string& zop, const std::u16string& version, const std::u16string& literal);
  void SetParameterMode(bool byReference, const std::u16string& mark);
  void ReportMissingParameterMode();
  void SetParameterType(const std::u16string& type, bool list);
  bool NameParameter(const std::u16string& name);
  void AppendParameter();
  void DeclareMacro(CommandKind command, const std::u16string& keyword, const std::u16string& name);

  // In PatternActions.cpp: the actions inside a command.

  // Conditions of an IF head.
  void SetCallCondition(bool negated);
  void SetNameCondition(const std::u16string& name, bool negated);
  void SetEscapeCondition(bool negated);
  void SetComparison();

  // Single commands.
  void SetEscape(CommandKind command, const std::u16string& text);
  void SetPlaceholder(const std::u16string& name);
  void SetLiteralMacro(const std::u16string& literal);
  void SetCallStatement();
  // A name of ':' parts must not end with '~'.
  bool CheckColonName(const std::u16string& name);

  // Calls.
  void AppendArgument(VariableKind kind, const std::u16string& text, bool list);
  void FinishCall(const std::u16string& name);

  // Operands, operators, types and statements.
  void SetOperand(const std::u16string& name, bool global);
  void SetCallOperand();
  void SetOperator(Operator op, const std::u16string& text, Negation negation);
  void SetTypeIndex(bool list);
  void SetIndexValue(const std::u16string& number, const std::u16string& name);
  void SetCastType(const std::u16string& type);
  void FinishAssignment(bool cast);
  bool FinishDeclaration(const std::u16string& type, DeclarationForm form, bool cast);

  // Expression terms, in postfix order.
  void AppendNameTerm(const std::u16string& name);
  void AppendCallTerm();
  void AppendLiteralTerm(VariableKind kind, const std::u16string& text);
  void AppendParenthesisTerm();
  void AppendOperatorTerm(TermKind termKind, Operator op, const char16_t* text);

private:
  // Field groups of the command record, so that the reset clears only what was written.
  enum Group : unsigned {
    kFrameFields = 1u << 0,
    kLoopFields = 1u << 1,
    kPlaceholderFields = 1u << 2,
    kConditionFields = 1u << 3,
    kOperandFields = 1u << 4,
    kTypeFields = 1u << 5,
    kExpressionFields = 1u << 6,
    kCallFields = 1u << 7,
    kDeclarationFields = 1u << 8,
  };

  PatternElement& Write(unsigned groups) {
    written_ |= groups;
    return command_;
  }
  void Append(PatternElement& command, std::int32_t line);
  void ResetCommand();
  static void ResetGroups(PatternElement& command, unsigned groups);
  // "Syntax error" at the scanner's position; the parse then ends with -2.
  bool FailSyntax();
  // scriptId, or its twin in a pattern, at the scanner's position.
  bool Fail(int scriptId);

  PoutScanX& scanner_;
  CPatternSchema& target_;
  bool constantString_;
  PatternElement command_;
  unsigned written_ = 0;
  PatternElement scanned_; // the scanner's commands, built apart from command_
  bool actionFailed_ = false;
  int nextBlockId_ = 0;

  // Working fields of the command being read.
  int listCount_ = 0;
  std::vector<PatternOperand> arguments_;
  MacroParameter parameter_;
  std::vector<MacroParameter> parameters_;
};

} // namespace zop
