#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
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
  header.fileName = L"m.zop";
  header.beginText = L"BEGIN ZOP";
  EmbeddedText version{L"VERSION", L"", L"", {}};
  version.commands.push_back({ElementKind::cmd_kind_stream, CommandKind::cmd_none, L"", -1, L"1.0.", L"", -1, {}});
  version.commands.push_back(
      {ElementKind::cmd_kind_placeholder_normal, CommandKind::cmd_none, L"ZOP:MINOR", -1, L"", L"", -1, {}});
  header.embeddedTexts = {version, {L"MODE", L"", L"", {}}};
  PatternElement stream;
  stream.elementKind = ElementKind::cmd_kind_stream;
  stream.streamText = L"line\n";
  PatternElement continued;
  continued.elementKind = ElementKind::cmd_kind_placeholder_normal;
  continued.command = CommandKind::cmd_continueline;
  continued.commandText = L"/";
  PatternElement dummy;
  dummy.elementKind = ElementKind::cmd_kind_dummy_stream;
  schema.MutableCommands() = {header, stream, continued, dummy};

  Output();
  schema.Dump();
  const std::string ruler(76, '_');
  EXPECT_EQ(Output(), "\ndump no whitespaces\n" + ruler + "\n\npattern items (4)\n" + ruler +
                          "\n\nm.zopBEGIN ZOP VERSION 1.0.ZOP:MINOR MODE line\n/$/$\n$\n\n");

  schema.MutableCommands().clear();
  schema.Dump();
  EXPECT_EQ(Output(), "\ndump no whitespaces\n" + ruler + "\n\npattern items (0)\n" + ruler + "\n\n\n");
}

} // namespace
} // namespace zop
