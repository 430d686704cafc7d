// A compact listing of a schema's commands: keywords, texts and placeholders, with file
// names and stream texts in colour.
#include "patterns/SchemaDump.h"

#include "foundation/Text16.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "runtime/ConsoleOutput.h"

namespace zop {
namespace {

// Colours the file name that a version command carries, so that the start of a file's commands
// stands out in the listing.
constexpr int kFileNameColour = kColourLightMagenta;
constexpr int kTextColour = kColourLightGreen;

void Write(const std::u16string& text) { PrintPlainText(text); }

} // namespace

// The element kind decides which field is read: name for both placeholder kinds, literalText for a
// stream. An element of another kind is passed over without output.
void DumpEmbeddedCommands(const std::vector<EmbeddedCommand>& commands) {
  for (const EmbeddedCommand& command : commands) {
    if (command.elementKind == ElementKind::cmd_kind_placeholder_normal ||
        command.elementKind == ElementKind::cmd_kind_placeholder_expression)
      Write(command.name);
    else if (command.elementKind == ElementKind::cmd_kind_stream)
      WriteColoredText(kTextColour, command.literalText);
  }
}

void DumpSchema(const CPatternSchema& schema) {
  const std::vector<PatternElement>& commands = schema.GetCommands();
  Write(u"\ndump no whitespaces\n");
  PrintSeparatorLine();
  Write(u"\npattern items (" + ToText(commands.size()) + u")\n");
  PrintSeparatorLine();
  Write(u"\n");
  for (const PatternElement& command : commands) {
    if (command.command == CommandKind::cmd_zop_file_version)
      WriteColoredText(kFileNameColour, command.fileName);
    // A command with neither marker writes no block keyword here.
    if (command.beginEndMarker == BlockMarker::cmd_begin)
      Write(command.beginText + u" ");
    else if (command.beginEndMarker == BlockMarker::cmd_end)
      Write(command.endText + u" ");
    // A frame command is listed through its keyed embedded texts below, and a stream through
    // streamText, so commandText is left out for both.
    const bool frame = command.elementKind == ElementKind::cmd_kind_begin_end_verb_constant_string;
    if (command.elementKind != ElementKind::cmd_kind_stream && !frame)
      Write(command.commandText);
    // Each key is followed by its commands, with a blank only between entries: two entries come
    // out as "K1 v1 K2 v2" without a trailing blank.
    if (frame)
      for (std::size_t i = 0; i < command.embeddedTexts.size(); ++i) {
        Write(command.embeddedTexts[i].key + u" ");
        DumpEmbeddedCommands(command.embeddedTexts[i].commands);
        if (i + 1 < command.embeddedTexts.size())
          Write(u" ");
      }
    // A dummy stream or a continued line has already written its commandText above; the marker and
    // line end follow it.
    if (command.elementKind == ElementKind::cmd_kind_stream)
      WriteColoredText(kTextColour, command.streamText);
    else if (command.elementKind == ElementKind::cmd_kind_dummy_stream)
      Write(u"$\n");
    else if (command.command == CommandKind::cmd_continueline)
      Write(u"$/$\n");
  }
  Write(u"\n");
}

} // namespace zop
