/*
 * Turns a stamp into a number and a tm, then formats both as one line; strftime's digits and
 * punctuation widen to UTF-16 unit by unit.
 */
#include "clip/BuildLine.h"

#include "foundation/BuildStamp.h"
#include "foundation/StringUtils.h"

#include <ctime>

namespace zop::clip {

std::u16string MakeBuildLine(const char* stamp) {
  int build = 0;
  std::tm time{};
  ParseBuildStamp(build, time, stamp);
  char formatted[64] = {};
  std::strftime(formatted, sizeof formatted, "%Y.%m.%d %H:%M:%S", &time);
  const std::string text(formatted);
  return u"Build: " + IntToText(build) + u" at " + std::u16string(text.begin(), text.end());
}

} // namespace zop::clip
