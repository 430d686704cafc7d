// The entry of a data parse: what is left after the root item, which failures speak and
// which stay silent, the progress lines, the trace in the run log and the text of a
// message.
#include "foundation/Text16.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "tests/types/DataParseSupport.h"

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zop {
namespace {

using namespace test;

// Runs whole data parses on short inputs and checks their result, console text, message symbols
// and run log. A test declares a type first and then parses input against it; each parse leaves
// its console text in output and the symbols found there in symbols, which the checks read
// afterwards. ParseEmptyInstance fills the same two members but builds its schema by hand, since
// no declared type would give an instance without entries. Snapshot flattens the instance held in
// data, so that two parses of the same input can be compared as plain maps.
class DataParseEntry : public DataParseFixture {
protected:
  // An instance without entries: nothing can match, and nothing explains why.
  bool ParseEmptyInstance() {
    data = std::make_unique<CTypeSchema>();
    data->SetDataSource(u"", dataPath(), u"data.txt");
    EXPECT_TRUE(data->CreateInstance(u"I"));
    // Guards the premise: with an entry present, the parse below could fail with a message of its
    // own and the tests would prove nothing.
    EXPECT_TRUE(data->GetInstanceEntries().empty());
    data->GetInput().SetText(u"abc\n", 0);
    const bool ok = data->ParseCreateInstanceFromType(caller, u"data.txt", u"T", u"I");
    // Taken only after the parse, and symbols is derived from this same text, so the two members
    // describe one run.
    output = Output();
    symbols = MessageSymbols(output);
    return ok;
  }

  // Every value of the instance and every list element, by name.
  std::map<std::u16string, std::u16string> Snapshot() const {
    // Holds copies of the texts, so a snapshot stays valid when a later parse replaces the
    // instance.
    std::map<std::u16string, std::u16string> values;
    for (const auto& [name, variable] : data->GetElementNameIndex()) {
      values[name] = variable->GetValue();
      if (CVariableZOPCategoryList* list = AsCategoryList(variable))
        for (const auto& [key, record] : list->GetElements()) {
          // The key joins the list name, each index of the element key and the member index. In
          // the rows and cells case below, the 3 has element key {1, 2}, so its name starts with
          // I:d:rows:cells/1/2: and cells of different rows cannot collide.
          std::u16string at = name;
          for (std::int32_t i : key.indices)
            at += u"/" + ToText(i);
          for (const auto& [index, member] : record)
            values[at + u":" + ToText(index)] = member.text;
        }
    }
    return values;
  }
};

TEST_F(DataParseEntry, OnlyWhiteSpaceMayFollowTheRoot) {
  // A failed parse still keeps what matched: x is 5 although y is left over. In the LIST case the
  // tab and line end begin no fourth element, so they remain as permitted white space.
  ExpectCases({
      {u"{ x::INTEGER }", u"5 \t\n\n \t\n", true, {}, {{u"I:x", u"5"}}},
      {u"{ x::INTEGER }", u"5 y", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{u"I:x", u"5"}}},
      {u"{ x::INTEGER }", u"5 yz\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{u"I:x", u"5"}}},
      {u"{ l::LIST{ n::INTEGER ',' } }", u"1,2,3,\t\n", true, {}, {}},
  });
}

TEST_F(DataParseEntry, FailureWithoutAMessageOfItsOwnIsReportedOnce) {
  EXPECT_FALSE(ParseEmptyInstance());
  EXPECT_EQ(symbols, Symbols({msg::ERR_EXEC_ENVIRON_FATAL_1})) << output;
  EXPECT_EQ(CountOf(output, "Fatal error: ParseCreateInstanceFromType()\n"), 1u) << output;
}

// Whether to explain a failure depends on this parse's messages, not on the run's.
TEST_F(DataParseEntry, EarlierWarningDoesNotSilenceTheFailure) {
  ASSERT_TRUE(Declare(u"{ x::INTEGER }\n::U = ::SEQUENCE{ y::INTEGER }"));
  ASSERT_EQ(MessageSymbols(output), Symbols({msg::WARN_DECL_TYPE_ELSE_4})) << output;
  // The count is still 1 when the next parse starts. Code that asked whether the run had any
  // message yet would stay silent there.
  ASSERT_EQ(TheMessageState().WarningCount, 1);
  EXPECT_FALSE(ParseEmptyInstance());
  EXPECT_EQ(symbols, Symbols({msg::ERR_EXEC_ENVIRON_FATAL_1})) << output;
}

TEST_F(DataParseEntry, OwnMessageIsNotFollowedByAFatalOne) {
  // The symbols must match the list exactly, so an additional fatal message would fail this case.
  ExpectCases({{u"{ x::INTEGER }", u"abc\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}}});
}

// Inside a category that tries alternatives a failing item only rejects one of them.
TEST_F(DataParseEntry, FailuresInsideFallibleCategoriesAreSilent) {
  // Each rejected item must also give its input back. PERMUTATION lets w take abc before x takes
  // 5, and after the failed NESTED the STRING reads (abc) again from its parenthesis.
  ExpectCases({
      {u"{ o::OPTION{ x::INTEGER } w::IDENTIFIER }", u"abc\n", true, {}, {{u"I:w", u"abc"}}},
      {u"{ c::CHOICE{ x::INTEGER w::IDENTIFIER } }", u"abc\n", true, {}, {{u"I:c", u"abc"}}},
      {u"{ l::LIST{ x::INTEGER } w::IDENTIFIER }", u"1 2 abc\n", true, {}, {{u"I:w", u"abc"}}},
      {u"{ p::PERMUTATION{ x::INTEGER w::IDENTIFIER } }", u"abc 5\n", true, {}, {{u"I:p:x", u"5"}}},
      {u"{ d::DISTANCE{ x::INTEGER } }", u"abc 5\n", true, {}, {{u"I:d", u"abc "}, {u"I:d:x", u"5"}}},
      {u"{ s::STREAM{ x::INTEGER } }", u"abc 5\n", true, {}, {{u"I:s", u"abc"}}},
      // One category further in.
      {u"{ o::OPTION{ q::SEQUENCE{ x::INTEGER } } w::IDENTIFIER }", u"abc\n", true, {}, {{u"I:w", u"abc"}}},
      {u"{ o::OPTION{ q::LINE{ x::INTEGER } } w::IDENTIFIER }", u"abc\n", true, {}, {{u"I:w", u"abc"}}},
      {u"{ o::OPTION{ q::NESTED{ '(' x::INTEGER ')' } } w::STRING r::STRING }", u"(abc) z\n", true, {},
       {{u"I:w", u"(abc)"}, {u"I:r", u"z"}}},
      {u"{ c::CHOICE{ q::SEQUENCE{ x::INTEGER } w::IDENTIFIER } }", u"abc\n", true, {}, {{u"I:c", u"abc"}}},
      {u"{ l::LIST{ q::SEQUENCE{ x::INTEGER } } w::IDENTIFIER }", u"1 2 abc\n", true, {}, {{u"I:w", u"abc"}}},
      {u"{ p::PERMUTATION{ q::SEQUENCE{ x::INTEGER } w::IDENTIFIER } }", u"abc 5\n", true, {},
       {{u"I:p:q:x", u"5"}}},
      {u"{ d::DISTANCE{ q::SEQUENCE{ x::INTEGER } } }", u"abc 5\n", true, {}, {{u"I:d", u"abc "}}},
      {u"{ s::STREAM{ q::SEQUENCE{ x::INTEGER } } }", u"abc 5\n", true, {}, {{u"I:s", u"abc"}}},
  });
}

TEST_F(DataParseEntry, FailuresOutsideFallibleCategoriesSpeak) {
  // SEQUENCE and LINE pass on the message of their item alone, while NESTED adds a second one for
  // its content, in that order.
  ExpectCases({
      {u"{ x::INTEGER }", u"abc\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      {u"{ q::SEQUENCE{ x::INTEGER } }", u"abc\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
      {u"{ p::NESTED{ '(' x::INTEGER ')' } }", u"(abc)\n", false, {msg::ERR_PARSE_TYPE_ELEM_1, msg::ERR_DECL_TYPE_CAT_1}, {}},
      {u"{ l::LINE{ x::INTEGER } }", u"abc\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
  });
}

TEST_F(DataParseEntry, SuccessPrintsProgressAndTheNewVariable) {
  ASSERT_TRUE(Declare(u"{ x::INTEGER }"));
  ASSERT_TRUE(Parse(u"5\n")) << output;
  const std::string lines[] = {"Parsing File data.txt\n", "( " + dir.path() + "/data.txt )\n",
                               "Data File Parsed Successfully. \n", "Create Variable I::T From data.txt\n"};
  // Moves past each line found, so the lines must come in this order, though other text may stand
  // between them. A missing line leaves it unchanged and the later ones are still checked.
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = output.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in\n" << output;
    if (found != std::string::npos)
      at = found + line.size();
  }
}

TEST_F(DataParseEntry, TraceHasOneEnterAndOneLeaveLinePerItem) {
  ASSERT_TRUE(Declare(u"{ a::INTEGER ',' b::INTEGER }"));
  ASSERT_TRUE(OpenLogFile(dir.utf16("run.log")));
  const bool ok = Parse(u"1,2\n");
  // Closed before the result is asserted, so a failed parse does not leave the log open, and
  // before the file is read back.
  CloseLogFile();
  ASSERT_TRUE(ok) << output;

  // indentation, cursor, ", [ first ] " or ", [ first, last ] ", kind and the rest
  const std::regex trace(R"(^ *\d+, \[ (\d+)(, \d+)? \] .*)");
  // Counts are keyed by first index. The root spans entries 0 to 4, its group end included, but
  // counts under 0; a, the comma and b are 1, 2 and 3.
  std::map<int, int> enters;
  std::map<int, int> leaves;
  std::istringstream log(ReadBytes(dir / "run.log"));
  for (std::string line; std::getline(log, line);) {
    // getline cuts only at the line feed, and a dot in the pattern does not match a carriage
    // return, so a line ending in one would be skipped.
    if (line.ends_with('\r'))
      line.pop_back();
    std::smatch m;
    if (!std::regex_match(line, m, trace))
      continue;
    const bool leaving = line.find("( return ") != std::string::npos;
    ++(leaving ? leaves : enters)[std::stoi(m[1])];
  }
  // Comparing whole maps also catches an item that is entered twice or left without a matching
  // enter.
  const std::map<int, int> once = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
  EXPECT_EQ(enters, once) << ReadBytes(dir / "run.log");
  EXPECT_EQ(leaves, once) << ReadBytes(dir / "run.log");
}

// The trace only writes: the same parses with and without the log give the same results.
TEST_F(DataParseEntry, RunLogDoesNotChangeResults) {
  // Expected values stay empty because the snapshots are compared instead. In the last case CHOICE
  // settles for the INTEGER 3, so .5 is left over and the parse fails; even then both runs must
  // store the same.
  const ParseCase cases[] = {
      {u"{ c::CHOICE{ 'yes' 'no' } n::INTEGER }", u"no 5\n", true, {}, {}},
      {u"{ d::DISTANCE{ rows::LIST{ '[' cells::LIST{ c::INTEGER ',' } ']' } } }", u"x[1,2,][3,]\n", true, {}, {}},
      {u"::Expr = ::CHOICE{ num::INTEGER group::SEQUENCE{ '(' inner::Expr ')' } }", u"((7))\n", true, {}, {}},
      {u"{ p::PERMUTATION{ n::INTEGER ';' s::STREAM{ '.' } } }", u"a b. ; 5\n", true, {}, {}},
      {u"{ l::LIST{ o::OPTION{ '#' n::INTEGER } w::IDENTIFIER } }", u"#1 a b #2 c\n", true, {}, {}},
      // Elements of choices, lines and nested groups; the last element fails half-way.
      {u"{ l::LIST{ k::IDENTIFIER '=' c::CHOICE{ i::INTEGER w::IDENTIFIER } ';' } r::STREAM{} }",
       u"a=1; b=x; c=!;\n", true, {}, {}},
      {u"{ l::LIST{ ::LINE{ a::IDENTIFIER b::INTEGER } } r::STREAM{} }", u"x 1\ny 2\nz w\n", true, {}, {}},
      {u"{ l::LIST{ g::NESTED{ '(' s::STRING ')' } ';' } }", u"(a (b)); (c);\n", true, {}, {}},
      {u"{ c::CHOICE{ i::INTEGER f::FLOAT } }", u"3.5\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    ASSERT_TRUE(Declare(c.type)) << output;
    EXPECT_EQ(Parse(c.input), c.ok) << output;
    EXPECT_EQ(symbols, Symbols(c.ids)) << output;
    const auto quiet = Snapshot();

    ASSERT_TRUE(OpenLogFile(dir.utf16("run.log")));
    const bool logged = Parse(c.input);
    CloseLogFile();
    EXPECT_EQ(logged, c.ok) << output;
    EXPECT_EQ(symbols, Symbols(c.ids)) << output;
    EXPECT_EQ(Snapshot(), quiet);
    // Shows that the second run was really traced; otherwise two unlogged parses would be
    // compared. It holds for the failing case too, where single items still succeed.
    EXPECT_NE(ReadBytes(dir / "run.log").find("( return TRUE )"), std::string::npos);
  }
}

// A data message points at the item in its TYPE file and at the input, each with the
// line and a mark under the column.
TEST_F(DataParseEntry, MessageNamesTypeAndInputPositions) {
  ASSERT_TRUE(Declare(u"{ x::INTEGER }"));
  EXPECT_FALSE(Parse(u"\n  abc\n"));
  EXPECT_EQ(output, "\n"
                    "Parsing File data.txt\n"
                    "( " + dir.path() + "/data.txt )\n"
                    "\n"
                    "ERROR: ERR_PARSE_TYPE_ELEM_1\n"
                    "Element I:x of elementary type ::INTEGER not found\n"
                    "\n"
                    "  abc\n"
                    "   ^\n"
                    "At line 2 near position 4 of Data data.txt\n"
                    "\n"
                    "::T = ::SEQUENCE{ x::INTEGER }\n" +
                        std::string(21, ' ') +
                        "^\n"
                        "Declared at line 3 near position 22 of type t\n"
                        "\n");
}

} // namespace
} // namespace zop
