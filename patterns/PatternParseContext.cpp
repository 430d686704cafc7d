// The parse context: tokens in, commands out. Text pieces, the framing of a command, the
// block heads and the reset after each appended command; the actions inside a command
// are in PatternActions.cpp.
#include "patterns/PatternParseContext.h"

#include "patterns/CommandBuilding.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"

#include <cstring>
#include <utility>

namespace zop {
namespace {

// A main script is read once per run and is usually the largest text: room for the
// commands of a usual one up front saves the moves of growing. Not more: a command takes
// about a kilobyte, and a short run should not touch megabytes for room it never uses.
constexpr std::size_t kMainScriptRoom = 256;

} // namespace

// Drops the first and last character and turns each doubled quote inside into one: "a""b" becomes
// a"b. The quotes at the ends are assumed, not checked. A text shorter than two characters gives
// an empty result.
std::u16string UnquoteLiteral(const std::u16string& literal) {
  std::u16string text;
  if (literal.size() < 2)
    return text;
  text.reserve(literal.size() - 2);
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    text += literal[i];
    if (literal[i] == u'"' && literal[i + 1] == u'"' && i + 2 < literal.size())
      ++i;
  }
  return text;
}

// Room is reserved only for a main script that does not come from a constant string.
PatternParseContext::PatternParseContext(PoutScanX& scanner, CPatternSchema& target)
    : scanner_(scanner), target_(target), constantString_(scanner.Source().IsConstantString()) {
  if (!constantString_ && scanner.EntityKind() == static_cast<int>(EntityKind::MainScript))
    target_.ReserveCommands(kMainScriptRoom);
}

// Gives the parser its next token code. A fatal scanner code is passed on unchanged and leaves
// value as it was; any other negative code becomes 0, the parser's end of input.
int PatternParseContext::NextToken(std::u16string& value) {
  int code = scanner_.Lex();
  if (code == PINX_scan::kFatal)
    return code;
  if (code < 0)
    code = 0;
  value.assign(scanner_.Text());
  return code;
}

// The message is the parser's own; "memory exhausted" is its wording for a full stack and gets a
// separate text. Unlike FailSyntax, this does not set actionFailed_.
void PatternParseContext::ReportParserError(const char* message) {
  const bool overflow = std::strcmp(message, "memory exhausted") == 0;
  scanner_.PrintMessage(overflow ? u"Parser stack overflow" : u"Syntax error", 0, std::u16string());
}

// Returns false so that an action can report and refuse in one statement. The flag records that
// the failure came from an action and has already been reported.
bool PatternParseContext::FailSyntax() {
  scanner_.PrintMessage(u"Syntax error", 0, std::u16string());
  actionFailed_ = true;
  return false;
}

// Messages come in pairs for scripts and patterns. Callers pass the script's id, and TwinMessage
// picks the one that fits the kind of text being parsed.
bool PatternParseContext::Fail(int scriptId) {
  const bool pattern = static_cast<EntityKind>(scanner_.EntityKind()) == EntityKind::MacroPattern;
  scanner_.PrintMessage(std::u16string(), TwinMessage(scriptId, pattern), std::u16string());
  actionFailed_ = true;
  return false;
}

void PatternParseContext::Append(PatternElement& command, std::int32_t line) {
  PatternElement* added = AppendCommand(target_, command, line);
  // A provisional id; the block pass gives every BEGIN its index.
  if (added && added->beginEndMarker == BlockMarker::cmd_begin)
    added->blockId = nextBlockId_++;
}

// For commands that the scanner recognised whole. They are built in scanned_, a record of their
// own, so a command half built in command_ and its list of written groups stay untouched.
void PatternParseContext::AppendParsedCommand(const ScannedCommand& scanned) {
  PatternElement& command = scanned_;
  command.beginEndMarker = scanned.blockMarker;
  command.elementKind = scanned.elementKind;
  command.command = scanned.command;
  command.commandText = scanned.displayText;
  command.endText = scanned.endKeyword;
  command.streamText = scanned.body;
  command.negation = scanned.negation;
  Append(command, scanned.line);
  // The fields set above all belong to the frame group, so clearing that group is enough to make
  // the record ready for the next use.
  ResetGroups(command, kFrameFields);
}

