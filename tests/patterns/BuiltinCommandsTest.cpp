#include "foundation/FullPath.h"
#include "patterns/BuiltinCommands.h"
#include "patterns/CommandKind.h"
#include "patterns/DirectoryBuiltins.h"
#include "patterns/PatternSchema.h"
#include "patterns/StreamBuiltins.h"
#include "runtime/MessageIds.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/ElementaryVariables.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zop {
namespace {

using VK = VariableKind;

PatternOperand Constant(VariableKind kind, const std::wstring& text) {
  PatternOperand operand;
  operand.kind = kind;
  operand.text = text;
  return operand;
}

PatternOperand Text(const std::wstring& text) { return Constant(VK::ConstantString, text); }

PatternOperand Bound(CVariable& variable) {
  PatternOperand operand;
  operand.kind = variable.GetKind();
  operand.text = variable.GetName();
  operand.variable = &variable;
  return operand;
}

class BuiltinCommands : public test::MessageFixture {
protected:
  BuiltinCommands() {
    schema.SetEntityKind(EntityKind::MainScript);
  }

  // Runs kind with the arguments in a body of schema s; the result stays in result.
  bool Run(CommandKind kind, std::vector<PatternOperand> arguments = {}, CPatternSchema* s = nullptr) {
    result = BuiltinResult{};
    result.text = L"stale";
    result.arguments = std::move(arguments);
    if (!s)
      return ExecuteBuiltinCommand(element, kind, result, run);
    // Another schema's body in the same run.
    ExecutionContext other{*s, &out, loops, calls, generation};
    return ExecuteBuiltinCommand(element, kind, result, other);
  }
  // Any number, assigned or not.
  bool Run(int kind) { return Run(static_cast<CommandKind>(kind)); }

  template <typename Variable> Variable& Declare(const std::wstring& name, const std::wstring& value) {
    auto variable = std::make_unique<Variable>(name);
    Variable& added = *variable;
    added.CreateValue();
    added.SetValue(value);
    schema.GetVariables().Add(schema.GetVariables().MakeQualifiedKey(name), std::move(variable));
    return added;
  }

  CPatternSchema schema;
  PatternElement element;
  BuiltinResult result;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  std::wstring out;
  ExecutionContext run{schema, &out, loops, calls, generation};
};

TEST_F(BuiltinCommands, FactsAreFixedInRegressionTestMode) {
  TheRunState().RegressionTestSetting = kYes;
  struct Case {
    CommandKind kind;
    std::wstring value;
  } cases[] = {
      {CommandKind::cmd_generation_zop_version_number, L"10.20.30"},
      {CommandKind::cmd_generation_zop_build_number, L"9999"},
      {CommandKind::cmd_generation_date, L"2100.01.01"},
      {CommandKind::cmd_generation_time, L"01:02:03"},
      {CommandKind::cmd_newline, L"\r\n"},
  };
  std::set<std::wstring> markers;
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.kind)) << ToInt(c.kind);
    EXPECT_EQ(result.text, c.value) << ToInt(c.kind);
    EXPECT_EQ(result.alternativeText.size(), 36u) << ToInt(c.kind);
    markers.insert(result.alternativeText);
  }
  EXPECT_EQ(markers.size(), std::size(cases)); // a fresh marker each time
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BuiltinCommands, FactsOfARealRun) {
  ASSERT_TRUE(Run(CommandKind::cmd_generation_zop_version_number));
  EXPECT_EQ(result.text, L"19.0.0");
  ASSERT_TRUE(Run(CommandKind::cmd_generation_zop_build_number));
  EXPECT_EQ(result.text, L"3872");
  ASSERT_TRUE(Run(CommandKind::cmd_generation_date));
  EXPECT_TRUE(std::regex_match(result.text, std::wregex(L"\\d{4}\\.\\d\\d\\.\\d\\d"))) << result.text;
  ASSERT_TRUE(Run(CommandKind::cmd_generation_time));
  EXPECT_TRUE(std::regex_match(result.text, std::wregex(L"\\d\\d:\\d\\d:\\d\\d"))) << result.text;

  std::set<std::wstring> texts;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Run(CommandKind::cmd_generation_guid));
    texts.insert(result.text);
    texts.insert(result.alternativeText);
  }
  EXPECT_EQ(texts.size(), 4u);
  EXPECT_EQ(generation.generatedGuidCount, 0);
}

