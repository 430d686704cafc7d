// The run-fact built-ins: the duration's text, the mark each DURATION call moves, and
// which operands the clipboard takes.
#include "patterns/CommandKind.h"
#include "patterns/RunFactBuiltins.h"
#include "runtime/MessageIds.h"
#include "runtime/RunState.h"
#include "tests/patterns/BuiltinCallFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "variables/CategoryVariables.h"
#include "variables/ElementaryVariables.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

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
  generation.durationMark = std::time(nullptr) + 3600;
  ASSERT_TRUE(Run(CommandKind::cmd_generation_duration, {}));
  EXPECT_EQ(result.text, u"00:00:00");
  EXPECT_LE(generation.durationMark, std::time(nullptr));

  EXPECT_FALSE(Run(CommandKind::cmd_generation_duration, {test::Number(u"1")}));
  EXPECT_EQ(LastId(), msg::ERR_DECL_SCRIPT_MACRO_2);
}

// The values come from the run's own command line: the program, the main script, the
// arguments behind it, and nothing beyond.
TEST_F(RunFactBuiltins, ArgumentValuesComeFromTheRunsCommandLine) {
  generation.programPath = u"/bin/zopGen";
  generation.mainScriptArgument = u"/p/m.zop";
  ArgumentRecord first;
  first.text = u"who=World";
  generation.arguments = {first};
  const struct {
    const char16_t* n;
    const char16_t* text;
  } cases[] = {{u"0", u"/bin/zopGen"}, {u"1", u"/p/m.zop"}, {u"2", u"who=World"}, {u"3", u""}, {u"-1", u""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(CommandKind::cmd_generation_zop_argument_value, {test::Number(c.n)})) << Output();
    EXPECT_EQ(result.text, c.text) << test::Utf8(c.n);
  }
}

// The clipboard forced onto a file for one test, the variable restored after it.
class ClipboardFileGuard {
public:
  explicit ClipboardFileGuard(const std::string& path) {
    if (const char* value = std::getenv(kName))
      previous_ = value;
    ::setenv(kName, path.c_str(), 1);
  }
  ~ClipboardFileGuard() {
    if (previous_)
      ::setenv(kName, previous_->c_str(), 1);
    else
      ::unsetenv(kName);
  }
  ClipboardFileGuard(const ClipboardFileGuard&) = delete;
  ClipboardFileGuard& operator=(const ClipboardFileGuard&) = delete;

private:
  static constexpr const char* kName = "ZOP_CLIPBOARD_FILE";
  std::optional<std::string> previous_;
};

// SET_TEXT takes the stream-valued variables and string constants only; GET_TEXT gives
// back what it set.
TEST_F(RunFactBuiltins, ClipboardTakesStreamValuesOnly) {
  test::TempDir dir;
  ClipboardFileGuard file(dir / "clip.txt");
  const PatternOperand accepted[] = {
      test::Bound(Declare<CVariableZOPStream>(u"s", u"stream")),
      test::Bound(Declare<CVariableZOPCategoryDistance>(u"g", u"  ")),
      test::Bound(Declare<CVariableZOPCategoryStream>(u"c", u"category")),
      test::Text(u"constant"),
  };
  for (const PatternOperand& operand : accepted) {
    ASSERT_TRUE(Run(CommandKind::cmd_clipboard_set_text, {operand})) << test::Utf8(operand.text);
    ASSERT_TRUE(Run(CommandKind::cmd_clipboard_get_text, {}));
    EXPECT_EQ(result.text, operand.variable ? operand.variable->GetValue() : operand.text);
  }
  const PatternOperand refused[] = {
      test::Bound(Declare<CVariableZOPString>(u"t", u"string")),
      test::Bound(Declare<CVariableZOPInteger>(u"n", u"1")),
      test::Bound(Declare<CVariableZOPIdentifier>(u"i", u"name")),
      test::Number(u"7"),
  };
  for (const PatternOperand& operand : refused) {
    const int errors = Errors();
    EXPECT_FALSE(Run(CommandKind::cmd_clipboard_set_text, {operand})) << test::Utf8(operand.text);
    EXPECT_EQ(LastId(), msg::ERR_DECL_SCRIPT_MACRO_3);
    EXPECT_EQ(Errors(), errors + 1);
  }
  EXPECT_EQ(test::ReadBytes(dir / "clip.txt"), "constant");
}

} // namespace
} // namespace zop
