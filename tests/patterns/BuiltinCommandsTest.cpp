/*
 * Runs built-in commands through ExecuteBuiltinCommand and checks the text they leave in the
 * result, their console output and their error messages. The fixture's Run builds a new result,
 * moves the operands into it and dispatches in an execution context that lasts for the whole test,
 * so state such as the regression mode or the GUID count carries from one call to the next.
 * Operands are constants or pointers to variables that Declare has put into the schema. The text
 * and path helpers ReplaceDelimitedSpans and ComposeDirectoryFilePaths are also called directly,
 * with tables of inputs and expected results.
 */
#include "foundation/FullPath.h"
#include "patterns/BuiltinCommands.h"
#include "patterns/CommandKind.h"
#include "patterns/DirectoryBuiltins.h"
#include "patterns/Executor.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/StreamBuiltins.h"
#include "platform/StandardOutput.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/MessageIds.h"
#include "tests/support/DirectoryFolders.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <type_traits>
#include <string>
#include <vector>

namespace zop {
namespace {

using VK = VariableKind;

// The text carries the value whatever the kind, so an integer constant 1 is passed as "1" and can
// be searched for in a stream.
PatternOperand Constant(VariableKind kind, const std::u16string& text) {
  PatternOperand operand;
  operand.kind = kind;
  operand.text = text;
  return operand;
}

PatternOperand Text(const std::u16string& text) { return Constant(VK::ConstantString, text); }

// The operand points to the variable without owning it, so the variable has to live until the
// command has run.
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
  bool Run(CommandKind kind, std::vector<PatternOperand> arguments = {}, CRunningBody* s = nullptr) {
    result = BuiltinResult{};
    // Planted so that a test which expects an empty text proves that the command cleared it, even
    // when it failed.
    result.text = u"stale";
    result.arguments = std::move(arguments);
    if (!s)
      return ExecuteBuiltinCommand(element, kind, result, run);
    // Another schema's body in the same run.
    ExecutionContext other{*s, &out, loops, calls, generation, executor};
    return ExecuteBuiltinCommand(element, kind, result, other);
  }
  // Any number, assigned or not.
  bool Run(int kind) { return Run(static_cast<CommandKind>(kind)); }

  template <typename Variable> Variable& Declare(const std::u16string& name, const std::u16string& value) {
    auto variable = std::make_unique<Variable>(name);
    // Taken before the unique_ptr is moved into the schema. The object itself stays where it is,
    // so the reference remains usable while the schema holds the variable.
    Variable& added = *variable;
    added.CreateValue();
    // A directory gets its value through SetDirectoryFolders, which can fail, and other variables
    // through SetValue. The choice is made at compile time, so the branch not taken isn't
    // instantiated for the type.
    if constexpr (std::is_same_v<Variable, CVariableZOPDirectory>)
      EXPECT_TRUE(SetDirectoryFolders(added, value));
    else
      added.SetValue(value);
    schema.GetVariables().Add(schema.GetVariables().MakeQualifiedKey(name), std::move(variable));
    return added;
  }

