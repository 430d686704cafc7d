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
      {{L"", L"", L"data.txt", L"/in/data.txt"}, "\nParsing File data.txt\n( /in/data.txt )\n"},
      {{L"", L"S", L"", L""}, "\nParsing Stream S\n"},
      {{L"Data", L"", L"data.txt", L"/in/data.txt"}, "Data File Parsed Successfully. \n"},
      {{L"Data Stream", L"S", L"", L""}, "Data Stream Parsed Successfully. \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ReportParseProgress(c.target);
    EXPECT_EQ(Output(), c.expected);
  }
}

} // namespace
} // namespace zop
