// The receiving side of the compiler: completed commands enter a schema's command
// array, and the locations that declaration messages point at.
#include "patterns/CommandBuilding.h"

#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"

namespace zop {
namespace {

bool IsLoopKind(ElementKind kind) {
  return kind == ElementKind::cmd_kind_begin_end_loop_list ||
         kind == ElementKind::cmd_kind_begin_end_loop_list_condition;
}

// The text from offset characters after the keyword's start to the last '$'.
std::u16string ExtractDefinition(const std::u16string& line, const char16_t* keyword, std::size_t offset) {
  // For "$IF a = b$" the keyword is found at 1, so offset 3 starts the text at 4, and cutting at
  // the last '$' leaves "a = b".
  const std::size_t at = line.find(keyword);
  if (at == std::u16string::npos || at + offset >= line.size())
    return {};
  std::u16string text = line.substr(at + offset);
  const std::size_t dollar = text.rfind(u'$');
  // Without a '$' after the keyword the rest of the line is returned whole.
  if (dollar != std::u16string::npos)
    text.resize(dollar);
  return text;
}

} // namespace

std::u16string ExtractConditionDefinition(const std::u16string& line) { return ExtractDefinition(line, u"IF", 3); }

std::u16string ExtractLoopDefinition(const std::u16string& line) { return ExtractDefinition(line, u"ALL", 4); }

PatternElement* AppendCommand(CPatternSchema& schema, const PatternElement& command, std::int32_t line) {
  std::vector<PatternElement>& commands = schema.MutableCommands();
  const CommandKind stream = CommandKind::cmd_stream;
  // The joined text keeps the line and names of its first piece, and the line passed in is
  // dropped: "ab" followed by "cd" becomes one command holding "abcd".
  if (command.command == stream && !commands.empty() && commands.back().command == stream) {
    commands.back().streamText += command.streamText;
    return nullptr;
  }
  // The command is copied into the schema's vector. The returned pointer refers into that vector,
  // so it must not be used after a further command is added, which may move the elements.
  PatternElement& added = commands.emplace_back(command);
  // The schema's names and the given line replace whatever the passed command carried in these
  // fields.
  added.fileName = schema.GetFileName();
  added.sourceName = schema.GetSourceName();
  added.line = line;
  if (added.command == CommandKind::cmd_declare_script_macro)
    schema.SetEntityKind(EntityKind::MacroScript);
  else if (added.command == CommandKind::cmd_declare_pattern_macro)
    schema.SetEntityKind(EntityKind::MacroPattern);
  return &added;
}

bool CheckConstantStringCommands(const CPatternSchema& schema) {
  for (const PatternElement& command : schema.GetCommands()) {
    switch (command.elementKind) {
    case ElementKind::cmd_kind_stream:
    case ElementKind::cmd_kind_macro:
    case ElementKind::cmd_kind_placeholder_normal:
    case ElementKind::cmd_kind_placeholder_identifier:
    case ElementKind::cmd_kind_placeholder_expression:
      continue;
    default:
      break;
    }
    // The location is built from an otherwise blank command, so only the line of the refused
    // command reaches the message, not its script or pattern name.
    PatternElement at;
    at.line = command.line;
    CMessage message(TwinMessage(msg::ERR_DECL_SCRIPT_LIT_2, !schema.IsScriptEntity()),
                     MakeDeclarationLocation(schema, nullptr, at));
    message.Report();
    return false;
  }
  return true;
}

DeclarationMessageLocation MakeDeclarationLocation(const CEntityOrigin& entity, const PatternElement* related,
                                                   const PatternElement& command) {
  DeclarationMessageLocation location;
  location.entityKind = static_cast<int>(entity.GetEntityKind());
  location.entityName = entity.GetSourceName();
  location.lineNumber = command.line;
  location.scriptName = command.scriptName;
  location.patternName = command.patternName;
  location.lineText = entity.GetSourceLine(command.line);
  // A line of -1 says that there is no related command.
  location.relatedLineNumber = related ? related->line : -1;

  // Writes at most one of the two targets: an IF sets the condition, either kind of loop sets the
  // loop text, and another kind sets nothing. The text is cut from the source line, not rebuilt
  // from the parsed operands.
  const auto fill = [](const PatternElement& element, const std::u16string& text, std::u16string* condition,
                       std::u16string* loop) {
    if (element.elementKind == ElementKind::cmd_kind_begin_end_if_condition && condition)
      *condition = ExtractConditionDefinition(text);
    else if (IsLoopKind(element.elementKind) && loop)
      *loop = ExtractLoopDefinition(text);
  };
  // The marker chooses between the opening and the closing fields; a command that is neither BEGIN
  // nor END leaves all four untouched.
  if (command.beginEndMarker == BlockMarker::cmd_begin)
    fill(command, location.lineText, &location.openCondition, &location.openLoop);
  else if (command.beginEndMarker == BlockMarker::cmd_end)
    fill(command, location.lineText, &location.closingCondition, &location.closingLoop);
  // Of a related END no message shows the definitions.
  if (related) {
    location.relatedLineText = entity.GetSourceLine(related->line);
    // When an END is reported against a BEGIN, the END's definition is in the closing fields and
    // the BEGIN's goes here, so a message can show the two side by side.
    if (related->beginEndMarker == BlockMarker::cmd_begin)
      fill(*related, location.relatedLineText, &location.beginCondition, &location.beginLoop);
  }
  location.positionMark = u"^";
  location.position = -1;
  return location;
}

} // namespace zop
