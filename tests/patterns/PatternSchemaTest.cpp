/*
 * Covers what a schema does after parsing: copying and clearing its commands, giving messages a
 * source location, and stepping through lists inside loops. A running body holds source, line and
 * entity kind; reports take their location from the first two and their message id from the kind.
 * The loop tests call AdvanceListLoop with a stack of loop states, and it moves the loop for the
 * given list and writes the index path reached into position. Its return value tells errors from
 * success, while the end of a list is shown by exhausted.
 */
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/MessageIds.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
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
  CRunningBody schema;
  // A body without a source still gives a usable location: empty name, -1 for line and position,
  // and kind 13.
  MessageLocation fresh = schema.GetSourceLocation();
  EXPECT_EQ(fresh.entityName, u"");
  EXPECT_EQ(fresh.lineNumber, -1);
  EXPECT_EQ(fresh.positionMark, u"^");
  EXPECT_EQ(fresh.position, -1);
  EXPECT_EQ(fresh.entityKind, 13);

  // A running body points at its current source, which may be another file than
  // its own (a macro's body runs from the file that declares it).
  schema.SetFileOrigin(dir.utf16("other.zop"));
  // other.zop is never created, so the line text "two" can only come from the current source.
  schema.SetCurrentSource(dir.utf16("m.zop"), u"m.zop", u"");
  schema.SetCurrentLine(2);
  schema.SetEntityKind(EntityKind::MacroPattern);
  MessageLocation running = schema.GetSourceLocation();
  EXPECT_EQ(running.entityName, dir.utf16("m.zop"));
  EXPECT_EQ(running.lineText, u"two");
  EXPECT_EQ(running.entityKind, 8);
  // With no valid line the location has an empty text instead of a stale one.
  schema.SetCurrentLine(-1);
  EXPECT_EQ(schema.GetSourceLocation().lineText, u"");
  schema.SetCurrentLine(2);

  // The kind set last picks the id: the macro pattern reports with a pattern message, and after
  // the switch below the macro script uses a script one.
  schema.ReportListOutsideLoop(u"item", u"items");
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_LIST_5);
  EXPECT_NE(Output().find("Variable item is a list"), std::string::npos);
  schema.SetEntityKind(EntityKind::MacroScript);
  schema.ReportDivisionByZero();
  EXPECT_EQ(LastId(), msg::ERR_EXEC_SCRIPT_VAR_1);
}

TEST_F(PatternSchema, CopyIsIndependentAndClearKeepsTheName) {
  CPatternSchema schema;
  EXPECT_TRUE(schema.GetCommands().empty());
  PatternElement stream;
  stream.streamText = u"text";
  schema.MutableCommands().push_back(stream);
  schema.MutableBlockTable().push_back({0, stream, 1, stream});
  schema.SetName(u"m");

  CPatternSchema copy;
  copy = schema;
  // Self-assignment must not empty the object, or the access to command 0 on the next line would
  // be out of range.
  copy = copy; // unchanged
  copy.MutableCommands()[0].streamText = u"changed";
  EXPECT_EQ(schema.GetCommands()[0].streamText, u"text");
  EXPECT_EQ(copy.GetBlockTable().size(), 1u);
  // The unique id is copied along with the content, so it does not tell a copy from its source.
  EXPECT_EQ(copy.GetUniqueId(), schema.GetUniqueId());

  copy.Clear();
  EXPECT_EQ(copy.GetName(), u"m");
  EXPECT_TRUE(copy.GetCommands().empty());
  EXPECT_TRUE(copy.GetBlockTable().empty());
  EXPECT_EQ(schema.GetCommands().size(), 1u);
}

