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
      {L"{ x::INTEGER }", L"  -42\n", true, {}, {{L"I:x", L"-42"}}},
      {L"{ x::INTEGER }", L"+007\n", true, {}, {{L"I:x", L"+007"}}},
      // A sign must be followed directly by a digit.
      {L"{ x::INTEGER }", L"- 42\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      // The x that ended the number is given back, so it is a remainder.
      {L"{ x::INTEGER }", L"12x", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{L"I:x", L"12"}}},
      {L"{ ::INTEGER }", L"abc\n", false, {msg::ERR_PARSE_TYPE_ELEM_2}, {}},
      {L"{ x::FLOAT }", L"3.\n", true, {}, {{L"I:x", L"3."}}},
      {L"{ x::FLOAT }", L".5\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      {L"{ x::FLOAT }", L"1.2.3\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{L"I:x", L"1.2"}}},
  });
}

TEST_F(DataParseElementary, WordsIdentifiersAndWhiteSpace) {
  ExpectCases({
      // The word runs to white space, so the comma belongs to it.
      {L"{ x::BOOL }", L"TRUE,\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      {L"{ a::STRING b::STRING }", L"abc,def ghi\n", true, {}, {{L"I:a", L"abc,def"}, {L"I:b", L"ghi"}}},
      {L"{ x::IDENTIFIER }", L"___\n", true, {}, {{L"I:x", L"___"}}},
      {L"{ x::IDENTIFIER }", L"_1\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      // The blank that ends the identifier at the very end is still there for w.
      {L"{ a::IDENTIFIER w::WHITESPACES }", L"a ", true, {}, {{L"I:a", L"a"}, {L"I:w", L" "}}},
      // A form feed is no white space of WHITESPACES.
      {L"{ a::IDENTIFIER w::WHITESPACES b::IDENTIFIER }", L"x\fy\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
  });
}

TEST_F(DataParseElementary, StrictLiteralsMatchExactlyAtTheCursor) {
  ExpectCases({
      {LR"({ "a b" })", L"a  b\n", false, {msg::ERR_PARSE_TYPE_LIT_1}, {}},
      {LR"({ n::INTEGER ";" })", L"5 ;\n", false, {msg::ERR_PARSE_TYPE_LIT_1}, {}},
      {LR"({ n::INTEGER ";" })", L"5;\n", true, {}, {{L"I:n", L"5"}}},
      {LR"({ n::INTEGER "x" })", L"5x", true, {}, {{L"I:n", L"5"}}},
      // A doubled quote and an escaped quote both stand for one quote; \$ for $.
      {LR"({ """" })", L"\"\n", true, {}, {}},
      {LR"({ "\""" })", L"\"\n", true, {}, {}},
      {LR"({ "\$" })", L"$\n", true, {}, {}},
      // An unknown escape leaves nothing to match.
      {LR"({ "\q" })", L"q\n", false, {msg::ERR_DECL_TYPE_LIT_3}, {}},
      {LR"({ "\q" })", L"", false, {msg::ERR_DECL_TYPE_LIT_3}, {}},
  });
}

TEST_F(DataParseElementary, WeakLiteralsSkipWhiteSpaceAndLetAnyRunStandForTheirBlanks) {
  ExpectCases({
      {L"{ 'a b' }", L"a \t\n b\n", true, {}, {}},
      {L"{ 'a b' }", L"a b", true, {}, {}}, // the match ends at the last character
      {L"{ 'ab' }", L"a b\n", false, {msg::ERR_PARSE_TYPE_LIT_2}, {}},
      // STRING swallows the semicolon that follows without white space.
      {L"{ s::STRING ';' }", L"abc;", false, {msg::ERR_PARSE_TYPE_LIT_2}, {}},
      {L"{ s::STRING ';' }", L"abc ;\n", true, {}, {{L"I:s", L"abc"}}},
  });
}

} // namespace
} // namespace zop
