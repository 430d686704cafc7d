#include "foundation/BuildStamp.h"
#include "foundation/Text16.h"
#include "foundation/VersionCheck.h"
#include "tests/support/Text.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(BuildStamp, SameTimeInEveryZone) {
  const char* saved = std::getenv("TZ");
  std::string previous = saved ? saved : "";
  for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Asia/Kolkata"}) {
    SCOPED_TRACE(zone);
    ::setenv("TZ", zone, 1);
    ::tzset();
    int build = 0;
    std::tm time{};
    ASSERT_TRUE(ParseBuildStamp(build, time, kBuildStamp));
    EXPECT_EQ(build, 3872);
    EXPECT_EQ(FormatBuildTime(time), u"Tue May 05 16:30:00 2020");
    EXPECT_EQ(time.tm_yday, 125);
  }
  if (saved)
    ::setenv("TZ", previous.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(BuildStamp, IncompleteStampGivesZeros) {
  for (const char* stamp : {"(3872,2020-05-05)", "", "(1,2,3,4,5,6,7,8)"}) {
    SCOPED_TRACE(stamp);
    int build = 99;
    std::tm time{};
    time.tm_year = 5;
    time.tm_mday = 9;
    EXPECT_FALSE(ParseBuildStamp(build, time, stamp));
    EXPECT_EQ(build, 0);
    EXPECT_EQ(time.tm_year, 0);
    EXPECT_EQ(time.tm_mday, 0);
  }
}

TEST(Versions, CheckVersion) {
  for (const char16_t* version : {u"1.0.0", u"0.0.0", u"01.00.000"})
    EXPECT_TRUE(CheckVersion(version)) << std::u16string(version).size();
  for (const char16_t* version : {u"0.9.0", u"1.0", u"1.0.0.0", u"2.0.0", u"1.0.a", u""})
    EXPECT_FALSE(CheckVersion(version)) << std::string(version, version + TextLength(version));
  EXPECT_FALSE(CompareVersions(u"1.5.0", u"2.0.0"));
  EXPECT_TRUE(CompareVersions(u"2.0.0", u"2.0.0"));
}

TEST(Versions, ParseVersionNumbers) {
  std::vector<int> numbers;
  EXPECT_TRUE(ParseVersionNumbers(numbers, u"1..2"));
  EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
  EXPECT_FALSE(ParseVersionNumbers(numbers, u"1.x.2"));
  EXPECT_EQ(numbers, (std::vector<int>{1}));
  EXPECT_TRUE(ParseVersionNumbers(numbers, u"99999999999999999999.1"));
  EXPECT_EQ(numbers, (std::vector<int>{2147483647, 1}));
}

} // namespace
} // namespace zop
