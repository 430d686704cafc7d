#include "editor/shell/FileTimes.h"

#include "platform/FileSystem.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace zop {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDifference = 11'644'473'600;

FileTime FromStatx(const struct statx_timestamp& time) {
  return FileTimeFromTimespec(std::timespec{static_cast<std::time_t>(time.tv_sec),
                                            static_cast<long>(time.tv_nsec)});
}

void Store(FileTimeEntry& entry, FileTime time) {
  entry.time = time;
  entry.text = FileTimeToLocalText(time);
}

} // namespace

FileTime FileTimeFromTimespec(const std::timespec& time) {
  const std::int64_t seconds = static_cast<std::int64_t>(time.tv_sec) + kEpochDifference;
  if (seconds < 0)
    return {};
  return FileTime{static_cast<std::uint64_t>(seconds) * kTicksPerSecond +
                  static_cast<std::uint64_t>(time.tv_nsec / 100)};
}

bool GetFileTimes(FILETIMEINFO& info, const std::u16string& path) {
  info = FILETIMEINFO{};
  struct statx facts {};
  if (::statx(AT_FDCWD, ToNativePath(path).c_str(), 0,
              STATX_BTIME | STATX_CTIME | STATX_ATIME | STATX_MTIME, &facts) != 0)
    return false;
  const bool hasBirth = (facts.stx_mask & STATX_BTIME) != 0;
  Store(info.creation, FromStatx(hasBirth ? facts.stx_btime : facts.stx_ctime));
  Store(info.lastAccess, FromStatx(facts.stx_atime));
  Store(info.lastWrite, FromStatx(facts.stx_mtime));
  return true;
}

std::u16string FileTimeToLocalText(FileTime time) {
  if (time.ticks == 0)
    return kZeroFileTimeText;
  const std::int64_t seconds = static_cast<std::int64_t>(time.ticks / kTicksPerSecond) - kEpochDifference;
  const int milliseconds = static_cast<int>(time.ticks % kTicksPerSecond / 10'000);
  const std::time_t clock = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!::localtime_r(&clock, &local))
    return kZeroFileTimeText;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d  %02d:%02d:%02d:%d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                milliseconds);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace zop
