#include "foundation/BuildStamp.h"

#include "foundation/Text16.h"

#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

namespace zop {
namespace {

// Leading decimal digits as a number, 0 when there are none; saturates instead of overflowing.
int LeadingNumber(std::string_view piece) {
  long long value = 0;
  for (char c : piece) {
    if (c < '0' || c > '9')
      break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX)
      return INT_MAX;
  }
  return static_cast<int>(value);
}

} // namespace

bool ParseBuildStamp(int& build, std::tm& time, const char* stamp) {
  build = 0;
  std::memset(&time, 0, sizeof time);
  if (!stamp)
    return false;

  std::vector<std::string_view> pieces;
  std::string_view rest(stamp);
  while (!rest.empty()) {
    std::size_t end = rest.find_first_of("(,-:)");
    std::string_view piece = rest.substr(0, end);
    if (!piece.empty())
      pieces.push_back(piece);
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }
  if (pieces.size() != 7)
    return false;

  std::tm fields{};
  fields.tm_year = LeadingNumber(pieces[1]) - 1900;
  fields.tm_mon = LeadingNumber(pieces[2]) - 1;
  fields.tm_mday = LeadingNumber(pieces[3]);
  fields.tm_hour = LeadingNumber(pieces[4]);
  fields.tm_min = LeadingNumber(pieces[5]);
  fields.tm_sec = LeadingNumber(pieces[6]);
  // Normalise in UTC so that neither the time zone nor summer time moves the stamp.
  time_t seconds = timegm(&fields);
  if (seconds == static_cast<time_t>(-1) || !gmtime_r(&seconds, &time)) {
    std::memset(&time, 0, sizeof time);
    return false;
  }
  time.tm_isdst = 1;
  build = LeadingNumber(pieces[0]);
  return true;
}

std::u16string FormatBuildTime(const std::tm& time) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* day = time.tm_wday >= 0 && time.tm_wday < 7 ? kDays[time.tm_wday] : "???";
  const char* month = time.tm_mon >= 0 && time.tm_mon < 12 ? kMonths[time.tm_mon] : "???";
  return FormatText("%s %s %02d %02d:%02d:%02d %d", day, month, time.tm_mday, time.tm_hour, time.tm_min,
                    time.tm_sec, time.tm_year + 1900);
}

} // namespace zop