TEST_F(BuiltinCommands, TestGuidsCountOnceForTheWholeRun) {
  TheRunState().RegressionTestSetting = kYes;
  CPatternSchema macro;
  macro.SetEntityKind(EntityKind::MacroPattern);
  const std::wstring prefix = L"4F511F9E_EBD6_4CE9_8938_";
  CPatternSchema* order[] = {&schema, &macro, &schema};
  const wchar_t* counters[] = {L"000000000001", L"000000000002", L"000000000003"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Run(CommandKind::cmd_generation_guid, {}, order[i]));
    EXPECT_EQ(result.text, prefix + counters[i]);
    EXPECT_EQ(result.alternativeText, result.text);
  }
}

TEST_F(BuiltinCommands, LineMarks) {
  struct Case {
    std::wstring code;
    std::wstring value;
  } cases[] = {{L"36", L"$"}, {L" 65z", L"A"}, {L"x", std::wstring(1, L'\0')}, {L"", std::wstring(1, L'\0')}};
  for (const Case& c : cases) {
    element.placeholderText = c.code;
    ASSERT_TRUE(Run(CommandKind::cmd_wrongdollar)) << c.code;
    EXPECT_EQ(result.text, c.value) << c.code;
  }
  result.alternativeText = L"old";
  ASSERT_TRUE(ExecuteBuiltinCommand(element, CommandKind::cmd_continueline, result, run));
  EXPECT_EQ(result.text, L"");
  EXPECT_EQ(result.alternativeText, L"");
}

TEST_F(BuiltinCommands, KindsOutsideTheBuiltinsFailSilently) {
  for (int kind : {53, 108, 0, 200}) {
    EXPECT_FALSE(Run(kind)) << kind;
    EXPECT_EQ(result.text, L"") << kind;
  }
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Output(), "");
}

TEST_F(BuiltinCommands, UnbuiltBuiltinsNameTheirKeyword) {
  struct Case {
    int kind;
    const char* keyword;
  } cases[] = {{54, "ZOP:GENERATION:USER_INPUT"}, {89, "ZOP:DIRECTORY:MKDIR"}, {93, "FILENAMES"}};
  for (const Case& c : cases) {
    EXPECT_FALSE(Run(c.kind)) << c.kind;
    EXPECT_EQ(LastId(), msg::ERR_EXEC_SCRIPT_MACRO_9);
    const std::string output = Output();
    EXPECT_NE(output.find(std::string("Missing further implementation for command ") + c.keyword),
              std::string::npos)
        << output;
  }
}

TEST_F(BuiltinCommands, TraceOffHoldsConsoleTextBackUntilTraceOn) {
  element.commandText = L"ZOP:GENERATION:TRACE_OFF";
  ASSERT_TRUE(Run(CommandKind::cmd_generation_trace_off));
  EXPECT_TRUE(TheOutputState().progressActive);
  element.commandText = L"ZOP:GENERATION:TRACE_ON";
  ASSERT_TRUE(Run(CommandKind::cmd_generation_trace_on));
  EXPECT_FALSE(TheOutputState().progressActive);
  const std::string output = Output();
  EXPECT_NE(output.find("ZOP:GENERATION:TRACE_OFF"), std::string::npos) << output;
  EXPECT_NE(output.find("ZOP:GENERATION:TRACE_ON"), std::string::npos) << output;
  EXPECT_EQ(Errors(), 0);
}

TEST(ReplaceDelimitedSpans, Table) {
  struct Case {
    std::wstring text, begin, end, replacement, expected;
  } cases[] = {
      {L"a<x>b<y>c", L"<", L">", L"", L"abc"},
      {L"a<x>b<y>c", L"<", L">", L"[]", L"a[]b[]c"},
      {L"x[1]y[2]z", L"[", L"]", L"#", L"x#y#z"},
      {L"a]b[c", L"[", L"]", L"#", L"a]b[c"},             // end never after begin
      {L"x<1>y<2<3", L"<", L">", L"#", L"x#y<2<3"},       // begin without end stops the scan
      {L"a<x>b<y>", L"<", L">", L"<<>>", L"a<<>>b<<>>"},  // inserted text is not searched
      {L"a<x>b", L"", L"", L"#", L"a<x>b"},               // both empty: unchanged
      {L"a<x>b", L"<", L"", L"#", L"a#x>b"},
      {L"ab>c>", L"", L">", L"#", L"##"},
      {L"", L"<", L">", L"#", L""},
  };
  for (Case& c : cases) {
    ReplaceDelimitedSpans(c.text, c.begin, c.end, c.replacement);
    EXPECT_EQ(c.text, c.expected) << c.expected;
  }
}