  CRunningBody schema;
  PatternElement element;
  BuiltinResult result;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string out;
  // Declared after the members it is built from, because members are initialised in the order of
  // their declaration.
  ExecutionContext run{schema, &out, loops, calls, generation, executor};
};

TEST_F(BuiltinCommands, FactsAreFixedInRegressionTestMode) {
  // Switches the run from live facts to fixed ones, which allows exact comparison; FactsOfARealRun
  // asks for the first four without it.
  generation.regressionMode = true;
  struct Case {
    CommandKind kind;
    std::u16string value;
  } cases[] = {
      {CommandKind::cmd_generation_zop_version_number, u"10.20.30"},
      {CommandKind::cmd_generation_zop_build_number, u"9999"},
      {CommandKind::cmd_generation_date, u"2100.01.01"},
      {CommandKind::cmd_generation_time, u"01:02:03"},
      {CommandKind::cmd_newline, u"\r\n"},
  };
  std::set<std::u16string> markers;
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.kind)) << ToInt(c.kind);
    EXPECT_EQ(result.text, c.value) << ToInt(c.kind);
    // The same length as the GUID texts in TestGuidsCountOnceForTheWholeRun: a prefix of 24
    // characters and a counter of 12.
    EXPECT_EQ(result.alternativeText.size(), 36u) << ToInt(c.kind);
    markers.insert(result.alternativeText);
  }
  // The set drops duplicates, so its size equals the number of cases only if no marker came twice.
  EXPECT_EQ(markers.size(), std::size(cases)); // a fresh marker each time
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BuiltinCommands, FactsOfARealRun) {
  ASSERT_TRUE(Run(CommandKind::cmd_generation_zop_version_number));
  // The version here and the build number below are literals, so a change of either in the program
  // has to be repeated in this test.
  EXPECT_EQ(result.text, u"19.0.0");
  ASSERT_TRUE(Run(CommandKind::cmd_generation_zop_build_number));
  EXPECT_EQ(result.text, u"3872");
  ASSERT_TRUE(Run(CommandKind::cmd_generation_date));
  // Date and time come from the clock, so only their shape can be checked. regex_match must cover
  // the whole text, which rules out extra characters around it.
  EXPECT_TRUE(std::regex_match(test::Utf8(result.text), std::regex("\\d{4}\\.\\d\\d\\.\\d\\d")))
      << test::Utf8(result.text);
  ASSERT_TRUE(Run(CommandKind::cmd_generation_time));
  EXPECT_TRUE(std::regex_match(test::Utf8(result.text), std::regex("\\d\\d:\\d\\d:\\d\\d")))
      << test::Utf8(result.text);

  std::set<std::u16string> texts;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Run(CommandKind::cmd_generation_guid));
    texts.insert(result.text);
    texts.insert(result.alternativeText);
  }
  // Two calls with two texts each: four different values show that text and alternative differ
  // within a call and that nothing repeats in the next one.
  EXPECT_EQ(texts.size(), 4u);
  // A real GUID leaves the counter alone; it advances for the numbered GUIDs of regression mode.
  EXPECT_EQ(generation.generatedGuidCount, 0);
}

TEST_F(BuiltinCommands, TestGuidsCountOnceForTheWholeRun) {
  generation.regressionMode = true;
  CRunningBody macro;
  macro.SetEntityKind(EntityKind::MacroPattern);
  const std::u16string prefix = u"4F511F9E_EBD6_4CE9_8938_";
  // The macro's body runs between two calls of the script's. The counter reads 1, 2, 3 across
  // them, so it belongs to the run and not to a schema; counting per schema would give 1, 1, 2.
  CRunningBody* order[] = {&schema, &macro, &schema};
  const char16_t* counters[] = {u"000000000001", u"000000000002", u"000000000003"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Run(CommandKind::cmd_generation_guid, {}, order[i]));
    EXPECT_EQ(result.text, prefix + counters[i]);
    // In regression mode both texts are the same, unlike in a real run, where they differ.
    EXPECT_EQ(result.alternativeText, result.text);
  }
}

TEST_F(BuiltinCommands, LineMarks) {
  // The placeholder text is read as a decimal character code: "36" gives '$', and " 65z" gives 'A'
  // because the leading blank and the trailing letter are ignored. Without digits the code is 0,
  // and the result is one NUL character, not an empty text. The expected value is built with a
  // count because a literal would end at the NUL.
  struct Case {
    std::u16string code;
    std::u16string value;
  } cases[] = {{u"36", u"$"}, {u" 65z", u"A"}, {u"x", std::u16string(1, u'\0')}, {u"", std::u16string(1, u'\0')}};
  for (const Case& c : cases) {
    element.placeholderText = c.code;
    ASSERT_TRUE(Run(CommandKind::cmd_wrongdollar)) << c.code;
    EXPECT_EQ(result.text, c.value) << c.code;
  }
  result.alternativeText = u"old";
  // Called without Run, which would replace the result first. The text still holds the NUL of the
  // last row and the alternative holds "old", so both checks prove that the command clears them.
  ASSERT_TRUE(ExecuteBuiltinCommand(element, CommandKind::cmd_continueline, result, run));
  EXPECT_EQ(result.text, u"");
  EXPECT_EQ(result.alternativeText, u"");
}

