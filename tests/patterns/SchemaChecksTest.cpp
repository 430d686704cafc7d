#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

constexpr BlockMarker kBegin = BlockMarker::cmd_begin;
constexpr BlockMarker kEnd = BlockMarker::cmd_end;

PatternElement Frame(BlockMarker marker, const std::wstring& version) {
  PatternElement e;
  e.beginEndMarker = marker;
  e.elementKind = ElementKind::cmd_kind_begin_end_verb_constant_string;
  e.command = CommandKind::cmd_zop_file_version;
  e.commandText = L"ZOP";
  if (!version.empty())
    e.embeddedTexts.push_back({L"VERSION", L"", version, {}});
  return e;
}

// A declaration of command 125, 126 or 127 with parameters "name:mark".
PatternElement Declaration(BlockMarker marker, CommandKind command, std::vector<std::pair<std::wstring, std::wstring>> parameters = {}) {
  PatternElement e;
  e.beginEndMarker = marker;
  e.elementKind = ElementKind::cmd_kind_begin_end_declare_macro;
  e.command = command;
  e.commandText = L"DECLARE";
  e.mainName = L"m";
  e.scriptName = L"s";
  e.patternName = L"p";
  for (auto& [name, mark] : parameters) {
    MacroParameter parameter;
    parameter.name = name;
    parameter.referenceMark = mark;
    e.parameters.push_back(parameter);
  }
  return e;
}

PatternElement Other(ElementKind elementKind, CommandKind command, const std::wstring& text) {
  PatternElement e;
  e.elementKind = elementKind;
  e.command = command;
  e.commandText = text;
  return e;
}

class SchemaChecks : public test::MessageFixture {
protected:
  bool Check(EntityKind kind, std::vector<PatternElement> commands) {
    schema.SetEntityKind(kind);
    int line = 0;
    for (PatternElement& command : commands)
      command.line = ++line;
    schema.MutableCommands() = std::move(commands);
    name.clear();
    errorsBefore = Errors();
    Output();
    const bool ok = schema.Check(name);
    output = Output();
    return ok;
  }

  CPatternSchema schema;
  std::wstring name;
  std::string output;
  int errorsBefore = 0;
};

