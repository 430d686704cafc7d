// The passes that make a checked MAIN, PATTERN or SCRIPT program ready to run: what
// every run or call of it would otherwise redo, done once while the program is still
// being completed.
#include "patterns/SchemaPreparation.h"

#include "foundation/StringUtils.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "patterns/SchemaChecks.h"

namespace zop {
namespace {

bool IsDeclarationCommand(CommandKind command) {
  return command == CommandKind::cmd_declare_main_macro ||
         command == CommandKind::cmd_declare_script_macro ||
         command == CommandKind::cmd_declare_pattern_macro;
}

// Drops the blank rest of the declaration's line from the text after the BEGIN at first.
void DropBlankDeclarationLine(std::vector<PatternElement>& commands, int first) {
  if (first + 1 >= static_cast<int>(commands.size()) || commands[first + 1].command != CommandKind::cmd_stream)
    return;
  // The blank rest of the declaration's own line does not reach the output.
  std::u16string& text = commands[first + 1].streamText;
  const std::size_t lineEnd = text.find(u'\n');
  if (lineEnd == std::u16string::npos)
    return;
  for (std::size_t i = 0; i < lineEnd; ++i)
    if (!IsBlankOrControl(text[i]))
      return;
  text.erase(0, lineEnd + 1);
}

} // namespace

std::u16string StripBlanksBeforeLineEnds(std::u16string text) {
  // One forward pass: a run of blanks and control characters is kept only when
  // something other than a line end follows it.
  std::u16string out;
  out.reserve(text.size());
  std::size_t pending = 0;
  for (char16_t c : text) {
    if (c != u'\n' && IsBlankOrControl(c)) {
      out.push_back(c);
      ++pending;
      continue;
    }
    if (c == u'\n')
      out.resize(out.size() - pending);
    pending = 0;
    out.push_back(c);
  }
  return out;
}

bool FindDeclarationBlock(const CPatternSchema& schema, int& first, int& last) {
  first = last = -1;
  const std::vector<PatternElement>& commands = schema.GetCommands();
  for (int i = 0; i < static_cast<int>(commands.size()); ++i) {
    if (!IsDeclarationCommand(commands[i].command))
      continue;
    if (commands[i].beginEndMarker == BlockMarker::cmd_begin)
      first = i;
    else if (commands[i].beginEndMarker == BlockMarker::cmd_end)
      last = i;
  }
  return first >= 0 && last >= 0;
}

void PrepareAsMain(CPatternSchema& schema) {
  int first = -1;
  int last = -1;
  if (!FindDeclarationBlock(schema, first, last))
    return;
  std::vector<PatternElement>& commands = schema.MutableCommands();
  PatternElement& declaration = commands[first];
  if (!declaration.scriptName.empty()) {
    declaration.mainName = declaration.scriptName;
    declaration.scriptName.clear();
  }
  DropBlankDeclarationLine(commands, first);
}

bool PrepareMacro(CPatternSchema& schema, std::u16string& declaredName) {
  if (!CheckSchema(schema, declaredName))
    return false;
  std::vector<PatternElement>& commands = schema.MutableCommands();
  for (PatternElement& command : commands)
    if (command.command == CommandKind::cmd_stream)
      command.streamText = StripBlanksBeforeLineEnds(std::move(command.streamText));
  MacroLayout layout;
  int first = -1;
  int last = -1;
  if (FindDeclarationBlock(schema, first, last)) {
    DropBlankDeclarationLine(commands, first);
    layout.begin = first;
    layout.end = last;
    const int count = static_cast<int>(commands.size());
    for (int i = first; i < count && layout.prependLineEndAt < 0; ++i)
      if (commands[i].command == CommandKind::cmd_stream)
        layout.prependLineEndAt = i;
    for (int i = last; i >= 0 && layout.dropLineEndAt < 0; --i)
      if (commands[i].command == CommandKind::cmd_stream && !commands[i].streamText.empty() &&
          commands[i].streamText.back() == u'\n')
        layout.dropLineEndAt = i;
  }
  schema.SetMacroLayout(layout);
  schema.NumberCaches();
  return true;
}

} // namespace zop