TEST_F(BuiltinCommands, KindsOutsideTheBuiltinsFailSilently) {
  for (int kind : {53, 108, 0, 200}) {
    EXPECT_FALSE(Run(kind)) << kind;
    // The dispatcher empties the planted text even for a kind it doesn't handle; callers learn of
    // the failure from the return value alone.
    EXPECT_EQ(result.text, u"") << kind;
  }
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Output(), "");
}

TEST_F(BuiltinCommands, UnbuiltBuiltinsNameTheirKeyword) {
  // Unlike the kinds in the test above, this one is known to the dispatcher, so its failure is
  // reported, with the keyword in the message.
  struct Case {
    int kind;
    const char* keyword;
  } cases[] = {{84, "ZOP:COMMUNICATION:EMAIL"}};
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
  element.commandText = u"ZOP:GENERATION:TRACE_OFF";
  ASSERT_TRUE(Run(CommandKind::cmd_generation_trace_off));
  // While this flag is set, console text is held back. The output is therefore read once, after
  // TRACE_ON has cleared the flag, and must then contain both command texts.
  EXPECT_TRUE(TheOutputState().progressActive);
  element.commandText = u"ZOP:GENERATION:TRACE_ON";
  ASSERT_TRUE(Run(CommandKind::cmd_generation_trace_on));
  EXPECT_FALSE(TheOutputState().progressActive);
  const std::string output = Output();
  EXPECT_NE(output.find("ZOP:GENERATION:TRACE_OFF"), std::string::npos) << output;
  EXPECT_NE(output.find("ZOP:GENERATION:TRACE_ON"), std::string::npos) << output;
  EXPECT_EQ(Errors(), 0);
}

TEST(ReplaceDelimitedSpans, Table) {
  struct Case {
    // A span runs from the begin mark through the end mark, and both marks are replaced with it.
    // An empty mark matches where the search stands: with begin "<" and no end, "a<x>b" loses just
    // the "<" and becomes "a#x>b"; with no begin and end ">", "ab>c>" splits into "ab>" and "c>"
    // and becomes "##".
    std::u16string text, begin, end, replacement, expected;
  } cases[] = {
      {u"a<x>b<y>c", u"<", u">", u"", u"abc"},
      {u"a<x>b<y>c", u"<", u">", u"[]", u"a[]b[]c"},
      {u"x[1]y[2]z", u"[", u"]", u"#", u"x#y#z"},
      {u"a]b[c", u"[", u"]", u"#", u"a]b[c"},             // end never after begin
      {u"x<1>y<2<3", u"<", u">", u"#", u"x#y<2<3"},       // begin without end stops the scan
      {u"a<x>b<y>", u"<", u">", u"<<>>", u"a<<>>b<<>>"},  // inserted text is not searched
      {u"a<x>b", u"", u"", u"#", u"a<x>b"},               // both empty: unchanged
      {u"a<x>b", u"<", u"", u"#", u"a#x>b"},
      {u"ab>c>", u"", u">", u"#", u"##"},
      {u"", u"<", u">", u"#", u""},
  };
  // Not const, because the function changes the text in place.
  for (Case& c : cases) {
    ReplaceDelimitedSpans(c.text, c.begin, c.end, c.replacement);
    EXPECT_EQ(c.text, c.expected) << c.expected;
  }
}

