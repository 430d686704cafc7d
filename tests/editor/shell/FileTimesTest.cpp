#include "editor/shell/FileTimes.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <time.h>

namespace zop {
namespace {

// Runs the test in one time zone and puts the process's zone back after it.
class TimeZone {
public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ"))
      old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

private:
  std::optional<std::string> old_;
};

// 2014-03-05 09:04:07 UTC.
constexpr std::time_t kSample = 1394010247;

TEST(FileTimeToLocalText, WritesLocalTimeWithUnpaddedMilliseconds) {
  TimeZone zone("UTC");
  struct Case {
    long nanoseconds;
    std::u16string expected;
  } cases[] = {
      {12'000'000, u"2014-03-05  09:04:07:12"},
      {0, u"2014-03-05  09:04:07:0"},
      {999'999'999, u"2014-03-05  09:04:07:999"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileTimeToLocalText(FileTimeFromTimespec({kSample, c.nanoseconds})), c.expected);
  EXPECT_EQ(FileTimeToLocalText(FileTime{}), u"1601-01-01  00:00:00:0");
}

TEST(FileTimeToLocalText, FollowsTheTimeZone) {
  TimeZone zone("America/New_York");
  EXPECT_EQ(FileTimeToLocalText(FileTimeFromTimespec({kSample, 12'000'000})), u"2014-03-05  04:04:07:12");
}

TEST(GetFileTimes, ReadsTheTimesOfAFileAndLeavesZeroForNone) {
  TimeZone zone("UTC");
  test::TempDir dir;
  std::ofstream(dir / "f.txt") << "x";
  const timespec times[2] = {{kSample, 0}, {kSample + 60, 5'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "f.txt").c_str(), times, 0), 0);

  FILETIMEINFO info;
  ASSERT_TRUE(GetFileTimes(info, dir.utf16("f.txt")));
  EXPECT_EQ(info.lastAccess.text, u"2014-03-05  09:04:07:0");
  EXPECT_EQ(info.lastWrite.text, u"2014-03-05  09:05:07:5");
  EXPECT_NE(info.creation.time.ticks, 0u);

  EXPECT_FALSE(GetFileTimes(info, dir.utf16("missing")));
  EXPECT_EQ(info.lastWrite.time.ticks, 0u);
  EXPECT_EQ(info.lastWrite.text, u"1601-01-01  00:00:00:0");
}

} // namespace
} // namespace zop
