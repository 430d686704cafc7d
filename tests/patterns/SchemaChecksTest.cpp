/*
 * Feeds small hand-built command lists to CheckSchema and checks whether they pass, which name
 * comes back and which message a failure gives. Frame, Declaration and Other each build one
 * element, and the tests string these together into a whole script or pattern. The fixture's Check
 * then numbers the elements, loads them into the schema under the given entity kind, runs the
 * check and keeps its output for the expectations. The entity kind matters as much as the list,
 * since the rules on versions, declarations and parameter marks depend on it.
 */
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "patterns/SchemaChecks.h"
#include "runtime/MessageIds.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

constexpr BlockMarker kBegin = BlockMarker::cmd_begin;
constexpr BlockMarker kEnd = BlockMarker::cmd_end;

// Builds the opening or closing ZOP element. An empty version adds no VERSION text at all, which
// differs from a VERSION with an empty value.
PatternElement Frame(BlockMarker marker, const std::u16string& version) {
  PatternElement e;
  e.beginEndMarker = marker;
  e.elementKind = ElementKind::cmd_kind_begin_end_verb_constant_string;
  e.command = CommandKind::cmd_zop_file_version;
  e.commandText = u"ZOP";
  if (!version.empty())
    e.embeddedTexts.push_back({u"VERSION", version, {}});
  return e;
}

// A declaration of command 125, 126 or 127 with parameters "name:mark".
PatternElement Declaration(BlockMarker marker, CommandKind command, std::vector<std::pair<std::u16string, std::u16string>> parameters = {}) {
  PatternElement e;
  e.beginEndMarker = marker;
  e.elementKind = ElementKind::cmd_kind_begin_end_declare_macro;
  e.command = command;
  e.commandText = u"DECLARE";
  // All three names are filled whatever the command, each with its own letter, so the name that
  // CheckSchema returns shows which field it was read from.
  e.mainName = u"m";
  e.scriptName = u"s";
  e.patternName = u"p";
  for (auto& [name, mark] : parameters) {
    MacroParameter parameter;
    parameter.name = name;
    parameter.referenceMark = mark;
    e.parameters.push_back(parameter);
  }
  return e;
}

// Leaves the block marker at its default; the loop elements further down set theirs afterwards.
PatternElement Other(ElementKind elementKind, CommandKind command, const std::u16string& text) {
  PatternElement e;
  e.elementKind = elementKind;
  e.command = command;
  e.commandText = text;
  return e;
}

class SchemaChecks : public test::MessageFixture {
protected:
  // Takes the commands by value because it numbers them and then moves them into the schema; the
  // caller's table stays as it was.
  bool Check(EntityKind kind, std::vector<PatternElement> commands) {
    schema.SetEntityKind(kind);
    int line = 0;
    for (PatternElement& command : commands)
      command.line = ++line;
    schema.MutableCommands() = std::move(commands);
    // Name, error count and pending output are reset before the check, so that nothing from an
    // earlier case can satisfy or spoil this one.
    name.clear();
    errorsBefore = Errors();
    Output();
    const bool ok = CheckSchema(schema, name);
    output = Output();
    return ok;
  }

  CPatternSchema schema;
  std::u16string name;
  std::string output;
  int errorsBefore = 0;
};

