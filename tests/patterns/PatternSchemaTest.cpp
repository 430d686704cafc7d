#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "tests/support/TempDir.h"
#include "tests/variables/ListTestSupport.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/PatternSchemaLoop.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using PatternSchema = test::MessageFixture;

TEST_F(PatternSchema, LocationAndReports) {
  test::TempDir dir;
  test::WriteBytes(dir / "m.zop", "one\ntwo\n");
  CPatternSchema schema;
  MessageLocation fresh = schema.GetSourceLocation();
  EXPECT_EQ(fresh.entityName, L"");
  EXPECT_EQ(fresh.lineNumber, -1);
  EXPECT_EQ(fresh.positionMark, L"^");
  EXPECT_EQ(fresh.position, -1);
  EXPECT_EQ(fresh.entityKind, 13);

  // A running schema points at its current source, which may be another file than
  // its own (a macro's body runs from the file that declares it).
  schema.SetFileOrigin(dir.wide("other.zop"));
  schema.SetCurrentSource(dir.wide("m.zop"), L"m.zop", L"");
  schema.SetCurrentLine(2);
  schema.SetEntityKind(EntityKind::MacroPattern);
  MessageLocation running = schema.GetSourceLocation();
  EXPECT_EQ(running.entityName, dir.wide("m.zop"));
  EXPECT_EQ(running.lineText, L"two");
  EXPECT_EQ(running.entityKind, 8);
  schema.SetCurrentLine(-1);
  EXPECT_EQ(schema.GetSourceLocation().lineText, L"");
  schema.SetCurrentLine(2);

  schema.ReportListOutsideLoop(L"item", L"items");
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_LIST_5);
  EXPECT_NE(Output().find("Variable item is a list"), std::string::npos);
  schema.SetEntityKind(EntityKind::MacroScript);
  schema.ReportDivisionByZero();
  EXPECT_EQ(LastId(), msg::ERR_EXEC_SCRIPT_VAR_1);
}

TEST_F(PatternSchema, CopyIsIndependentAndClearKeepsTheName) {
  std::vector<std::wstring> log; // outlives both schemas
  {
    CPatternSchema schema;
    EXPECT_TRUE(schema.GetCommands().empty());
    PatternElement stream;
    stream.streamText = L"text";
    schema.MutableCommands().push_back(stream);
    schema.MutableBlockTable().push_back({0, stream, 1, stream});
    schema.SetName(L"m");
    const std::wstring key = schema.GetVariables().MakeQualifiedKey(L"v");
    schema.GetVariables().Add(key, std::make_unique<test::LoggingVariable>(L"v", log));

    CPatternSchema copy;
    copy = schema;
    copy = copy; // unchanged
    copy.MutableCommands()[0].streamText = L"changed";
    EXPECT_EQ(schema.GetCommands()[0].streamText, L"text");
    EXPECT_EQ(copy.GetBlockTable().size(), 1u);

    // Both hold the variable; clearing one leaves the other's intact.
    copy.Clear();
    EXPECT_EQ(copy.GetName(), L"m");
    EXPECT_TRUE(copy.GetCommands().empty());
    EXPECT_TRUE(copy.GetBlockTable().empty());
    CachedIndex cached;
    EXPECT_NE(schema.GetVariables().Find(cached, key), nullptr);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::wstring>{L"release v", L"delete v"})); // once, not twice
}

// Loops over items (NAME, and the nested list SUB with VALUE) driven by a main script.
class ListLoop : public test::MessageFixture, public test::NestedList {
protected:
  ListLoop() { schema.SetEntityKind(EntityKind::MainScript); }
  // An element of items with its nested SUB values.
  void AppendItem(const std::wstring& text, std::initializer_list<const wchar_t*> values) {
    for (const wchar_t* v : values)
      AppendSub(v);
    NestedList::AppendItem(text);
  }

  CPatternSchema schema;
  PositionPath position;
  ElementRecord record;
};

TEST_F(ListLoop, WithoutLoopIsReported) {
  LoopStack loops;
  EXPECT_FALSE(AdvanceListLoop(items, position, record, loops, &schema));
  EXPECT_EQ(LastId(), msg::ERR_DECL_SCRIPT_LIST_5);
  EXPECT_NE(Output().find("Variable items is a list or element of a list and therefore only "
                          "available within $BEGIN ALL items$"),
            std::string::npos);
}

TEST_F(ListLoop, WalksToTheLastElementAndEnds) {
  CPatternSchemaLoop loop;
  loop.firstList = &items;
  loop.firstStart = true;
  LoopStack loops{&loop};
  EXPECT_TRUE(AdvanceListLoop(items, position, record, loops, &schema)); // empty list
  EXPECT_TRUE(loop.exhausted);

  AppendItem(L"a", {});
  AppendItem(L"b", {});
  loop = CPatternSchemaLoop();
  loop.firstList = &items;
  loop.firstStart = true;
  std::vector<std::pair<test::Indices, bool>> steps;
  while (AdvanceListLoop(items, position, record, loops, &schema) && !loop.exhausted)
    steps.emplace_back(position.indices, loop.firstLastElement);
  EXPECT_EQ(steps, (std::vector<std::pair<test::Indices, bool>>{{{0}, false}, {{1}, true}}));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ListLoop, NestedListFollowsTheOuterLoop) {
  AppendItem(L"a", {L"x", L"y"});
  AppendItem(L"b", {L"z"});
  CPatternSchemaLoop outer;
  outer.firstList = &items;
  outer.firstPosition = test::At({1});
  CPatternSchemaLoop inner;
  inner.firstList = &sub;
  inner.firstStart = true;
  LoopStack loops{&outer, &inner};
  ASSERT_TRUE(AdvanceListLoop(sub, position, record, loops, &schema));
  EXPECT_EQ(position.indices, (test::Indices{1, 2}));
  EXPECT_TRUE(inner.firstLastElement);
  ASSERT_TRUE(AdvanceListLoop(sub, position, record, loops, &schema));
  EXPECT_TRUE(inner.exhausted);

  LoopStack withoutOuter{&inner};
  inner.firstStart = true;
  EXPECT_FALSE(AdvanceListLoop(sub, position, record, withoutOuter, &schema));
}

} // namespace
} // namespace zop