// A text piece is a complete command: it is framed, appended and reset in one go, with no
// CloseCommand after it.
void PatternParseContext::AppendStream(const std::u16string& piece) {
  PatternElement& command = Write(kFrameFields);
  command.elementKind = ElementKind::cmd_kind_stream;
  command.command = CommandKind::cmd_stream;
  command.commandText = u"STREAM";
  command.streamText = piece;
  command.negation = Negation::condition_negation_no;
  Append(command, scanner_.LineNumber());
  ResetCommand();
}

// Ends the command that the actions have built: it is appended and the record is reset for the
// next one. A BEGIN of a comment block also makes the scanner read the comment's body here, before
// the parser asks for another token.
bool PatternParseContext::CloseCommand() {
  PatternElement& command = Write(kFrameFields);
  command.streamText.clear();
  // Decided before the append, because ResetCommand clears both fields that the test reads.
  const bool blockComment =
      command.beginEndMarker == BlockMarker::cmd_begin && command.command == CommandKind::cmd_comment;
  if (blockComment) {
    scanner_.SetBlockCommentPending(true);
    scanner_.MarkStart(); // a missing end mark is reported where the comment starts
  }
  Append(command, scanner_.LineNumber());
  ResetCommand();
  if (!blockComment)
    return true;
  const int read = scanner_.ReadBlockCommentBody();
  // The pending state and the marked start are withdrawn before the result is tested, so they do
  // not outlast a failed read either.
  scanner_.SetBlockCommentPending(false);
  scanner_.ClearStart();
  if (read != 0) {
    actionFailed_ = true; // reported by the scanner
    return false;
  }
  return true;
}

void PatternParseContext::SetPlainCommand() {
  PatternElement& command = Write(kFrameFields);
  command.beginEndMarker = BlockMarker::None;
  command.beginText.clear();
  command.endText.clear();
}

// Fills the text for its own side and clears the other, so a record never carries both a begin and
// an end text. The keyword is put in front of the existing command text: "IF x" becomes "BEGIN IF
// x". The head action must therefore run first, since it assigns commandText afresh.
void PatternParseContext::SetBlockCommand(BlockMarker marker, const std::u16string& keyword) {
  PatternElement& command = Write(kFrameFields);
  command.beginEndMarker = marker;
  (marker == BlockMarker::cmd_begin ? command.beginText : command.endText) = keyword;
  (marker == BlockMarker::cmd_begin ? command.endText : command.beginText).clear();
  command.commandText.insert(0, keyword + u" ");
}

// The first name since the last reset is the first list; a later one goes to the second.
// ResetCommand sets the count back to zero, without which the next loop's first list would land in
// the second field.
void PatternParseContext::SetListName(const std::u16string& name) {
  PatternElement& command = Write(kLoopFields);
  (listCount_++ == 0 ? command.firstListName : command.secondListName) = name;
}

void PatternParseContext::SetLoopMode(LoopMode mode, const std::u16string& text) {
  PatternElement& command = Write(kLoopFields);
  command.loopMode = mode;
  command.listSeparatorText = text;
}

// Needs the list name from SetListName. The separator and second name are cleared, so a loop over
// one list shows no trace of a pair.
void PatternParseContext::SetSingleLoop(const std::u16string& keyword) {
  PatternElement& command = Write(kFrameFields | kLoopFields);
  command.loopMode = LoopMode::cmd_loop_mode_single;
  command.listSeparatorText.clear();
  command.secondListName.clear();
  command.commandText = keyword + u" " + command.firstListName;
  command.elementKind = ElementKind::cmd_kind_begin_end_loop_list;
  command.command = CommandKind::cmd_with_list;
}

