/*
 * Turns a build stamp into a build number and a broken-down time, and writes such a time as
 * English text. The parser cuts the stamp into pieces, reads their leading digits and has the date
 * fields normalised through a day count since 1970 and back again. No state is shared between
 * calls.
 */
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
  // The 64-bit value has room for INT_MAX * 10 + 9, so checking after each digit is early enough.
  // "12ab" gives 12.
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

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar; month 1..12.
long long DaysFromCivil(long long year, long long month, long long day) {
  // Years are counted from March, so the leap day falls at the end. For 1970-01-01 the year
  // becomes 1969, era 4, year of era 369 and day 306, giving 584388 + 135080 - 719468 = 0.
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  long long year;
  int month; // 1..12
  int day;
};

CivilDate CivilFromDays(long long days) {
  days += 719468;
  // The offset makes the division round down for negative counts, so dayOfEra stays within 0 to
  // 146096.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing: day 135080 gives (135080 - 92 + 3 - 0) / 365 = 369.
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long shifted = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

// The fields normalised as UTC, as timegm and gmtime_r would give them, computed here:
// the C library's conversions read the time zone file first, which a build stamp never
// needs. False where those would fail.
bool NormaliseUtc(long long year, long long month, long long day, long long hour, long long minute,
                  long long second, std::tm& time) {
  // The month counts from 0 here and may lie outside the year: -1 becomes 11 of the year before.
  // Days, hours, minutes and seconds carry over through the sum below.
  year += month / 12;
  month %= 12;
  if (month < 0) {
    month += 12;
    --year;
  }
  const long long seconds = (DaysFromCivil(year, month + 1, 1) + day - 1) * 86400 + hour * 3600 + minute * 60 + second;
  if (seconds == -1) // timegm's failure value
    return false;
  // Rounds down, so times before 1970 work: -2 seconds is day -1 with 86398 seconds, or 23:59:58.
  const long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const long long inDay = seconds - days * 86400;
  const CivilDate date = CivilFromDays(days);
  if (date.year - 1900 > INT_MAX || date.year - 1900 < INT_MIN)
    return false;
  time.tm_year = static_cast<int>(date.year - 1900);
  time.tm_mon = date.month - 1;
  time.tm_mday = date.day;
  time.tm_hour = static_cast<int>(inDay / 3600);
  time.tm_min = static_cast<int>(inDay / 60 % 60);
  time.tm_sec = static_cast<int>(inDay % 60);
  // Day 0 was a Thursday, 4. The second form keeps negative days in range: -5 gives 0 + 6, a
  // Saturday.
  time.tm_wday = static_cast<int>(days >= -4 ? (days + 4) % 7 : (days + 5) % 7 + 6);
  time.tm_yday = static_cast<int>(days - DaysFromCivil(date.year, 1, 1));
  time.tm_isdst = 0;
  return true;
}

} // namespace

// Needs exactly seven non-empty pieces: build, year, month, day, hour, minute, second.
// "12(2020-03-05,10:20:30)" gives build 12 and tm_mon 2. On failure build is 0 and time is zeroed.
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

  // Normalised in UTC so that neither the time zone nor summer time moves the stamp.
  if (!NormaliseUtc(LeadingNumber(pieces[1]), LeadingNumber(pieces[2]) - 1, LeadingNumber(pieces[3]),
                    LeadingNumber(pieces[4]), LeadingNumber(pieces[5]), LeadingNumber(pieces[6]), time)) {
    std::memset(&time, 0, sizeof time);
    return false;
  }
  // Set after the normalising, so the flag changes no other field.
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
