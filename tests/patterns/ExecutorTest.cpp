#include "foundation/Text16.h"
#include "patterns/CommandKind.h"
#include "patterns/Executor.h"
#include "patterns/MainInterpretation.h"
#include "patterns/EntityLoading.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/SchemaChecks.h"
#include "patterns/SchemaPreparation.h"
#include "runtime/GeneratorMain.h"
#include "runtime/MessageIds.h"
#include "tests/support/Text.h"
#include "tests/types/DataParseSupport.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/ParseProgress.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zop {
namespace {

class ExecutorTest : public test::MessageFixture {
protected:
  ExecutorTest() { schema.SetEntityKind(EntityKind::MacroPattern); }

  // Runs the single command given on the output text.
  bool RunOne(const PatternElement& command) {
    program->MutableCommands() = {command};
    return ExecuteCommandRange(0, 0, run);
  }

  static PatternElement Stream(const std::u16string& text) {
    PatternElement command;
    command.elementKind = ElementKind::cmd_kind_stream;
    command.command = CommandKind::cmd_stream;
    command.streamText = text;
    return command;
  }

  static PatternElement Placeholder(const std::u16string& name) {
    PatternElement command;
    command.elementKind = ElementKind::cmd_kind_placeholder_identifier;
    command.command = CommandKind::cmd_identifier_value;
    command.placeholderText = name;
    return command;
  }

  CVariable* Declare(const std::u16string& name, const std::u16string& type, const std::u16string& value) {
    int cache = -1;
    int typeCache = -1;
    CVariable* variable = schema.DeclareVariable(&schema, cache, typeCache, VariableKind::Unknown, true, name, type);
    if (variable)
      variable->SetValue(value);
    return variable;
  }

  // Parses a PATTERN file whose body is body and checks it: a running body of it.
  std::unique_ptr<CRunningBody> ParsePattern(const std::u16string& body) {
    const std::u16string text = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN PATTERN p()$\n" + body +
                              u"\n$END PATTERN p()$\n$END ZOP VERSION=\"1.0.0\"$\n";
    CRunningBody loader;
    loader.SetEntityKind(EntityKind::MainScript);
    std::unique_ptr<CPatternSchema> parsed;
    ParseTarget target;
    std::u16string name;
    if (!LoadPatternText(loader, static_cast<int>(EntityKind::MacroPattern), text, parsed, target, u"p") ||
        !CheckSchema(*parsed, name))
      return nullptr;
    return std::make_unique<CRunningBody>(std::move(parsed));
  }

  // The list items whose member l holds values, entered in target's table.
  static void AddList(CRunningBody& target, std::initializer_list<const char16_t*> values) {
    AddList(target, std::vector<std::u16string>(values.begin(), values.end()));
  }
  static void AddList(CRunningBody& target, const std::vector<std::u16string>& values) {
    auto items = std::make_unique<CVariableZOPCategoryList>(u"items");
    auto member = std::make_unique<CVariableZOPStream>(u"l");
    items->SetEntryIndex(0);
    member->SetEntryIndex(1);
    member->CreateValue();
    member->SetParent(items.get());
    items->GetMembers().Insert(*member, u"");
    for (const std::u16string& value : values) {
      member->SetParsedText(value);
      items->AppendElementFromMembers(false);
    }
    target.GetVariables().Add(target.GetVariables().MakeQualifiedKey(u"items"), std::move(items));
    target.GetVariables().Add(target.GetVariables().MakeQualifiedKey(u"l"), std::move(member));
  }

  // Runs the first block of elementKind in parsed.
  bool RunFirstBlock(CRunningBody& parsed, ElementKind elementKind) {
    const CPatternSchema& commands = parsed.Program();
    for (int i = 0; i < static_cast<int>(commands.GetCommands().size()); ++i)
      if (commands.GetCommands()[i].elementKind == elementKind) {
        const int end = commands.FindBlockEnd(i);
        ExecutionContext parsedRun{parsed, &output, loops, calls, generation, executor};
        return end > i && ExecuteCommandRange(i, end, parsedRun);
      }
    return false;
  }

