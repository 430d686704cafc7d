#include "foundation/BuildStamp.h"
#include "foundation/Text16.h"
#include "foundation/VersionCheck.h"
#include "tests/support/Text.h"

#include <cstdio>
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

// Fields out of their range carry over as the C library's UTC conversions carry them.
TEST(BuildStamp, NormalisesAsTheCLibraryDoes) {
  for (const char* stamp : {"(1,2020-13-32,25:61:61)", "(2,2000-02-29,00:00:00)", "(3,2100-02-29,12:00:00)",
                            "(4,1900-03-00,00:00:00)", "(5,1600-00-00,00:00:00)", "(6,1969-12-31,23:59:59)",
                            "(7,1970-01-01,00:00:00)", "(8,9999-12-31,23:59:60)", "(9,0-1-1,0:0:0)",
                            "(10,2020-99999-99999,99999:99999:99999)", "(11,2147483647-12-31,23:59:59)"}) {
    SCOPED_TRACE(stamp);
    int build = 0;
    std::tm time{};
    const bool parsed = ParseBuildStamp(build, time, stamp);

    int pieces[7] = {};
    ASSERT_EQ(std::sscanf(stamp, "(%d,%d-%d-%d,%d:%d:%d)", &pieces[0], &pieces[1], &pieces[2], &pieces[3],
                          &pieces[4], &pieces[5], &pieces[6]),
              7);
    std::tm fields{};
    fields.tm_year = pieces[1] - 1900;
    fields.tm_mon = pieces[2] - 1;
    fields.tm_mday = pieces[3];
    fields.tm_hour = pieces[4];
    fields.tm_min = pieces[5];
    fields.tm_sec = pieces[6];
    std::tm expected{};
    const time_t seconds = timegm(&fields);
    const bool converts = seconds != static_cast<time_t>(-1) && gmtime_r(&seconds, &expected);
    ASSERT_EQ(parsed, converts);
    if (!converts)
      continue;
    EXPECT_EQ(build, pieces[0]);
    EXPECT_EQ(FormatBuildTime(time), FormatBuildTime(expected));
    EXPECT_EQ(time.tm_yday, expected.tm_yday);
  }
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
