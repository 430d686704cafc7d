// Elementary items and literals: what each scanner takes, where it stops, and which
// message a top-level failure raises.
#include "runtime/MessageIds.h"
#include "tests/types/DataParseSupport.h"

namespace zop {
namespace {

using namespace test;

class DataParseElementary : public DataParseFixture {};

TEST_F(DataParseElementary, NumbersKeepTheirTextAndStopAtTheFirstNonDigit) {
  ExpectCases({
      {u"{ x::INTEGER }", u"  -42\n", true, {}, {{u"I:x", u"-42"}}},
      {u"{ x::INTEGER }", u"+007\n", true, {}, {{u"I:x", u"+007"}}},
      // A sign must be followed directly by a digit.
      {u"{ x::INTEGER }", u"- 42\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      // The x that ended the number is given back, so it is a remainder.
      {u"{ x::INTEGER }", u"12x", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{u"I:x", u"12"}}},
      {u"{ ::INTEGER }", u"abc\n", false, {msg::ERR_PARSE_TYPE_ELEM_2}, {}},
      {u"{ x::FLOAT }", u"3.\n", true, {}, {{u"I:x", u"3."}}},
      {u"{ x::FLOAT }", u".5\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      {u"{ x::FLOAT }", u"1.2.3\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{u"I:x", u"1.2"}}},
  });
}

TEST_F(DataParseElementary, WordsIdentifiersAndWhiteSpace) {
  ExpectCases({
      // The word runs to white space, so the comma belongs to it.
      {u"{ x::BOOL }", u"TRUE,\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      {u"{ a::STRING b::STRING }", u"abc,def ghi\n", true, {}, {{u"I:a", u"abc,def"}, {u"I:b", u"ghi"}}},
      {u"{ x::IDENTIFIER }", u"___\n", true, {}, {{u"I:x", u"___"}}},
      {u"{ x::IDENTIFIER }", u"_1\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      // The blank that ends the identifier at the very end is still there for w.
      {u"{ a::IDENTIFIER w::WHITESPACES }", u"a ", true, {}, {{u"I:a", u"a"}, {u"I:w", u" "}}},
      // A form feed is no white space of WHITESPACES.
      {u"{ a::IDENTIFIER w::WHITESPACES b::IDENTIFIER }", u"x\fy\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
  });
}

TEST_F(DataParseElementary, StrictLiteralsMatchExactlyAtTheCursor) {
  ExpectCases({
      {uR"({ "a b" })", u"a  b\n", false, {msg::ERR_PARSE_TYPE_LIT_1}, {}},
      {uR"({ n::INTEGER ";" })", u"5 ;\n", false, {msg::ERR_PARSE_TYPE_LIT_1}, {}},
      {uR"({ n::INTEGER ";" })", u"5;\n", true, {}, {{u"I:n", u"5"}}},
      {uR"({ n::INTEGER "x" })", u"5x", true, {}, {{u"I:n", u"5"}}},
      // A doubled quote and an escaped quote both stand for one quote; \$ for $.
      {uR"({ """" })", u"\"\n", true, {}, {}},
      {uR"({ "\""" })", u"\"\n", true, {}, {}},
      {uR"({ "\$" })", u"$\n", true, {}, {}},
      // An unknown escape leaves nothing to match.
      {uR"({ "\q" })", u"q\n", false, {msg::ERR_DECL_TYPE_LIT_3}, {}},
      {uR"({ "\q" })", u"", false, {msg::ERR_DECL_TYPE_LIT_3}, {}},
  });
}

TEST_F(DataParseElementary, WeakLiteralsSkipWhiteSpaceAndLetAnyRunStandForTheirBlanks) {
  ExpectCases({
      {u"{ 'a b' }", u"a \t\n b\n", true, {}, {}},
      {u"{ 'a b' }", u"a b", true, {}, {}}, // the match ends at the last character
      {u"{ 'ab' }", u"a b\n", false, {msg::ERR_PARSE_TYPE_LIT_2}, {}},
      // STRING swallows the semicolon that follows without white space.
      {u"{ s::STRING ';' }", u"abc;", false, {msg::ERR_PARSE_TYPE_LIT_2}, {}},
      {u"{ s::STRING ';' }", u"abc ;\n", true, {}, {{u"I:s", u"abc"}}},
  });
}

} // namespace
} // namespace zop