  std::shared_ptr<CPatternSchema> program = std::make_shared<CPatternSchema>();
  CRunningBody schema{program};
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string output;
  ExecutionContext run{schema, &output, loops, calls, generation, executor};
};

// A pattern writes line ends as CR LF, but a line of commands and blanks leaves none.
TEST_F(ExecutorTest, StreamTextLineEnds) {
  const struct {
    const char16_t* before;
    const char16_t* text;
    const char16_t* after;
  } cases[] = {
      {u"", u"\nabc\n", u"abc\r\n"},
      {u"x", u"\n", u"x\r\n"},
      {u"  ", u"\n", u""},
      {u"a\r\n", u"b\nc", u"a\r\nb\r\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "output \"" << std::string(c.before, c.before + TextLength(c.before)) << "\"");
    output = c.before;
    ASSERT_TRUE(RunOne(Stream(c.text)));
    EXPECT_EQ(output, c.after);
  }
  // A main script writes no text of its own.
  schema.SetEntityKind(EntityKind::MainScript);
  output.clear();
  ASSERT_TRUE(RunOne(Stream(u"text\n")));
  EXPECT_EQ(output, u"");
}

// After a cancel request or an aborted overwrite question no further command runs, in a
// block or not, and the executor says nothing.
TEST_F(ExecutorTest, CancelStopsAtTheNextCommand) {
  program->MutableCommands() = {Stream(u"a"), Stream(u"b")};
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancel" : "abort");
    output.clear();
    SetCancelRequested(cancel);
    generation.aborted = !cancel;
    EXPECT_FALSE(ExecuteCommandRange(0, 1, run));
    SetCancelRequested(false);
    generation.aborted = false;
    EXPECT_EQ(output, u"");
    EXPECT_EQ(Errors() + TheMessageState().WarningCount, 0); // the cancel was reported where it was requested
    EXPECT_TRUE(ExecuteCommandRange(0, 1, run));
    EXPECT_EQ(output, u"ab");
  }
}

TEST(StripBlanksBeforeLineEnds, KeepsOnlyVisibleTextBeforeEachLineEnd) {
  EXPECT_EQ(StripBlanksBeforeLineEnds(u"a  \r\n b\t\n"), u"a\n b\n");
  EXPECT_EQ(StripBlanksBeforeLineEnds(u" \t\n\nx  "), u"\n\nx  ");
  EXPECT_EQ(StripBlanksBeforeLineEnds(u""), u"");
}

