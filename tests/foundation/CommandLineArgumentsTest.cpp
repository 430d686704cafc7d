#include "foundation/CommandLineArguments.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(SplitWindowsArguments, Table) {
  using Arguments = std::vector<std::u16string>;
  struct Case {
    std::u16string text;
    Arguments expected;
  } cases[] = {
      {u"a  b", {u"a", u"b"}},
      {u"\"a b\" c", {u"a b", u"c"}},
      {u"a\\\"b", {u"a\"b"}},
      {u"\"a\\\\\" b", {u"a\\", u"b"}},
      {u"a\\\\b", {u"a\\\\b"}},
      {u"\"x\"\"y\"", {u"x\"y"}},
      {u"a; touch X", {u"a;", u"touch", u"X"}}, // no shell reads the text
      {u"", {}},
      {u" \t ", {}},
      {u"\"\"", {u""}},
      {u"\"\" x", {u"", u"x"}},
      {u"\ta\t", {u"a"}},
      {u"a\\\\\\\"b", {u"a\\\"b"}},           // three backslashes: one, then a literal quote
      {u"\"a\\\\\\\\\"b", {u"a\\\\b"}},        // four: two, and the quote ends quoting
      {u"a\"b c\"d", {u"ab cd"}},              // quoting inside an argument
      {u"\"unended quote", {u"unended quote"}},
      {u"-c \"exit 3\"", {u"-c", u"exit 3"}},
      {u"\x00e9 \x4E2D", {u"\x00e9", u"\x4E2D"}},
      {u"a\\", {u"a\\"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitWindowsArguments(c.text), c.expected) << test::Utf8(c.text);
}

// Quoted values come back whole from the split, whatever quotes, backslashes and blanks
// they hold; a plain value is only enclosed.
TEST(QuoteWindowsArgument, TheSplitGivesTheValueBack) {
  struct Case {
    std::u16string value;
    std::u16string quoted;
  } cases[] = {
      {u"/p/out", u"\"/p/out\""},
      {u"", u"\"\""},
      {u"a b\tc", u"\"a b\tc\""},
      {u"C:\\d\\e", u"\"C:\\d\\e\""},
      {u"C:\\d\\", u"\"C:\\d\\\\\""},
      {u"Tom & Jerry \"1\"", u"\"Tom & Jerry \\\"1\\\"\""},
      {u"a\\\"b", u"\"a\\\\\\\"b\""},
      {u"\\\\", u"\"\\\\\\\\\""},
      {u"\"\"", u"\"\\\"\\\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteWindowsArgument(c.value), c.quoted) << test::Utf8(c.value);
    EXPECT_EQ(SplitWindowsArguments(u"x " + QuoteWindowsArgument(c.value) + u" y"),
              (std::vector<std::u16string>{u"x", c.value, u"y"}))
        << test::Utf8(c.value);
  }
}

} // namespace
} // namespace zop
