/*
 * Builds a four-element schema by hand and compares the whole console text of DumpSchema with it,
 * then does the same for an empty schema.
 */
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "patterns/SchemaDump.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using SchemaDump = test::MessageFixture;

TEST_F(SchemaDump, ListsKeywordsTextsAndPlaceholders) {
  CPatternSchema schema;
  PatternElement header;
  header.beginEndMarker = BlockMarker::cmd_begin;
  header.elementKind = ElementKind::cmd_kind_begin_end_verb_constant_string;
  header.command = CommandKind::cmd_zop_file_version;
  header.fileName = u"m.zop";
  header.beginText = u"BEGIN ZOP";
  EmbeddedText version{u"VERSION", u"", {}};
  // VERSION has no text of its own; its value is dumped from these two commands, "1.0." and
  // "ZOP:MINOR", joined without a space.
  version.commands.push_back({ElementKind::cmd_kind_stream, CommandKind::cmd_none, u"", -1, u"1.0.", u"", -1, {}, u"1.0."});
  version.commands.push_back(
      {ElementKind::cmd_kind_placeholder_normal, CommandKind::cmd_none, u"ZOP:MINOR", -1, u"", u"", -1, {}, u""});
  // MODE has neither a value nor commands, so the keyword is dumped alone.
  header.embeddedTexts = {version, {u"MODE", u"", {}}};
  PatternElement stream;
  stream.elementKind = ElementKind::cmd_kind_stream;
  stream.streamText = u"line\n";
  PatternElement continued;
  continued.elementKind = ElementKind::cmd_kind_placeholder_normal;
  continued.command = CommandKind::cmd_continueline;
  continued.commandText = u"/";
  PatternElement dummy;
  dummy.elementKind = ElementKind::cmd_kind_dummy_stream;
  schema.MutableCommands() = {header, stream, continued, dummy};

  // Drops any earlier output, since the whole text is compared below.
  Output();
  DumpSchema(schema);
  const std::string ruler(76, '_');
  // The file name runs straight into the begin text, giving "m.zopBEGIN ZOP", and the count in
  // brackets is that of the top-level elements, without the embedded commands.
  EXPECT_EQ(Output(), "\ndump no whitespaces\n" + ruler + "\n\npattern items (4)\n" + ruler +
                          "\n\nm.zopBEGIN ZOP VERSION 1.0.ZOP:MINOR MODE line\n/$/$\n$\n\n");

  // An empty schema still gets both rulers and its heading, with a count of 0.
  schema.MutableCommands().clear();
  DumpSchema(schema);
  EXPECT_EQ(Output(), "\ndump no whitespaces\n" + ruler + "\n\npattern items (0)\n" + ruler + "\n\n\n");
}

} // namespace
} // namespace zop