// Does not set the loop mode itself: SetLoopMode must have stored it together with the separator.
// Lists a and b with the separator "CHANGE" give the keyword followed by "a CHANGE b".
void PatternParseContext::SetDoubleLoop(const std::u16string& keyword) {
  PatternElement& command = Write(kFrameFields | kLoopFields);
  command.commandText = keyword + u" " + command.firstListName + u" " + command.listSeparatorText + u" " +
                        command.secondListName;
  command.elementKind = ElementKind::cmd_kind_begin_end_loop_list;
  command.command = CommandKind::cmd_with_list;
}

// Runs after one of the condition actions and replaces the command text that it wrote with the
// keyword and the condition's operand text.
void PatternParseContext::SetIfHead(const std::u16string& keyword, CommandKind kind) {
  PatternElement& command = Write(kFrameFields | kConditionFields);
  command.elementKind = ElementKind::cmd_kind_begin_end_if_condition;
  command.command = kind;
  command.commandText = keyword + u" " + command.conditionOperandText;
}

// Only the element kind is missing here, because SetComparison has already set the command and the
// condition.
void PatternParseContext::SetComparisonHead() {
  Write(kFrameFields).elementKind = ElementKind::cmd_kind_begin_end_if_condition;
}

void PatternParseContext::SetVerbatimHead(CommandKind kind, const std::u16string& keyword) {
  PatternElement& command = Write(kFrameFields);
  command.elementKind = ElementKind::cmd_kind_begin_end_verb_stream;
  command.command = kind;
  command.commandText = keyword;
  command.embeddedTexts.clear();
  command.streamText.clear();
}

// The command text shows the literal with its quotes, while the embedded text holds it unquoted
// under the version keyword as its key. Clearing first leaves exactly one embedded text.
void PatternParseContext::SetVersionHeader(const std::u16string& zop, const std::u16string& version,
                                           const std::u16string& literal) {
  PatternElement& command = Write(kFrameFields);
  command.elementKind = ElementKind::cmd_kind_begin_end_verb_constant_string;
  command.command = CommandKind::cmd_zop_file_version;
  command.commandText = zop + u" " + version + u" " + literal;
  command.embeddedTexts.clear();
  command.embeddedTexts.push_back({version, UnquoteLiteral(literal), {}});
  command.streamText.clear();
}

// This action, SetParameterType and NameParameter each fill a part of parameter_, and
// AppendParameter then moves the finished record to the list.
void PatternParseContext::SetParameterMode(bool byReference, const std::u16string& mark) {
  parameter_.changeableReference = byReference;
  parameter_.referenceMark = mark;
}

void PatternParseContext::ReportMissingParameterMode() { Fail(msg::ERR_DECL_SCRIPT_PARAM_9); }

void PatternParseContext::SetParameterType(const std::u16string& type, bool list) {
  // Only the name of the type is stored; the kind stays Unknown whatever the type is.
  parameter_.kind = VariableKind::Unknown;
  parameter_.typeName = type;
  parameter_.listType = list;
}

bool PatternParseContext::NameParameter(const std::u16string& name) {
  // Exact comparison: "void" is refused as a parameter name, but "Void" passes.
  if (name == u"void")
    return Fail(msg::ERR_DECL_SCRIPT_PARAM_3);
  parameter_.name = name;
  return true;
}

void PatternParseContext::AppendParameter() {
  parameters_.push_back(std::move(parameter_));
  // A fresh record keeps the reference mark or list flag of one parameter from carrying over to
  // the next.
  parameter_ = MacroParameter();
}

