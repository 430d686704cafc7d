/*
 * Compares what ReportParseProgress prints for a file and for a stream with exact strings: an
 * empty first field in the target gives the announcement, a filled one the success line.
 */
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/ParseProgress.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

class ParseProgress : public test::MessageFixture {};

TEST_F(ParseProgress, FileAndStreamBeforeAndAfter) {
  struct Case {
    ParseTarget target;
    const char* expected;
  } cases[] = {
      {{u"", u"", u"data.txt", u"/in/data.txt"}, "\nParsing File data.txt\n( /in/data.txt )\n"},
      {{u"", u"S", u"", u""}, "\nParsing Stream S\n"},
      {{u"Data", u"", u"data.txt", u"/in/data.txt"}, "Data File Parsed Successfully. \n"},
      {{u"Data Stream", u"S", u"", u""}, "Data Stream Parsed Successfully. \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ReportParseProgress(c.target);
    // The match is exact, so Output() must hold this row's text alone.
    EXPECT_EQ(Output(), c.expected);
  }
}

} // namespace
} // namespace zop
