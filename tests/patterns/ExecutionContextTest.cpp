#include "patterns/ExecutionContext.h"
#include "patterns/Executor.h"
#include "patterns/RunningBody.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

class ScratchTexts : public ::testing::Test {
protected:
  CRunningBody body;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string output;
  ExecutionContext run{body, &output, loops, calls, generation, executor};
};

// A scratch text keeps its room for the next command unless it grew past 64 Ki units;
// a large one is given back, not only emptied.
TEST_F(ScratchTexts, KeepTheRoomOfSmallTextsOnly) {
  struct Case {
    const char* name;
    std::size_t units;
    bool kept;
  };
  const Case cases[] = {
      {"a line", 200, true},
      {"at the limit", std::size_t{1} << 16, true},
      {"a whole file", std::size_t{1} << 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    { ScratchText text(run); text->assign(c.units, u'x'); }
    ScratchText again(run);
    EXPECT_TRUE(again->empty());
    if (c.kept)
      EXPECT_GE(again->capacity(), c.units);
    else
      EXPECT_LT(again->capacity(), std::size_t{1} << 16);
  }
}

TEST_F(ScratchTexts, NestedOnesAreApart) {
  ScratchText outer(run);
  outer->assign(u"outer");
  {
    ScratchText inner(run);
    EXPECT_TRUE(inner->empty());
    inner->assign(u"inner");
    EXPECT_NE(&*inner, &*outer);
  }
  EXPECT_EQ(*outer, u"outer");
  EXPECT_EQ(run.scratchInUse, 1u);
}

} // namespace
} // namespace zop