// Takes over all parameters gathered since the last reset. Just one of the three name fields ends
// up filled, so the field that is set tells which sort of macro was declared; any kind other than
// main or script counts as a pattern.
void PatternParseContext::DeclareMacro(CommandKind kind, const std::u16string& keyword, const std::u16string& name) {
  PatternElement& command = Write(kFrameFields | kDeclarationFields);
  command.mainName.clear();
  command.scriptName.clear();
  command.patternName.clear();
  switch (kind) {
  case CommandKind::cmd_declare_main_macro:
    command.mainName = name;
    break;
  case CommandKind::cmd_declare_script_macro:
    command.scriptName = name;
    break;
  default:
    command.patternName = name;
    break;
  }
  command.parameters = std::move(parameters_);
  parameters_.clear();
  command.elementKind = ElementKind::cmd_kind_begin_end_declare_macro;
  command.command = kind;

  std::u16string& text = command.commandText;
  // Built from command.parameters, because parameters_ has been emptied. Keyword SCRIPT, name p
  // and two parameters, a of type T marked "#" and an unmarked list b of type U, give "SCRIPT
  // p(#a::T, b::U[])".
  text = keyword + u" " + name + u"(";
  for (std::size_t i = 0; i < command.parameters.size(); ++i) {
    const MacroParameter& parameter = command.parameters[i];
    if (i > 0)
      text += u", ";
    text += parameter.referenceMark + parameter.name + u"::" + parameter.typeName;
    if (parameter.listType)
      text += u"[]";
  }
  text += u")";
  command.embeddedTexts.clear();
  command.streamText.clear();
}

// Clears only the groups that actions wrote since the last command; the declared
// parameters go with the group of the declaration.
void PatternParseContext::ResetCommand() {
  // written_ holds the groups passed to Write, so an action that sets a field outside the groups
  // it named would leave that value behind for the next command.
  ResetGroups(command_, written_);
  written_ = 0;
  listCount_ = 0;
  arguments_.clear();
  parameters_.clear();
}

// Puts the fields of the given groups back to their defaults and leaves the rest alone. The groups
// are bits and can be combined. A field that an action starts to write needs a line here, in a
// group that the action passes to Write; otherwise its value leaks into later commands.
void PatternParseContext::ResetGroups(PatternElement& command, unsigned groups) {
  if (groups & kFrameFields) {
    command.beginEndMarker = BlockMarker::None;
    command.elementKind = ElementKind::None;
    command.command = CommandKind::cmd_none;
    command.commandText.clear();
    command.beginText.clear();
    command.endText.clear();
    command.streamText.clear();
    command.negation = Negation::None;
    command.embeddedTexts.clear();
  }
  if (groups & kLoopFields) {
    command.loopMode = LoopMode::None;
    command.firstListName.clear();
    command.secondListName.clear();
    command.listSeparatorText.clear();
  }
  if (groups & kPlaceholderFields) {
    command.placeholderCommand = CommandKind::cmd_none;
    command.placeholderText.clear();
    command.alternativeResult = false;
  }
  if (groups & kConditionFields) {
    command.conditionKind = ConditionForm::None;
    command.conditionOperandText.clear();
    command.conditionText.clear();
  }
  if (groups & kOperandFields) {
    command.leftOperandName.clear();
    command.leftConstantKind = VariableKind::Unknown;
    command.macroCallForm = false;
    command.leftText.clear();
    command.leftOperands.clear();
    command.typeOnlyDeclaration = false;
    command.globalLeftOperand = false;
    command.operatorKind = Operator::None;
    command.operatorText.clear();
  }
  if (groups & kTypeFields) {
    command.declaredListKind = VariableKind::Unknown;
    command.listSizeNumber.clear();
    command.listSizeName.clear();
    command.castTypeText.clear();
    command.declaredTypeText.clear();
  }
  if (groups & kExpressionFields) {
    command.expressionTerms.clear();
    command.rightOperandText.clear();
    command.rightConstantKind = VariableKind::Unknown;
    command.macroOperand = false;
    command.rightText.clear();
    command.rightOperands.clear();
  }
  if (groups & kCallFields) {
    command.macroName.clear();
    command.arguments.clear();
    command.literalMacroText.clear();
  }
  if (groups & kDeclarationFields) {
    command.parameters.clear();
    command.mainName.clear();
    command.scriptName.clear();
    command.patternName.clear();
  }
}

} // namespace zop
