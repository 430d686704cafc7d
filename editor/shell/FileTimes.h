// A file's times as zopEdit shows them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace zop {

// A point in time as 100-nanosecond ticks since 1601-01-01 00:00:00 UTC; 0 is "no time".
struct FileTime {
  std::uint64_t ticks = 0;
};

// The text of the zero time, which GetFileTimes leaves where it reads nothing.
inline constexpr char16_t kZeroFileTimeText[] = u"1601-01-01  00:00:00:0";

FileTime FileTimeFromTimespec(const std::timespec& time);

struct FileTimeEntry {
  FileTime time;
  std::u16string text = kZeroFileTimeText;
};

// creation (birth, else the last status change), last access, last write.
struct FILETIMEINFO {
  FileTimeEntry creation;
  FileTimeEntry lastAccess;
  FileTimeEntry lastWrite;
};

// Fills info from the file's status; false, the entries at the zero time, when there is
// none.
bool GetFileTimes(FILETIMEINFO& info, const std::u16string& path);

// Local time of the current time zone: "YYYY-MM-DD  hh:mm:ss:m" with the milliseconds
// unpadded, "2014-03-05  09:04:07:12". The zero time, or one the zone cannot convert,
// gives kZeroFileTimeText.
std::u16string FileTimeToLocalText(FileTime time);

} // namespace zop
