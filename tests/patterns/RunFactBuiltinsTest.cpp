// The run-fact built-ins: the duration's text, and the mark each DURATION call moves.
#include "patterns/CommandKind.h"
#include "patterns/RunFactBuiltins.h"
#include "runtime/MessageIds.h"
#include "runtime/RunState.h"
#include "tests/patterns/BuiltinCallFixture.h"
#include "tests/support/Text.h"

#include <ctime>
#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(FormatDuration, Table) {
  struct Case {
    std::int64_t seconds;
    std::u16string expected;
  } cases[] = {
      {0, u"00:00:00"},          {59, u"00:00:59"},         {3725, u"01:02:05"},
      {86399, u"23:59:59"},      {360000, u"100:00:00"},    {3600000, u"1000:00:00"},
      {3600000 * 1000LL + 61, u"1000000:01:01"},            {-5, u"00:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDuration(c.seconds), c.expected) << c.seconds;
}

class RunFactBuiltins : public test::BuiltinCallFixture {};

// A clock set back since the last call counts as no time; the call still takes the mark.
TEST_F(RunFactBuiltins, DurationTakesTheMarkAndNeverGoesNegative) {
  TheRunState().DurationMark = std::time(nullptr) + 3600;
  ASSERT_TRUE(Run(CommandKind::cmd_generation_duration, {}));
  EXPECT_EQ(result.text, u"00:00:00");
  EXPECT_LE(TheRunState().DurationMark, std::time(nullptr));

  EXPECT_FALSE(Run(CommandKind::cmd_generation_duration, {test::Number(u"1")}));
  EXPECT_EQ(LastId(), msg::ERR_DECL_SCRIPT_MACRO_2);
}

} // namespace
} // namespace zop