TEST_F(SchemaChecks, FramesThatPassGiveTheDeclaredName) {
  const PatternElement stream = Other(ElementKind::cmd_kind_stream, CommandKind::cmd_stream, u"");
  // Together the rows show what is let through. Versions 1.0.0, 0.0.0 and 01.00.000 pass, and a
  // pattern may have none. A main script may be declared as a script and then gives the script's
  // name "s". The mark & passes for a script's parameter, while the next test has it refused for
  // main and pattern.
  struct Case {
    EntityKind kind;
    CommandKind declaration;
    std::u16string version;
    std::vector<std::pair<std::u16string, std::u16string>> parameters;
    std::u16string name;
  } cases[] = {
      {EntityKind::MainScript, CommandKind::cmd_declare_main_macro, u"1.0.0", {{u"a", u"#"}}, u"m"},
      {EntityKind::MainScript, CommandKind::cmd_declare_script_macro, u"0.0.0", {}, u"s"}, // MAIN as SCRIPT
      {EntityKind::MacroScript, CommandKind::cmd_declare_script_macro, u"01.00.000", {{u"a", u"&"}}, u"s"},
      {EntityKind::MacroPattern, CommandKind::cmd_declare_pattern_macro, u"", {{u"a", u"#"}}, u"p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.declaration));
    // The frame is deliberately not bare: plain stream text stands between header and declaration
    // and again after the footer, followed by a comment, and none of it may raise a message.
    EXPECT_TRUE(Check(c.kind, {Frame(kBegin, c.version), stream, Declaration(kBegin, c.declaration, c.parameters),
                               Declaration(kEnd, c.declaration, c.parameters), Frame(kEnd, c.version), stream,
                               Other(ElementKind::cmd_kind_begin_end_verb_stream, CommandKind::cmd_new_comment, u"/* note */")}))
        << output;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(Errors(), errorsBefore) << output;
  }
}

// Each bad frame fails with exactly one message.
TEST_F(SchemaChecks, BadFramesAreReported) {
  const CommandKind main = CommandKind::cmd_declare_main_macro;
  const CommandKind pattern = CommandKind::cmd_declare_pattern_macro;
  const CommandKind script = CommandKind::cmd_declare_script_macro;
  // Unlike stream text or a comment, a placeholder after the footer is an error.
  const PatternElement placeholder =
      Other(ElementKind::cmd_kind_placeholder_identifier, CommandKind::cmd_identifier_value, u"x");
  // One loop element is copied into a begin and an end, so the two agree in everything but the
  // marker and the block itself is balanced. What is left to report is the loop's condition.
  const PatternElement loop = Other(ElementKind::cmd_kind_begin_end_loop_list_condition,
                                    CommandKind::cmd_with_list_and_condition, u"BEGIN ALL l");
  PatternElement loopEnd = loop;
  loopEnd.beginEndMarker = kEnd;
  PatternElement loopBegin = loop;
  loopBegin.beginEndMarker = kBegin;
  struct Case {
    const char* what;
    EntityKind kind;
    std::vector<PatternElement> commands;
    int id;
    const char* text;
  } cases[] = {
      {"version 0.9.0", EntityKind::MainScript,
       {Frame(kBegin, u"0.9.0"), Declaration(kBegin, main), Declaration(kEnd, main), Frame(kEnd, u"0.9.0")}, msg::ERR_DECL_SCRIPT_HEADER_9, "At line 1"},
      {"version 1.0", EntityKind::MacroPattern,
       {Frame(kBegin, u"1.0"), Declaration(kBegin, pattern), Declaration(kEnd, pattern), Frame(kEnd, u"1.0")}, msg::ERR_DECL_PATTERN_HEADER_9, ""},
      {"no header", EntityKind::MainScript, {Declaration(kBegin, main), Declaration(kEnd, main)}, msg::ERR_DECL_SCRIPT_HEADER_1, "At line -1"},
      {"pattern after the footer", EntityKind::MacroPattern,
       {Frame(kBegin, u"1.0.0"), Frame(kEnd, u"1.0.0"), Declaration(kBegin, pattern), Declaration(kEnd, pattern)}, msg::ERR_DECL_PATTERN_HEADER_10,
       "at line 2"},
      {"pattern before the header", EntityKind::MacroPattern,
       {Declaration(kBegin, pattern), Declaration(kEnd, pattern), Frame(kBegin, u"1.0.0"), Frame(kEnd, u"1.0.0")}, msg::ERR_DECL_PATTERN_HEADER_10, ""},
      {"main after the footer", EntityKind::MainScript,
       {Frame(kBegin, u"1.0.0"), Frame(kEnd, u"1.0.0"), Declaration(kBegin, main), Declaration(kEnd, main)}, msg::ERR_DECL_SCRIPT_HEADER_10, ""},
      {"pattern parameter &", EntityKind::MacroPattern,
       {Frame(kBegin, u"1.0.0"), Declaration(kBegin, pattern, {{u"a", u"&"}}), Declaration(kEnd, pattern, {{u"a", u"&"}}),
        Frame(kEnd, u"1.0.0")},
       msg::ERR_DECL_PATTERN_PARAM_9, ""},
      {"main parameter &", EntityKind::MainScript,
       {Frame(kBegin, u"1.0.0"), Declaration(kBegin, main, {{u"a", u"&"}}), Declaration(kEnd, main, {{u"a", u"&"}}),
        Frame(kEnd, u"1.0.0")},
       msg::ERR_DECL_SCRIPT_PARAM_9, ""},
      {"parameters b, a, b", EntityKind::MacroScript,
       {Frame(kBegin, u"1.0.0"), Declaration(kBegin, script, {{u"b", u"#"}, {u"a", u"#"}, {u"b", u"#"}}),
        Declaration(kEnd, script, {{u"b", u"#"}, {u"a", u"#"}, {u"b", u"#"}}), Frame(kEnd, u"1.0.0")},
       msg::ERR_DECL_SCRIPT_PARAM_5, "Parameter name b already in use"},
      {"placeholder after the footer", EntityKind::MainScript,
       {Frame(kBegin, u"1.0.0"), Declaration(kBegin, main), Declaration(kEnd, main), Frame(kEnd, u"1.0.0"), placeholder}, msg::ERR_DECL_SCRIPT_HEADER_5,
       "At line 5"},
      {"two main blocks", EntityKind::MainScript,
       {Frame(kBegin, u"1.0.0"), Declaration(kBegin, main), Declaration(kEnd, main), Declaration(kBegin, main), Declaration(kEnd, main),
        Frame(kEnd, u"1.0.0")},
       msg::ERR_DECL_SCRIPT_HEADER_12, "at line 2"},
      {"loop with a condition", EntityKind::MainScript,
       {Frame(kBegin, u"1.0.0"), Declaration(kBegin, main), loopBegin, loopEnd, Declaration(kEnd, main), Frame(kEnd, u"1.0.0")},
       msg::ERR_EXEC_SCRIPT_MACRO_9, "BEGIN ALL l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Check(c.kind, c.commands));
    // The difference is taken because the error count keeps growing over the cases.
    EXPECT_EQ(Errors() - errorsBefore, 1) << output;
    EXPECT_EQ(LastId(), c.id) << output;
    // An empty expected text is found at position 0 of any output, so such rows check the id
    // alone.
    EXPECT_NE(output.find(c.text), std::string::npos) << output;
  }
}

TEST_F(SchemaChecks, OtherEntitiesPassWithTheBlockPassAlone) {
  // For an unknown kind a frame without any declaration passes, although the same gap would matter
  // for a script or pattern.
  EXPECT_TRUE(Check(EntityKind::Unknown, {Frame(kBegin, u"9.9.9"), Frame(kEnd, u"9.9.9")})) << output;
  // The placeholder after the footer still makes the check fail, so an unknown kind is not simply
  // waved through.
  EXPECT_FALSE(Check(EntityKind::Unknown, {Frame(kBegin, u""), Frame(kEnd, u""),
                                            Other(ElementKind::cmd_kind_placeholder_normal, CommandKind::cmd_generation_zop_version_number, u"ZOP:DATE")}));
}

} // namespace
} // namespace zop