TEST_F(BuiltinCommands, ReplaceWithConstants) {
  struct Case {
    CommandKind kind;
    std::vector<PatternOperand> operands;
    std::wstring expected;
  } cases[] = {
      {CommandKind::cmd_stream_replace, {Text(L"aaa"), Text(L"aa"), Text(L"b")}, L"ba"},
      {CommandKind::cmd_stream_replace, {Text(L"abc"), Text(L""), Text(L"x")}, L"abc"},
      {CommandKind::cmd_stream_replace, {Text(L"n=1"), Constant(VK::ConstantInteger, L"1"), Constant(VK::ConstantFloat, L"2.5")}, L"n=2.5"},
      {CommandKind::cmd_stream_replace, {Text(L"t"), Constant(VK::ConstantBool, L"t"), Text(L"TRUE")}, L"TRUE"},
      {CommandKind::cmd_stream_replace2, {Text(L"a<x>b<y>c"), Text(L"<"), Text(L">"), Text(L"")}, L"abc"},
      {CommandKind::cmd_stream_replace2, {Text(L"a<x>b"), Text(L""), Text(L""), Text(L"#")}, L"a<x>b"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.kind, c.operands)) << c.expected;
    EXPECT_EQ(result.text, c.expected);
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BuiltinCommands, StreamOperandCountAndKindsAreChecked) {
  CVariableZOPDirectory& folder = Declare<CVariableZOPDirectory>(L"dir", L"/x/");
  struct Case {
    CommandKind kind;
    std::vector<PatternOperand> operands;
    int id;
  } cases[] = {
      {CommandKind::cmd_stream_replace, {}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_replace, {Text(L"a"), Text(L"b")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_replace, {Text(L"a"), Text(L"b"), Text(L"c"), Text(L"d")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_replace2, {Text(L"a"), Text(L"b"), Text(L"c")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      // The stream operand is evaluated before the count is checked.
      {CommandKind::cmd_stream_replace, {Constant(VK::ConstantInteger, L"42"), Text(L"b")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_replace, {Bound(folder), Text(L"b"), Text(L"c")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_replace, {Text(L"a"), Bound(folder), Text(L"c")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_replace2, {Text(L"a"), Text(L"b"), Text(L"c"), Constant(VK::Unknown, L"d")}, msg::ERR_DECL_SCRIPT_MACRO_3},
  };
  for (const Case& c : cases) {
    int errors = Errors();
    EXPECT_FALSE(Run(c.kind, c.operands)) << c.operands.size();
    EXPECT_EQ(result.text, L"");
    EXPECT_EQ(LastId(), c.id) << c.operands.size();
    EXPECT_EQ(Errors(), errors + 1);
  }
  schema.SetEntityKind(EntityKind::MacroPattern);
  EXPECT_FALSE(Run(CommandKind::cmd_stream_replace, {Text(L"a")}));
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_MACRO_2);
  EXPECT_FALSE(Run(CommandKind::cmd_stream_replace, {Constant(VK::ConstantFloat, L"1.0"), Text(L"a"), Text(L"b")}));
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_MACRO_3);
}

TEST_F(BuiltinCommands, ReplaceReadsVariablesAndLeavesThemAlone) {
  CVariableZOPStream& stream = Declare<CVariableZOPStream>(L"s", L"a-b-c");
  CVariableZOPInteger& number = Declare<CVariableZOPInteger>(L"n", L"7");
  ASSERT_TRUE(Run(CommandKind::cmd_stream_replace, {Bound(stream), Text(L"-"), Bound(number)}));
  EXPECT_EQ(result.text, L"a7b7c");
  EXPECT_EQ(stream.GetValue(), L"a-b-c");
  ASSERT_TRUE(Run(CommandKind::cmd_stream_replace2, {Bound(number), Text(L""), Text(L"7"), Bound(stream)}));
  EXPECT_EQ(result.text, L"a-b-c");
  EXPECT_EQ(Errors(), 0);
}

TEST(DirectoryFilePaths, Table) {
  struct Case {
    std::wstring directory, name, expected;
  } cases[] = {
      {L"/x/y/", L"hello.txt", L"/x/y/hello.txt"},
      {L"/x/y", L"hello.txt", L"/x/y/hello.txt"},
      {L"C:/x;C:/y", L"a.txt", L"C:/x/a.txt;C:/y/a.txt"},
      {L";/x;;/y/;", L"a.txt", L"/x/a.txt;/y/a.txt"},
      {L"C:\\x\\", L"sub\\a.txt", L"C:/x/sub/a.txt"},
      {L"/x;/y", L"/abs/a.txt", L"/abs/a.txt;/abs/a.txt"},
      {L"D:/x;C:/y", L"/a.txt", L"D:/a.txt;D:/a.txt"}, // the first folder's drive, kept
      {L"C:/x", L"\\a.txt", L"/a.txt"},
      {L"C:/x", L"E:/a.txt", L"C:/x/E:/a.txt"}, // a drive prefix of the name means nothing
      {L"/x", L"h:~ello.txt", L"/x/h:~ello.txt"},
      {L"/x;/y", L"::Colors/out.txt", L"/x/::Colors/out.txt;/y/::Colors/out.txt"},
      {L"", L"a.txt", L""},
  };
  for (const Case& c : cases) {
    std::wstring paths = L"stale";
    EXPECT_TRUE(ComposeDirectoryFilePaths(c.directory, c.name, paths)) << c.directory;
    EXPECT_EQ(paths, c.expected) << c.directory;
  }
  std::wstring full;
  ASSERT_TRUE(GetFullPath(L"rel", full));
  std::wstring paths;
  EXPECT_TRUE(ComposeDirectoryFilePaths(L"rel/", L"a.txt", paths));
  EXPECT_EQ(paths, full + L"/a.txt");
}

class DirectoryFile : public BuiltinCommands {
protected:
  DirectoryFile() { Declare<CVariableZOPDirectory>(L"dir", L"/x/y/"); }

  bool File(std::vector<PatternOperand> operands, const std::wstring& name = L"dir") {
    result = BuiltinResult{};
    result.keyword = name;
    result.secondKeyword = L"ZOP:DIRECTORY";
    result.arguments = std::move(operands);
    return ExecuteBuiltinCommand(element, CommandKind::cmd_directory_method_file, result, run);
  }
};

TEST_F(DirectoryFile, JoinsTheNameToTheDirectory) {
  ASSERT_TRUE(File({Text(L"hello.txt")}));
  EXPECT_EQ(result.text, L"/x/y/hello.txt");
  CVariableZOPStream& name = Declare<CVariableZOPStream>(L"name", L"sub/b.txt");
  ASSERT_TRUE(File({Bound(name)}));
  EXPECT_EQ(result.text, L"/x/y/sub/b.txt");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(DirectoryFile, EmptyFolderStandsForTheMainScriptFolder) {
  auto here = std::make_unique<CVariableZOPDirectory>(L"here", L"/m/s/");
  here->CreateValue();
  schema.GetVariables().Add(schema.GetVariables().MakeQualifiedKey(L"here"), std::move(here));
  ASSERT_TRUE(File({Text(L"a.txt")}, L"here"));
  EXPECT_EQ(result.text, L"/m/s/a.txt");
}

TEST_F(DirectoryFile, OperandAndObjectErrors) {
  CVariableZOPString& text = Declare<CVariableZOPString>(L"text", L"a.txt");
  struct Case {
    std::vector<PatternOperand> operands;
    std::wstring object;
    int id;
  } cases[] = {
      {{}, L"dir", msg::ERR_DECL_SCRIPT_MACRO_2},
      {{Text(L"a"), Text(L"b")}, L"dir", msg::ERR_DECL_SCRIPT_MACRO_2},
      {{Constant(VK::ConstantInteger, L"1")}, L"dir", msg::ERR_DECL_SCRIPT_MACRO_3},
      {{Bound(text)}, L"dir", msg::ERR_DECL_SCRIPT_MACRO_3}, // only a STREAM variable names a file
      {{Text(L"a")}, L"nothing", msg::ERR_DECL_SCRIPT_VAR_3},
      {{Text(L"a")}, L"text", msg::ERR_DECL_SCRIPT_VAR_3}, // not a directory
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(File(c.operands, c.object)) << c.object;
    EXPECT_EQ(result.text, L"");
    EXPECT_EQ(LastId(), c.id) << c.object << " " << c.operands.size();
  }
}

} // namespace
} // namespace zop