TEST_F(SchemaChecks, FramesThatPassGiveTheDeclaredName) {
  const PatternElement stream = Other(ElementKind::cmd_kind_stream, CommandKind::cmd_stream, L"");
  struct Case {
    EntityKind kind;
    CommandKind declaration;
    std::wstring version;
    std::vector<std::pair<std::wstring, std::wstring>> parameters;
    std::wstring name;
  } cases[] = {
      {EntityKind::MainScript, CommandKind::cmd_declare_main_macro, L"1.0.0", {{L"a", L"#"}}, L"m"},
      {EntityKind::MainScript, CommandKind::cmd_declare_script_macro, L"0.0.0", {}, L"s"}, // MAIN as SCRIPT
      {EntityKind::MacroScript, CommandKind::cmd_declare_script_macro, L"01.00.000", {{L"a", L"&"}}, L"s"},
      {EntityKind::MacroPattern, CommandKind::cmd_declare_pattern_macro, L"", {{L"a", L"#"}}, L"p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.declaration));
    EXPECT_TRUE(Check(c.kind, {Frame(kBegin, c.version), stream, Declaration(kBegin, c.declaration, c.parameters),
                               Declaration(kEnd, c.declaration, c.parameters), Frame(kEnd, c.version), stream,
                               Other(ElementKind::cmd_kind_begin_end_verb_stream, CommandKind::cmd_new_comment, L"/* note */")}))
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
  const PatternElement placeholder =
      Other(ElementKind::cmd_kind_placeholder_identifier, CommandKind::cmd_identifier_value, L"x");
  const PatternElement loop = Other(ElementKind::cmd_kind_begin_end_loop_list_condition,
                                    CommandKind::cmd_with_list_and_condition, L"BEGIN ALL l");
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
       {Frame(kBegin, L"0.9.0"), Declaration(kBegin, main), Declaration(kEnd, main), Frame(kEnd, L"0.9.0")}, msg::ERR_DECL_SCRIPT_HEADER_9, "At line 1"},
      {"version 1.0", EntityKind::MacroPattern,
       {Frame(kBegin, L"1.0"), Declaration(kBegin, pattern), Declaration(kEnd, pattern), Frame(kEnd, L"1.0")}, msg::ERR_DECL_PATTERN_HEADER_9, ""},
      {"no header", EntityKind::MainScript, {Declaration(kBegin, main), Declaration(kEnd, main)}, msg::ERR_DECL_SCRIPT_HEADER_1, "At line -1"},
      {"pattern after the footer", EntityKind::MacroPattern,
       {Frame(kBegin, L"1.0.0"), Frame(kEnd, L"1.0.0"), Declaration(kBegin, pattern), Declaration(kEnd, pattern)}, msg::ERR_DECL_PATTERN_HEADER_10,
       "at line 2"},
      {"pattern before the header", EntityKind::MacroPattern,
       {Declaration(kBegin, pattern), Declaration(kEnd, pattern), Frame(kBegin, L"1.0.0"), Frame(kEnd, L"1.0.0")}, msg::ERR_DECL_PATTERN_HEADER_10, ""},
      {"main after the footer", EntityKind::MainScript,
       {Frame(kBegin, L"1.0.0"), Frame(kEnd, L"1.0.0"), Declaration(kBegin, main), Declaration(kEnd, main)}, msg::ERR_DECL_SCRIPT_HEADER_10, ""},
      {"pattern parameter &", EntityKind::MacroPattern,
       {Frame(kBegin, L"1.0.0"), Declaration(kBegin, pattern, {{L"a", L"&"}}), Declaration(kEnd, pattern, {{L"a", L"&"}}),
        Frame(kEnd, L"1.0.0")},
       msg::ERR_DECL_PATTERN_PARAM_9, ""},
      {"main parameter &", EntityKind::MainScript,
       {Frame(kBegin, L"1.0.0"), Declaration(kBegin, main, {{L"a", L"&"}}), Declaration(kEnd, main, {{L"a", L"&"}}),
        Frame(kEnd, L"1.0.0")},
       msg::ERR_DECL_SCRIPT_PARAM_9, ""},
      {"parameters b, a, b", EntityKind::MacroScript,
       {Frame(kBegin, L"1.0.0"), Declaration(kBegin, script, {{L"b", L"#"}, {L"a", L"#"}, {L"b", L"#"}}),
        Declaration(kEnd, script, {{L"b", L"#"}, {L"a", L"#"}, {L"b", L"#"}}), Frame(kEnd, L"1.0.0")},
       msg::ERR_DECL_SCRIPT_PARAM_5, "Parameter name b already in use"},
      {"placeholder after the footer", EntityKind::MainScript,
       {Frame(kBegin, L"1.0.0"), Declaration(kBegin, main), Declaration(kEnd, main), Frame(kEnd, L"1.0.0"), placeholder}, msg::ERR_DECL_SCRIPT_HEADER_5,
       "At line 5"},
      {"two main blocks", EntityKind::MainScript,
       {Frame(kBegin, L"1.0.0"), Declaration(kBegin, main), Declaration(kEnd, main), Declaration(kBegin, main), Declaration(kEnd, main),
        Frame(kEnd, L"1.0.0")},
       msg::ERR_DECL_SCRIPT_HEADER_12, "at line 2"},
      {"loop with a condition", EntityKind::MainScript,
       {Frame(kBegin, L"1.0.0"), Declaration(kBegin, main), loopBegin, loopEnd, Declaration(kEnd, main), Frame(kEnd, L"1.0.0")},
       msg::ERR_EXEC_SCRIPT_MACRO_9, "BEGIN ALL l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Check(c.kind, c.commands));
    EXPECT_EQ(Errors() - errorsBefore, 1) << output;
    EXPECT_EQ(LastId(), c.id) << output;
    EXPECT_NE(output.find(c.text), std::string::npos) << output;
  }
}

TEST_F(SchemaChecks, OtherEntitiesPassWithTheBlockPassAlone) {
  EXPECT_TRUE(Check(EntityKind::Unknown, {Frame(kBegin, L"9.9.9"), Frame(kEnd, L"9.9.9")})) << output;
  EXPECT_FALSE(Check(EntityKind::Unknown, {Frame(kBegin, L""), Frame(kEnd, L""),
                                            Other(ElementKind::cmd_kind_placeholder_normal, CommandKind::cmd_generation_zop_version_number, L"ZOP:DATE")}));
}

} // namespace
} // namespace zop
