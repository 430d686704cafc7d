// A compact listing of a schema's commands: keywords, texts and placeholders, with file
// names and stream texts in colour.
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "platform/StandardOutput.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/RunState.h"

#include <mutex>

namespace zop {
namespace {

constexpr int kFileNameColour = 13;
constexpr int kTextColour = 10;


void Write(const std::wstring& text) {
  std::lock_guard<std::recursive_mutex> lock(MessageLock());
  WriteStandardOutput(text, TheOutputState().recordMode);
}

} // namespace

void DumpEmbeddedCommands(const std::vector<EmbeddedCommand>& commands) {
  for (const EmbeddedCommand& command : commands) {
    if (command.elementKind == ElementKind::cmd_kind_placeholder_normal ||
        command.elementKind == ElementKind::cmd_kind_placeholder_expression)
      Write(command.name);
    else if (command.elementKind == ElementKind::cmd_kind_stream)
      WriteColoredText(kTextColour, command.literalText);
  }
}

void CPatternSchema::Dump() const {
  Write(L"\ndump no whitespaces\n");
  PrintSeparatorLine();
  Write(L"\npattern items (" + std::to_wstring(commands_.size()) + L")\n");
  PrintSeparatorLine();
  Write(L"\n");
  for (const PatternElement& command : commands_) {
    if (command.command == CommandKind::cmd_zop_file_version)
      WriteColoredText(kFileNameColour, command.fileName);
    if (command.beginEndMarker == BlockMarker::cmd_begin)
      Write(command.beginText + L" ");
    else if (command.beginEndMarker == BlockMarker::cmd_end)
      Write(command.endText + L" ");
    const bool frame = command.elementKind == ElementKind::cmd_kind_begin_end_verb_constant_string;
    if (command.elementKind != ElementKind::cmd_kind_stream && !frame)
      Write(command.commandText);
    if (frame)
      for (std::size_t i = 0; i < command.embeddedTexts.size(); ++i) {
        Write(command.embeddedTexts[i].key + L" ");
        DumpEmbeddedCommands(command.embeddedTexts[i].commands);
        if (i + 1 < command.embeddedTexts.size())
          Write(L" ");
      }
    if (command.elementKind == ElementKind::cmd_kind_stream)
      WriteColoredText(kTextColour, command.streamText);
    else if (command.elementKind == ElementKind::cmd_kind_dummy_stream)
      Write(L"$\n");
    else if (command.command == CommandKind::cmd_continueline)
      Write(L"$/$\n");
  }
  Write(L"\n");
}

} // namespace zop