// Copies of an entity with variables share them; releasing one copy's table leaves the
// other's intact, and each variable is released once.
TEST_F(PatternSchema, EntityCopiesShareTheirVariables) {
  // The variable writes to this log when it is released and deleted, hence the wider scope.
  std::vector<std::u16string> log; // outlives both entities
  {
    CVREntity entity;
    const std::u16string key = entity.GetVariables().MakeQualifiedKey(u"v");
    entity.GetVariables().Add(key, std::make_unique<test::LoggingVariable>(u"v", log));
    CVREntity copy;
    copy = entity;
    // Drops the copy's hold on the variable. As entity still holds it, the lookup below succeeds
    // and the log stays empty until the block ends.
    copy.GetVariables().Clear();
    CachedIndex cached;
    EXPECT_NE(entity.GetVariables().Find(cached, key), nullptr);
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (std::vector<std::u16string>{u"release v", u"delete v"})); // once, not twice
}

// Loops over items (NAME, and the nested list SUB with VALUE) driven by a main script.
class ListLoop : public test::MessageFixture, public test::NestedList {
protected:
  ListLoop() { schema.SetEntityKind(EntityKind::MainScript); }
  // An element of items with its nested SUB values.
  void AppendItem(const std::u16string& text, std::initializer_list<const char16_t*> values) {
    // Nested values go in before their item, so that AppendItem finds them ready.
    for (const char16_t* v : values)
      AppendSub(v);
    NestedList::AppendItem(text);
  }

  CRunningBody schema;
  // Receives the index path of the element reached, one index for each list level.
  PositionPath position;
  ElementRecord record;
};

TEST_F(ListLoop, WithoutLoopIsReported) {
  LoopStack loops;
  // With no loop reading items the call fails and reports; false means an error here, never the
  // end of a list.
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
  // The stack holds a pointer, so assigning a new state to loop further down restarts it without
  // rebuilding the stack.
  LoopStack loops{&loop};
  EXPECT_TRUE(AdvanceListLoop(items, position, record, loops, &schema)); // empty list
  EXPECT_TRUE(loop.exhausted);

  AppendItem(u"a", {});
  AppendItem(u"b", {});
  loop = CPatternSchemaLoop();
  loop.firstList = &items;
  // Marks the next call as the first step; without it the walk would not begin at element 0.
  loop.firstStart = true;
  std::vector<std::pair<test::Indices, bool>> steps;
  // Two exits: false for an error, exhausted for the normal end. The flag for the last element is
  // already set while element 1 is current, one call before exhausted.
  while (AdvanceListLoop(items, position, record, loops, &schema) && !loop.exhausted)
    steps.emplace_back(position.indices, loop.firstLastElement);
  EXPECT_EQ(steps, (std::vector<std::pair<test::Indices, bool>>{{{0}, false}, {{1}, true}}));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ListLoop, NestedListFollowsTheOuterLoop) {
  AppendItem(u"a", {u"x", u"y"});
  AppendItem(u"b", {u"z"});
  CPatternSchemaLoop outer;
  outer.firstList = &items;
  // The outer loop stands on item b, index 1, and is not moved by the calls for sub.
  outer.firstPosition = test::At({1});
  CPatternSchemaLoop inner;
  inner.firstList = &sub;
  inner.firstStart = true;
  LoopStack loops{&outer, &inner};
  ASSERT_TRUE(AdvanceListLoop(sub, position, record, loops, &schema));
  // Sub elements are counted through all items: x is 0, y is 1 and z is 2. The inner loop
  // therefore starts at 2 and, as z is the only value under b, is on its last element at once.
  EXPECT_EQ(position.indices, (test::Indices{1, 2}));
  EXPECT_TRUE(inner.firstLastElement);
  ASSERT_TRUE(AdvanceListLoop(sub, position, record, loops, &schema));
  EXPECT_TRUE(inner.exhausted);

  // Without the outer loop there is no item to take sub elements from, so the same inner loop now
  // fails.
  LoopStack withoutOuter{&inner};
  inner.firstStart = true;
  EXPECT_FALSE(AdvanceListLoop(sub, position, record, withoutOuter, &schema));
}

} // namespace
} // namespace zop
