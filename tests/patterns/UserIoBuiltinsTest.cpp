// How an answer line's bytes become the answer.
#include "patterns/UserIoBuiltins.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>

namespace zop {
namespace {

TEST(DecodeAnswerLine, Table) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"Bob\r", u"Bob"},
      {"h\xC3\xA9llo\x01", u"h\u00E9llo"},
      {"a\tb\x1B[31mc", u"ab[31mc"},               // no escape sequence gets through
      {std::string("a\0b", 3), u"ab"},
      {"x\x7F" "y\xC2\x85z\xC2\x9F!\xC2\xA0", u"xyz!\u00A0"}, // DEL and C1 go, NBSP stays
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF" "b", u"a\xDCFF" "b"},             // a stray byte is kept as its stand-in
      {"", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeAnswerLine(c.bytes), c.expected) << c.bytes;
}

} // namespace
} // namespace zop
