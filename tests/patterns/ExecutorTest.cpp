#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/ParseProgress.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zop {
namespace {

constexpr int Kind(CommandKind kind) { return static_cast<int>(kind); }

class ExecutorTest : public test::MessageFixture {
protected:
  ExecutorTest() { schema.SetEntityKind(EntityKind::MacroPattern); }

  // Runs the single command given on the output text.
  bool RunOne(const PatternElement& command) {
    schema.GetCommands() = {command};
    ExecutionContext run{&output, loops, calls};
    return schema.ExecuteCommandRange(0, 0, run);
  }

  static PatternElement Stream(const std::wstring& text) {
    PatternElement command;
    command.elementKind = Kind(CommandKind::cmd_kind_stream);
    command.command = Kind(CommandKind::cmd_stream);
    command.streamText = text;
    return command;
  }

  static PatternElement Placeholder(const std::wstring& name) {
    PatternElement command;
    command.elementKind = Kind(CommandKind::cmd_kind_placeholder_identifier);
    command.command = Kind(CommandKind::cmd_identifier_value);
    command.placeholderText = name;
    return command;
  }

  CVariable* Declare(const std::wstring& name, const std::wstring& type, const std::wstring& value) {
    int cache = -1;
    int typeCache = -1;
    VariableKind kind = VariableKind::Unknown;
    CVariable* variable = schema.DeclareVariable(cache, typeCache, 0, kind, true, name, type);
    if (variable)
      variable->SetValue(value);
    return variable;
  }

  CPatternSchema schema;
  LoopStack loops;
  CallStack calls;
  std::wstring output;
};

// A pattern writes line ends as CR LF, but a line of commands and blanks leaves none.
TEST_F(ExecutorTest, StreamTextLineEnds) {
  const struct {
    const wchar_t* before;
    const wchar_t* text;
    const wchar_t* after;
  } cases[] = {
      {L"", L"\nabc\n", L"abc\r\n"},
      {L"x", L"\n", L"x\r\n"},
      {L"  ", L"\n", L""},
      {L"a\r\n", L"b\nc", L"a\r\nb\r\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "output \"" << std::string(c.before, c.before + wcslen(c.before)) << "\"");
    output = c.before;
    ASSERT_TRUE(RunOne(Stream(c.text)));
    EXPECT_EQ(output, c.after);
  }
  // A main script writes no text of its own.
  schema.SetEntityKind(EntityKind::MainScript);
  output.clear();
  ASSERT_TRUE(RunOne(Stream(L"text\n")));
  EXPECT_EQ(output, L"");
}

TEST(StripBlanksBeforeLineEnds, KeepsOnlyVisibleTextBeforeEachLineEnd) {
  EXPECT_EQ(StripBlanksBeforeLineEnds(L"a  \r\n b\t\n"), L"a\n b\n");
  EXPECT_EQ(StripBlanksBeforeLineEnds(L" \t\n\nx  "), L"\n\nx  ");
  EXPECT_EQ(StripBlanksBeforeLineEnds(L""), L"");
}

TEST_F(ExecutorTest, PlaceholdersNormaliseNumbersAndBooleans) {
  const struct {
    const wchar_t* type;
    const wchar_t* value;
    const wchar_t* shown;
  } cases[] = {
      {L"INTEGER", L"", L"0"},     {L"FLOAT", L"TRUE", L"1"}, {L"BOOL", L"0", L"FALSE"},
      {L"BOOL", L"x", L"TRUE"},    {L"BOOL", L"", L"FALSE"},  {L"STREAM", L"0", L"0"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::wstring name = L"v" + std::to_wstring(n++);
    ASSERT_NE(Declare(name, c.type, c.value), nullptr);
    output.clear();
    ASSERT_TRUE(RunOne(Placeholder(name)));
    EXPECT_EQ(output, c.shown) << name;
  }
}

// A blank value is protected by a unique token until the body is complete.
TEST_F(ExecutorTest, BlankValueBecomesAReplacementToken) {
  ASSERT_NE(Declare(L"b", L"STREAM", L" \t"), nullptr);
  ASSERT_TRUE(RunOne(Placeholder(L"b")));
  ASSERT_EQ(schema.GetDeferredReplacements().size(), 1u);
  const DeferredReplacement& pair = schema.GetDeferredReplacements().front();
  EXPECT_EQ(pair.value, L" \t");
  EXPECT_EQ(output, pair.key);
  EXPECT_EQ(pair.key.substr(0, 2), L"${");
  EXPECT_EQ(pair.key.substr(pair.key.size() - 2), L"}$");
}

TEST_F(ExecutorTest, UnknownNamesFailWithTheCatalogueMessage) {
  EXPECT_FALSE(RunOne(Placeholder(L"missing")));
  EXPECT_NE(Output().find("ERR_DECL_PATTERN_VAR_5"), std::string::npos);
}

// A loop over the elements a, b, c of a list whose member is l: no separator after the
// last element.
TEST_F(ExecutorTest, SeparatorOnlyBetweenElements) {
  const std::wstring text = L"$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN PATTERN p()$\n"
                            L"$BEGIN ALL l$$l$$BEGIN SEPARATOR$,$END SEPARATOR$$END ALL l$\n"
                            L"$END PATTERN p()$\n$END ZOP VERSION=\"1.0.0\"$\n";
  CPatternSchema loader;
  loader.SetEntityKind(EntityKind::MainScript);
  std::unique_ptr<CPatternSchema> parsed;
  ParseTarget target;
  ASSERT_TRUE(loader.LoadPatternText(Kind(CommandKind::cmd_none) + 8, text, parsed, target, L"p"));
  std::wstring name;
  ASSERT_TRUE(parsed->Check(name)) << Output();

  auto items = std::make_unique<CVariableZOPCategoryList>(L"items");
  auto member = std::make_unique<CVariableZOPStream>(L"l");
  items->SetEntryIndex(0);
  member->SetEntryIndex(1);
  member->CreateValue();
  member->SetParent(items.get());
  items->GetMembers().Insert(*member, L"");
  for (const wchar_t* value : {L"a", L"b", L"c"}) {
    member->SetParsedText(value);
    items->AppendElementFromMembers(false);
  }
  parsed->GetVariables().Add(parsed->GetVariables().MakeQualifiedKey(L"items"), std::move(items));
  parsed->GetVariables().Add(parsed->GetVariables().MakeQualifiedKey(L"l"), std::move(member));

  int begin = -1;
  for (int i = 0; i < static_cast<int>(parsed->GetCommands().size()) && begin < 0; ++i)
    if (parsed->GetCommands()[i].elementKind == Kind(CommandKind::cmd_kind_begin_end_loop_list))
      begin = i;
  ASSERT_GE(begin, 0);
  const int end = parsed->FindBlockEnd(begin);
  ASSERT_GT(end, begin);
  ExecutionContext run{&output, loops, calls};
  ASSERT_TRUE(parsed->ExecuteCommandRange(begin, end, run)) << Output();
  EXPECT_EQ(output, L"a,b,c");
  EXPECT_TRUE(loops.empty());
}

} // namespace
} // namespace zop