TEST_F(BuiltinCommands, ReplaceWithConstants) {
  // Matches are taken from the left and don't overlap: in "aaa" the first "aa" becomes "b" and the
  // remaining "a" stays, giving "ba". An empty search text changes nothing. Number and boolean
  // constants are accepted as search text or replacement and used as they are written.
  struct Case {
    CommandKind kind;
    std::vector<PatternOperand> operands;
    std::u16string expected;
  } cases[] = {
      {CommandKind::cmd_stream_replace, {Text(u"aaa"), Text(u"aa"), Text(u"b")}, u"ba"},
      {CommandKind::cmd_stream_replace, {Text(u"abc"), Text(u""), Text(u"x")}, u"abc"},
      {CommandKind::cmd_stream_replace, {Text(u"n=1"), Constant(VK::ConstantInteger, u"1"), Constant(VK::ConstantFloat, u"2.5")}, u"n=2.5"},
      {CommandKind::cmd_stream_replace, {Text(u"t"), Constant(VK::ConstantBool, u"t"), Text(u"TRUE")}, u"TRUE"},
      {CommandKind::cmd_stream_replace2, {Text(u"a<x>b<y>c"), Text(u"<"), Text(u">"), Text(u"")}, u"abc"},
      {CommandKind::cmd_stream_replace2, {Text(u"a<x>b"), Text(u""), Text(u""), Text(u"#")}, u"a<x>b"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.kind, c.operands)) << c.expected;
    EXPECT_EQ(result.text, c.expected);
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BuiltinCommands, StreamOperandCountAndKindsAreChecked) {
  // A directory variable serves as the wrong kind of operand, first as the stream and then as the
  // search text.
  CVariableZOPDirectory& folder = Declare<CVariableZOPDirectory>(u"dir", u"/x/");
  struct Case {
    CommandKind kind;
    std::vector<PatternOperand> operands;
    int id;
  } cases[] = {
      {CommandKind::cmd_stream_replace, {}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_replace, {Text(u"a"), Text(u"b")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_replace, {Text(u"a"), Text(u"b"), Text(u"c"), Text(u"d")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_replace2, {Text(u"a"), Text(u"b"), Text(u"c")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      // The stream operand is evaluated before the count is checked.
      {CommandKind::cmd_stream_replace, {Constant(VK::ConstantInteger, u"42"), Text(u"b")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_replace, {Bound(folder), Text(u"b"), Text(u"c")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_replace, {Text(u"a"), Bound(folder), Text(u"c")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_replace2, {Text(u"a"), Text(u"b"), Text(u"c"), Constant(VK::Unknown, u"d")}, msg::ERR_DECL_SCRIPT_MACRO_3},
  };
  for (const Case& c : cases) {
    // Read again for every row, so that each failure is shown to add exactly one message.
    int errors = Errors();
    EXPECT_FALSE(Run(c.kind, c.operands)) << c.operands.size();
    EXPECT_EQ(result.text, u"");
    EXPECT_EQ(LastId(), c.id) << c.operands.size();
    EXPECT_EQ(Errors(), errors + 1);
  }
  // The same two faults, a wrong count and a wrong kind, now have to be reported with the ids for
  // patterns.
  schema.SetEntityKind(EntityKind::MacroPattern);
  EXPECT_FALSE(Run(CommandKind::cmd_stream_replace, {Text(u"a")}));
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_MACRO_2);
  EXPECT_FALSE(Run(CommandKind::cmd_stream_replace, {Constant(VK::ConstantFloat, u"1.0"), Text(u"a"), Text(u"b")}));
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_MACRO_3);
}

TEST_F(BuiltinCommands, ReplaceReadsVariablesAndLeavesThemAlone) {
  CVariableZOPStream& stream = Declare<CVariableZOPStream>(u"s", u"a-b-c");
  CVariableZOPInteger& number = Declare<CVariableZOPInteger>(u"n", u"7");
  ASSERT_TRUE(Run(CommandKind::cmd_stream_replace, {Bound(stream), Text(u"-"), Bound(number)}));
  EXPECT_EQ(result.text, u"a7b7c");
  EXPECT_EQ(stream.GetValue(), u"a-b-c");
  // An integer variable is accepted as the stream, although an integer constant is refused there.
  // The empty begin matches at the start of "7" and the end mark is the "7" itself, so the whole
  // text is replaced by the value of the stream variable.
  ASSERT_TRUE(Run(CommandKind::cmd_stream_replace2, {Bound(number), Text(u""), Text(u"7"), Bound(stream)}));
  EXPECT_EQ(result.text, u"a-b-c");
  EXPECT_EQ(Errors(), 0);
}

// DUMP gives every top-level stream as name, kind, value, each on its own line, in
// operand order; a list's stream member, another kind and a constant add nothing. Each
// operand's text and a line end go to the console.
TEST_F(BuiltinCommands, DumpWritesTopLevelStreams) {
  CVariableZOPStream& s = Declare<CVariableZOPStream>(u"s", u"abc");
  CVariableZOPStream& u = Declare<CVariableZOPStream>(u"u", u"x\ny");
  CVariableZOPInteger& k = Declare<CVariableZOPInteger>(u"k", u"7");
  CVariableZOPCategoryList list(u"l");
  CVariableZOPStream member(u"l:m");
  member.CreateValue();
  member.SetValue(u"hidden");
  // The parent makes this a list's member and so not a top-level stream. It is bound directly and
  // isn't added to the schema.
  member.SetParent(&list);
  Output();
  ASSERT_TRUE(Run(CommandKind::cmd_dump, {Bound(s), Text(u"lit"), Bound(k), Bound(member), Bound(u), Bound(s)}));
  EXPECT_EQ(result.text, u"s::STREAM\nabc\nu::STREAM\nx\ny\ns::STREAM\nabc\n");
  // Every operand adds a line end after its text, also when the text is empty. After "abc" come
  // five line ends: the one of the dump text, the one for s, and one each for the constant, the
  // integer and the member.
  EXPECT_EQ(Output(), "s::STREAM\nabc\n\n\n\n\nu::STREAM\nx\ny\n\ns::STREAM\nabc\n\n");
  EXPECT_EQ(s.GetValue(), u"abc");

  ASSERT_TRUE(Run(CommandKind::cmd_dump, {Text(u"lit")}));
  EXPECT_EQ(result.text, u"");
  ASSERT_TRUE(Run(CommandKind::cmd_dump));
  EXPECT_EQ(result.text, u"");
  // Covers both calls above: the constant gave one line end, and the call without operands printed
  // nothing.
  EXPECT_EQ(Output(), "\n");
  EXPECT_EQ(Errors(), 0);
}

// Under the editor the console text is a plain-text record per operand, so that
// standard output holds records only.
TEST_F(BuiltinCommands, DumpWritesRecordsUnderTheEditor) {
  CVariableZOPStream& s = Declare<CVariableZOPStream>(u"s", u"abc");
  // The output mode outlasts this test, so it is saved here and restored before the first ASSERT.
  // A failing ASSERT leaves the function at once and would otherwise keep the mode switched on for
  // later tests.
  const bool savedRecords = StandardOutputUsesRecords();
  Output();
  SetConsoleOutputMode(true);
  const bool ran = Run(CommandKind::cmd_dump, {Bound(s)});
  // Pushes out what stdio still buffers, so that it is part of the output read next.
  std::fflush(stdout);
  const std::string output = Output();
  SetStandardOutputMode(savedRecords);
  ASSERT_TRUE(ran);
  EXPECT_EQ(result.text, u"s::STREAM\nabc\n");
  std::string expected;
  // The record is expected as UTF-16 with the low byte first, so the digit '3' becomes the bytes
  // 33 00 in hexadecimal.
  for (char16_t unit : std::u16string(szMessageBegin) + u"\r\n3\r\n") {
    expected.push_back(static_cast<char>(unit & 0xFF));
    expected.push_back(static_cast<char>(unit >> 8));
  }
  EXPECT_EQ(output.substr(0, expected.size()), expected);
  std::string end;
  for (char16_t unit : std::u16string(szMessageEnd) + u"\r\n") {
    end.push_back(static_cast<char>(unit & 0xFF));
    end.push_back(static_cast<char>(unit >> 8));
  }
  // Guards the subtraction below: sizes are unsigned, so a shorter output would wrap to a huge
  // offset and substr would throw.
  ASSERT_GE(output.size(), end.size());
  EXPECT_EQ(output.substr(output.size() - end.size()), end);
  // In UTF-16 a zero byte follows every ASCII character, so this run of single bytes can be found
  // only if the text was also written outside a record.
  EXPECT_EQ(output.find("s::STREAM"), std::string::npos); // nothing raw
}

TEST(DirectoryFilePaths, Table) {
  struct Case {
    // The directory is a list of folders separated by ';'. Each folder that isn't empty gives one
    // path, so ";/x;;/y/;" gives two. Backslashes become slashes, and a slash is put between
    // folder and name only where it is missing. A name that starts with a slash replaces the
    // folder, yet there is still one path per folder, hence the repeated results.
    std::u16string directory, name, expected;
  } cases[] = {
      {u"/x/y/", u"hello.txt", u"/x/y/hello.txt"},
      {u"/x/y", u"hello.txt", u"/x/y/hello.txt"},
      {u"C:/x;C:/y", u"a.txt", u"C:/x/a.txt;C:/y/a.txt"},
      {u";/x;;/y/;", u"a.txt", u"/x/a.txt;/y/a.txt"},
      {u"C:\\x\\", u"sub\\a.txt", u"C:/x/sub/a.txt"},
      {u"/x;/y", u"/abs/a.txt", u"/abs/a.txt;/abs/a.txt"},
      {u"D:/x;C:/y", u"/a.txt", u"D:/a.txt;D:/a.txt"}, // the first folder's drive, kept
      {u"C:/x", u"\\a.txt", u"/a.txt"},
      {u"C:/x", u"E:/a.txt", u"C:/x/E:/a.txt"}, // a drive prefix of the name means nothing
      {u"/x", u"h:~ello.txt", u"/x/h:~ello.txt"},
      {u"/x;/y", u"::Colors/out.txt", u"/x/::Colors/out.txt;/y/::Colors/out.txt"},
      {u"", u"a.txt", u""},
  };
  for (const Case& c : cases) {
    // The old content must be overwritten, also for an empty directory, which counts as success
    // and gives an empty text.
    std::u16string paths = u"stale";
    EXPECT_TRUE(ComposeDirectoryFilePaths(c.directory, c.name, paths)) << c.directory;
    EXPECT_EQ(paths, c.expected) << c.directory;
  }
  std::u16string full;
  // A relative folder is made absolute, which depends on the working directory, so the expected
  // path is computed instead of written out.
  ASSERT_TRUE(GetFullPath(u"rel", full));
  std::u16string paths;
  EXPECT_TRUE(ComposeDirectoryFilePaths(u"rel/", u"a.txt", paths));
  EXPECT_EQ(paths, full + u"/a.txt");
}

// The static MKDIR checks its operands before it makes anything; a pattern reports the
// pattern twin of each message.
TEST_F(BuiltinCommands, StaticMakeDirectoryChecksItsOperands) {
  test::TempDir dir;
  CVariableZOPDirectory& folder = Declare<CVariableZOPDirectory>(u"dir", dir.utf16());
  CVariableZOPStream& stream = Declare<CVariableZOPStream>(u"s", u"x");
  // The command takes exactly two operands: a directory variable, then a name given as text or as
  // a stream. A macro script reports the same ids as a main script. The last row shows that a
  // directory isn't accepted as the name.
  const struct {
    EntityKind entity;
    std::vector<PatternOperand> operands;
    int id;
  } cases[] = {
      {EntityKind::MainScript, {Bound(folder)}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {EntityKind::MacroScript, {Bound(folder), Text(u"x"), Text(u"y")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {EntityKind::MacroPattern, {Bound(folder)}, msg::ERR_DECL_PATTERN_MACRO_2},
      {EntityKind::MainScript, {Bound(stream), Text(u"x")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {EntityKind::MacroPattern, {Text(u"x"), Text(u"x")}, msg::ERR_DECL_PATTERN_MACRO_3},
      {EntityKind::MainScript, {Bound(folder), Bound(folder)}, msg::ERR_DECL_SCRIPT_MACRO_3},
  };
  for (const auto& c : cases) {
    schema.SetEntityKind(c.entity);
    EXPECT_FALSE(Run(CommandKind::cmd_static_make_directory, c.operands));
    EXPECT_EQ(LastId(), c.id) << c.operands.size();
  }
  // Even the row with three operands, whose first two would do on their own, has made no folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  schema.SetEntityKind(EntityKind::MainScript);
  // The name comes from the stream variable's value, "x", and the result is the full path of the
  // new folder.
  ASSERT_TRUE(Run(CommandKind::cmd_static_make_directory, {Bound(folder), Bound(stream)}));
  EXPECT_EQ(result.text, dir.utf16("x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "x"));
}

class DirectoryFile : public BuiltinCommands {
protected:
  // Declared for every test of this class, so that File can use "dir" as its default object.
  DirectoryFile() { Declare<CVariableZOPDirectory>(u"dir", u"/x/y/"); }

  // Uses the BuiltinCall form instead of Run because a method also needs the name of the object it
  // is called on. The object is looked up in the schema by that name, so it must have been
  // declared there.
  bool File(std::vector<PatternOperand> operands, const std::u16string& name = u"dir") {
    result = BuiltinResult{};
    result.arguments = std::move(operands);
    return ExecuteBuiltinCommand(
        BuiltinCall{element, CommandKind::cmd_directory_method_file, run, name, u"ZOP:DIRECTORY"}, result);
  }
};

TEST_F(DirectoryFile, JoinsTheNameToTheDirectory) {
  ASSERT_TRUE(File({Text(u"hello.txt")}));
  EXPECT_EQ(result.text, u"/x/y/hello.txt");
  CVariableZOPStream& name = Declare<CVariableZOPStream>(u"name", u"sub/b.txt");
  ASSERT_TRUE(File({Bound(name)}));
  EXPECT_EQ(result.text, u"/x/y/sub/b.txt");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(DirectoryFile, EmptyFolderStandsForTheMainScriptFolder) {
  // Built by hand because Declare would give it folders. CreateValue alone leaves the value empty,
  // so the folder passed to the constructor is the one used.
  auto here = std::make_unique<CVariableZOPDirectory>(u"here", u"/m/s/");
  here->CreateValue();
  schema.GetVariables().Add(schema.GetVariables().MakeQualifiedKey(u"here"), std::move(here));
  ASSERT_TRUE(File({Text(u"a.txt")}, u"here"));
  EXPECT_EQ(result.text, u"/m/s/a.txt");
}

TEST_F(DirectoryFile, OperandAndObjectErrors) {
  // Serves twice below: as an operand of a kind that can't name a file, and as an object that
  // exists but isn't a directory. The latter gets the same id as an object that doesn't exist.
  CVariableZOPString& text = Declare<CVariableZOPString>(u"text", u"a.txt");
  struct Case {
    std::vector<PatternOperand> operands;
    std::u16string object;
    int id;
  } cases[] = {
      {{}, u"dir", msg::ERR_DECL_SCRIPT_MACRO_2},
      {{Text(u"a"), Text(u"b")}, u"dir", msg::ERR_DECL_SCRIPT_MACRO_2},
      {{Constant(VK::ConstantInteger, u"1")}, u"dir", msg::ERR_DECL_SCRIPT_MACRO_3},
      {{Bound(text)}, u"dir", msg::ERR_DECL_SCRIPT_MACRO_3}, // only a STREAM variable names a file
      {{Text(u"a")}, u"nothing", msg::ERR_DECL_SCRIPT_VAR_3},
      {{Text(u"a")}, u"text", msg::ERR_DECL_SCRIPT_VAR_3}, // not a directory
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(File(c.operands, c.object)) << c.object;
    EXPECT_EQ(result.text, u"");
    EXPECT_EQ(LastId(), c.id) << c.object << " " << c.operands.size();
  }
}

} // namespace
} // namespace zop