TEST_F(ExecutorTest, PlaceholdersNormaliseNumbersAndBooleans) {
  const struct {
    const char16_t* type;
    const char16_t* value;
    const char16_t* shown;
  } cases[] = {
      {u"INTEGER", u"", u"0"},     {u"FLOAT", u"TRUE", u"1"}, {u"BOOL", u"0", u"FALSE"},
      {u"BOOL", u"x", u"TRUE"},    {u"BOOL", u"", u"FALSE"},  {u"STREAM", u"0", u"0"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::u16string name = u"v" + ToText(n++);
    ASSERT_NE(Declare(name, c.type, c.value), nullptr);
    output.clear();
    ASSERT_TRUE(RunOne(Placeholder(name)));
    EXPECT_EQ(output, c.shown) << name;
  }
}

// A blank value is protected by a unique token until the body is complete.
TEST_F(ExecutorTest, BlankValueBecomesAReplacementToken) {
  ASSERT_NE(Declare(u"b", u"STREAM", u" \t"), nullptr);
  ASSERT_TRUE(RunOne(Placeholder(u"b")));
  ASSERT_EQ(run.deferred.size(), 1u);
  const DeferredReplacement& pair = run.deferred.front();
  EXPECT_EQ(pair.value, u" \t");
  EXPECT_EQ(output, pair.key);
  EXPECT_EQ(pair.key.substr(0, 2), u"${");
  EXPECT_EQ(pair.key.substr(pair.key.size() - 2), u"}$");
}

TEST_F(ExecutorTest, UnknownNamesFailWithTheCatalogueMessage) {
  EXPECT_FALSE(RunOne(Placeholder(u"missing")));
  EXPECT_NE(Output().find("ERR_DECL_PATTERN_VAR_5"), std::string::npos);
}

// A built-in placeholder that fails has said why, and says nothing more; only a kind
// outside the built-ins is named as an undeclared variable.
TEST_F(ExecutorTest, FailedBuiltinPlaceholdersSayWhyOnce) {
  const struct {
    CommandKind kind;
    bool ok;
    std::vector<int> ids;
  } cases[] = {
      {CommandKind::cmd_generation_zop_version_number, true, {}},
      {CommandKind::cmd_generation_user_output, false, {msg::ERR_DECL_PATTERN_MACRO_2}}, // no operand
      {CommandKind::cmd_stream_length, false, {msg::ERR_DECL_PATTERN_MACRO_2}},
      {CommandKind::cmd_internet_send_email, false, {msg::ERR_EXEC_SCRIPT_MACRO_9}},
      {CommandKind::cmd_identifier_value, false, {msg::ERR_DECL_PATTERN_VAR_5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToInt(c.kind));
    PatternElement command;
    command.elementKind = ElementKind::cmd_kind_placeholder_normal;
    command.command = c.kind;
    command.commandText = u"$X$";
    output.clear();
    EXPECT_EQ(RunOne(command), c.ok);
    const std::string shown = Output();
    EXPECT_EQ(test::MessageSymbols(shown), test::Symbols(c.ids)) << shown;
    if (c.kind == CommandKind::cmd_identifier_value) {
      EXPECT_NE(shown.find("$X$"), std::string::npos) << shown;
    }
  }
}

// An IF on a list member: inside a loop over the list its element's text decides; outside
// the evaluation's own message ends the run, with nothing more said.
TEST_F(ExecutorTest, IdentifierConditionSaysWhyItFailsOnce) {
  std::unique_ptr<CRunningBody> outside = ParsePattern(u"$BEGIN IF l$x$END IF l$");
  ASSERT_NE(outside, nullptr) << Output();
  AddList(*outside, {u"a"});
  EXPECT_FALSE(RunFirstBlock(*outside, ElementKind::cmd_kind_begin_end_if_condition));
  const std::string shown = Output();
  EXPECT_EQ(test::MessageSymbols(shown), test::Symbols({msg::ERR_DECL_PATTERN_LIST_5})) << shown;
  EXPECT_EQ(output, u"");

  std::unique_ptr<CRunningBody> inside = ParsePattern(u"$BEGIN ALL l$$BEGIN IF l$<$l$>$END IF l$$END ALL l$");
  ASSERT_NE(inside, nullptr) << Output();
  AddList(*inside, {u"a", u"", u"b"});
  ASSERT_TRUE(RunFirstBlock(*inside, ElementKind::cmd_kind_begin_end_loop_list)) << Output();
  EXPECT_EQ(output, u"<a><b>");
}

// A loop over the elements a, b, c of a list whose member is l: no separator after the
// last element.
TEST_F(ExecutorTest, SeparatorOnlyBetweenElements) {
  std::unique_ptr<CRunningBody> parsed =
      ParsePattern(u"$BEGIN ALL l$$l$$BEGIN SEPARATOR$,$END SEPARATOR$$END ALL l$");
  ASSERT_NE(parsed, nullptr) << Output();
  AddList(*parsed, {u"a", u"b", u"c"});
  ASSERT_TRUE(RunFirstBlock(*parsed, ElementKind::cmd_kind_begin_end_loop_list)) << Output();
  EXPECT_EQ(output, u"a,b,c");
  EXPECT_TRUE(loops.empty());
}

// The text of a literal macro may hold placeholders: it is expanded and parsed on every
// run, so each element of a loop gets its own call.
TEST_F(ExecutorTest, LiteralMacroIsExpandedOnEveryRun) {
  CRunningBody main;
  main.SetEntityKind(EntityKind::MainScript);
  ASSERT_TRUE(DeclareBuiltinCommands(main));
  generation.mainBody = &main;
  std::unique_ptr<CRunningBody> parsed =
      ParsePattern(u"$BEGIN ALL l$$\"ZOP:STREAM:REPLACE_STREAM(\"\"$l$\"\",\"\"a\"\",\"\"x\"\")\"$$END ALL l$");
  ASSERT_NE(parsed, nullptr) << Output();
  AddList(*parsed, {u"a", u"b", u"ca"});
  EXPECT_TRUE(RunFirstBlock(*parsed, ElementKind::cmd_kind_begin_end_loop_list)) << Output();
  EXPECT_EQ(output, u"xbcx") << Output();
}

#ifndef NDEBUG
// Running commands works on the compiled commands in place: a loop of a thousand
// elements through identifier and built-in placeholders and an IF copies no command.
TEST_F(ExecutorTest, PlaceholdersInALoopCopyNoCommand) {
  std::unique_ptr<CRunningBody> parsed =
      ParsePattern(u"$BEGIN ALL l$<$l$$\\n$$BEGIN IF l == \"none\"$x$END IF l == \"none\"$>$END ALL l$");
  ASSERT_NE(parsed, nullptr) << Output();
  std::vector<std::u16string> values;
  for (int i = 0; i < 1000; ++i)
    values.push_back(u"v" + ToText(i));
  AddList(*parsed, values);

  const long before = CopyCounter::count;
  ASSERT_TRUE(RunFirstBlock(*parsed, ElementKind::cmd_kind_begin_end_loop_list)) << Output();
  EXPECT_EQ(CopyCounter::count - before, 0);
  EXPECT_EQ(output.substr(0, 12), u"<v0\r\n><v1\r\n>");
  EXPECT_NE(output.find(u"<v999\r\n>"), std::u16string::npos);
  EXPECT_EQ(output.find(u'x'), std::u16string::npos);
}

// Calls of built-ins run on their commands in place too: as a statement, inside an
// argument's text and as an IF term.
TEST_F(ExecutorTest, CallsInALoopCopyNoCommand) {
  std::unique_ptr<CRunningBody> parsed =
      ParsePattern(u"$BEGIN ALL l$<$ZOP:STREAM:REPLACE_STREAM(l,\"v\",\"w\")$|"
                   u"$ZOP:STREAM:REPLACE_STREAM(\"<$l$>\",\"v\",\"x\")$"
                   u"$BEGIN IF ZOP:STREAM:REPLACE_STREAM(l,\"vv\",\"\")$+"
                   u"$END IF ZOP:STREAM:REPLACE_STREAM(l,\"vv\",\"\")$"
                   u">$END ALL l$");
  ASSERT_NE(parsed, nullptr) << Output();
  generation.mainBody = &schema;
  ASSERT_TRUE(DeclareBuiltinCommands(schema)) << Output();
  std::vector<std::u16string> values;
  for (int i = 0; i < 1000; ++i)
    values.push_back(std::u16string(static_cast<std::size_t>(i % 3), u'v'));
  AddList(*parsed, values);

  const long before = CopyCounter::count;
  ASSERT_TRUE(RunFirstBlock(*parsed, ElementKind::cmd_kind_begin_end_loop_list)) << Output();
  EXPECT_EQ(CopyCounter::count - before, 0);
  EXPECT_EQ(output.substr(0, 23), u"<|<>><w|<x>+><ww|<xx>><");
}
#endif

// Each lookup of a command keeps its slot in a cell of its own: names looked up one after
// another, in placeholders, texts and calls, never read each other's slots, on the
// first element or on the ones after it.
TEST_F(ExecutorTest, LookupsKeepTheirSlotsApart) {
  std::unique_ptr<CRunningBody> parsed =
      ParsePattern(u"$BEGIN ALL items$<$l$|$m$|$ZOP:STREAM:REPLACE_STREAM(\"<$m$><$l$>\",\"v\",\"w\")$>"
                   u"$END ALL items$");
  ASSERT_NE(parsed, nullptr) << Output();
  ASSERT_GT(parsed->Program().GetCacheSlotCount(), 0);
  generation.mainBody = &schema;
  ASSERT_TRUE(DeclareBuiltinCommands(schema)) << Output();
  auto items = std::make_unique<CVariableZOPCategoryList>(u"items");
  auto l = std::make_unique<CVariableZOPStream>(u"l");
  auto m = std::make_unique<CVariableZOPStream>(u"m");
  items->SetEntryIndex(0);
  l->SetEntryIndex(1);
  m->SetEntryIndex(2);
  for (CVariableZOPStream* member : {l.get(), m.get()}) {
    member->CreateValue();
    member->SetParent(items.get());
    items->GetMembers().Insert(*member, u"");
  }
  for (const auto& [first, second] : {std::pair{u"l1", u"mv"}, std::pair{u"l2", u"m2"}}) {
    l->SetParsedText(first);
    m->SetParsedText(second);
    items->AppendElementFromMembers(false);
  }
  VariableTable& table = parsed->GetVariables();
  table.Add(table.MakeQualifiedKey(u"items"), std::move(items));
  table.Add(table.MakeQualifiedKey(u"l"), std::move(l));
  table.Add(table.MakeQualifiedKey(u"m"), std::move(m));

  ASSERT_TRUE(RunFirstBlock(*parsed, ElementKind::cmd_kind_begin_end_loop_list)) << Output();
  EXPECT_EQ(output, u"<l1|mv|<mw><l1>><l2|m2|<m2><l2>>");
}

// A right side's text is built in room the run keeps and reuses: a call inside it takes
// other room while the text is half built, and a shorter value after a longer one leaves
// nothing of it behind.
TEST_F(ExecutorTest, CallsInsideAReusedTextKeepTheirOwnRoom) {
  std::unique_ptr<CRunningBody> parsed = ParsePattern(
      u"$BEGIN ALL l$$s = \"<$l$|$ZOP:STREAM:REPLACE_STREAM(l,\"\"zz\"\",\"\"q\"\")$|$l$>\"$$s$;$END ALL l$");
  ASSERT_NE(parsed, nullptr) << Output();
  generation.mainBody = &schema;
  ASSERT_TRUE(DeclareBuiltinCommands(schema)) << Output();
  int cache = -1;
  int typeCache = -1;
  ASSERT_NE(parsed->DeclareVariable(&schema, cache, typeCache, VariableKind::Unknown, true, u"s", u"STREAM"), nullptr)
      << Output();
  const std::u16string longValue = u"a value long enough to need room of its own";
  AddList(*parsed, {longValue, u"v1", u"b"});
  ASSERT_TRUE(RunFirstBlock(*parsed, ElementKind::cmd_kind_begin_end_loop_list)) << Output();
  EXPECT_EQ(output, u"<" + longValue + u"|" + longValue + u"|" + longValue + u">;<v1|v1|v1>;<b|b|b>;") << Output();
}

// An escape in the text writes the character of its code.
TEST_F(ExecutorTest, EscapesWriteTheCharacterOfTheirCode) {
  std::unique_ptr<CRunningBody> parsed = ParsePattern(u"$BEGIN ALL l$x$\\u36$y$\\u65$|$END ALL l$");
  ASSERT_NE(parsed, nullptr) << Output();
  AddList(*parsed, {u"a", u"b"});
  ASSERT_TRUE(RunFirstBlock(*parsed, ElementKind::cmd_kind_begin_end_loop_list)) << Output();
  EXPECT_EQ(output, u"x$yA|x$yA|");
}

// A BEGIN that the block table does not know stops the run instead of looping.
TEST_F(ExecutorTest, UnpairedBeginFailsWithAFatalError) {
  PatternElement begin;
  begin.beginEndMarker = BlockMarker::cmd_begin;
  begin.elementKind = ElementKind::cmd_kind_begin_end_if_condition;
  begin.blockId = 7;
  EXPECT_FALSE(RunOne(begin));
  const std::string text = Output();
  EXPECT_NE(text.find("ERR_EXEC_ENVIRON_FATAL_1"), std::string::npos) << text;
  EXPECT_NE(text.find("FindBlockEnd"), std::string::npos) << text;
}

// A main script without a declaration block says so.
TEST_F(ExecutorTest, MainWithoutDeclarationBlockIsReported) {
  schema.SetEntityKind(EntityKind::MainScript);
  program->MutableCommands() = {Stream(u"text\n")};
  generation.mainBody = &schema;
  EXPECT_FALSE(InterpretMain(schema, generation, loops));
  EXPECT_NE(Output().find("ERR_DECL_SCRIPT_HEADER_6"), std::string::npos);
}

} // namespace
} // namespace zop
