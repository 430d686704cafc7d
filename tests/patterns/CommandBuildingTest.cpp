/*
 * Checks the steps that build a schema's command list and describe its declarations in messages.
 * AppendCommand is tested for merging neighbouring text, for recording the source of a command and
 * for the entity kind that a declaration sets. CheckConstantStringCommands is given lists of
 * element kinds to accept or refuse. The remaining tests take the condition or loop text out of a
 * source line and build the location of a faulty block from lines read back from a file.
 */
#include "patterns/CommandBuilding.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "runtime/RunState.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

PatternElement Stream(const std::u16string& text) {
  PatternElement e;
  e.elementKind = ElementKind::cmd_kind_stream;
  e.command = CommandKind::cmd_stream;
  e.streamText = text;
  return e;
}

// The command keeps its default value; a test that depends on it sets it afterwards.
PatternElement Begin(ElementKind kind) {
  PatternElement e;
  e.beginEndMarker = BlockMarker::cmd_begin;
  e.elementKind = kind;
  return e;
}

using CommandBuilding = test::MessageFixture;

TEST_F(CommandBuilding, StreamsMerge) {
  CPatternSchema schema;
  // Set before anything is appended, because the commands take their file name, "m.zop", and their
  // full source name from it.
  schema.SetFileOrigin(u"/s/m.zop");
  AppendCommand(schema, Stream(u"a"), 1);
  AppendCommand(schema, Stream(u"b"), 2); // joins, its line is lost
  AppendCommand(schema, Begin(ElementKind::cmd_kind_begin_end_if_condition), 3);
  AppendCommand(schema, Stream(u"c"), 4); // after another command: a new one
  const auto& commands = schema.GetCommands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].streamText, u"ab");
  EXPECT_EQ(commands[0].line, 1);
  EXPECT_EQ(commands[0].fileName, u"m.zop");
  EXPECT_EQ(commands[0].sourceName, u"/s/m.zop");
  EXPECT_EQ(commands[2].streamText, u"c");
}

TEST_F(CommandBuilding, DeclarationsSetTheEntityKind) {
  CPatternSchema schema;
  // Starts as a script so that the pattern declaration has to change the kind. The second
  // declaration changes it back, which shows that the latest one decides.
  schema.SetEntityKind(EntityKind::MacroScript);
  PatternElement declaration = Begin(ElementKind::cmd_kind_begin_end_declare_macro);
  declaration.command = CommandKind::cmd_declare_pattern_macro;
  AppendCommand(schema, declaration, 1);
  EXPECT_EQ(schema.GetEntityKind(), EntityKind::MacroPattern);
  declaration.command = CommandKind::cmd_declare_script_macro;
  AppendCommand(schema, declaration, 5);
  EXPECT_EQ(schema.GetEntityKind(), EntityKind::MacroScript);
}

TEST_F(CommandBuilding, ConstantStringsHoldTextAndPlaceholdersOnly) {
  struct Case {
    EntityKind entity;
    std::vector<ElementKind> kinds;
    bool ok;
    int id;
  } cases[] = {
      {EntityKind::MainScript, {}, true, 0},
      {EntityKind::MainScript,
       {ElementKind::cmd_kind_stream, ElementKind::cmd_kind_placeholder_identifier,
        ElementKind::cmd_kind_macro, ElementKind::cmd_kind_placeholder_expression},
       true, 0},
      {EntityKind::MainScript,
       {ElementKind::cmd_kind_stream, ElementKind::cmd_kind_variable_operand1_operand2}, false, msg::ERR_DECL_SCRIPT_LIT_2},
      {EntityKind::MacroPattern, {ElementKind::cmd_kind_begin_end_if_condition}, false, msg::ERR_DECL_PATTERN_LIT_2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds.size());
    CPatternSchema schema;
    schema.SetEntityKind(c.entity);
    // Counts the elements from 1. In the failing rows the refused kind is the last, so after the
    // loop this is the line that the message must name: 2 for the text followed by a variable
    // command.
    int line = 0;
    for (ElementKind kind : c.kinds) {
      PatternElement e;
      e.elementKind = kind;
      e.line = ++line;
      schema.MutableCommands().push_back(e);
    }
    const int before = Errors();
    EXPECT_EQ(CheckConstantStringCommands(schema), c.ok);
    // A refusal reports one message, and an accepted list, the empty one included, reports none.
    EXPECT_EQ(Errors() - before, c.ok ? 0 : 1);
    if (!c.ok) {
      EXPECT_EQ(LastId(), c.id);
      EXPECT_NE(Output().find("At line " + std::to_string(line)), std::string::npos);
    }
  }
}

TEST(CommandBuildingText, ConditionAndLoopDefinitions) {
  // Both functions get every line, so a row also shows that a line with the other keyword gives an
  // empty text. A keyword with nothing after it gives an empty text too.
  struct Case {
    std::u16string line;
    std::u16string condition, loop;
  } cases[] = {
      {u"$BEGIN IF A == B$ text", u"A == B", u""},
      {u"$END IF x$", u"x", u""},
      {u"$BEGIN ALL Items$", u"", u"Items"},
      {u"$BEGIN ALL a$ $x$", u"", u"a$ $x"}, // runs to the last '$' of the line
      {u"no keyword", u"", u""},
      {u"IF", u"", u""},
      {u"ALL x", u"", u"x"}, // no '$': to the end
  };
  for (const Case& c : cases) {
    // Copies each unit into a char, which loses nothing because these lines are plain ASCII.
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    EXPECT_EQ(ExtractConditionDefinition(c.line), c.condition);
    EXPECT_EQ(ExtractLoopDefinition(c.line), c.loop);
  }
}

TEST(CommandBuildingText, DeclarationLocationNamesBothLines) {
  test::TempDir dir;
  // A real file is needed: the elements below carry line numbers but no text, so the line texts
  // and loop names in the location have to come from the source.
  test::WriteBytes(dir / "m.zop", "$BEGIN ALL rows$\nx\n$END ALL cols$\n");
  CPatternSchema schema;
  schema.SetFileOrigin(dir.utf16("m.zop"));
  schema.SetEntityKind(EntityKind::MainScript);
  PatternElement begin = Begin(ElementKind::cmd_kind_begin_end_loop_list);
  begin.line = 1;
  PatternElement end = begin;
  end.beginEndMarker = BlockMarker::cmd_end;
  end.line = 3;

  // Without a begin command the related line stays at -1 with an empty text, and the loop name is
  // found for the closing side only.
  const DeclarationMessageLocation alone = MakeDeclarationLocation(schema, nullptr, end);
  EXPECT_EQ(alone.relatedLineNumber, -1);
  EXPECT_EQ(alone.relatedLineText, u"");
  EXPECT_EQ(alone.closingLoop, u"cols");
  EXPECT_EQ(alone.beginLoop, u"");

  const DeclarationMessageLocation paired = MakeDeclarationLocation(schema, &begin, end);
  EXPECT_EQ(paired.lineNumber, 3);
  EXPECT_EQ(paired.lineText, u"$END ALL cols$");
  EXPECT_EQ(paired.relatedLineNumber, 1);
  EXPECT_EQ(paired.beginLoop, u"rows");
  EXPECT_EQ(paired.positionMark, u"^");
  // The position stays -1 although a mark is set, so code that uses the location must not take it
  // as a column without a check.
  EXPECT_EQ(paired.position, -1);
}

} // namespace
} // namespace zop
