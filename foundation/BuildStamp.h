// The program's version and build stamp.
#pragma once

#include <ctime>
#include <string>

namespace zop {

// Build number, date and time of this build.
inline constexpr char kBuildStamp[] = "(3872,2020-05-05,16:30:00)";
inline constexpr char16_t kProgramVersion[] = u"1.17.0";

// Reads "(build,yyyy-mm-dd,hh:mm:ss)". On success the fields come from the stamp itself,
// with weekday and day of the year computed, whatever the time zone. On failure the
// build number and every field are 0.
bool ParseBuildStamp(int& build, std::tm& time, const char* stamp);

// "%a %b %d %H:%M:%S %Y" with English names in any locale: "Tue May 05 16:30:00 2020".
std::u16string FormatBuildTime(const std::tm& time);

} // namespace zop
