// zopClip's build stamp and the line the frame's menu shows for it.
#pragma once

#include <string>

namespace zop::clip {

inline constexpr char kClipBuildStamp[] = "(130,2020-05-05,16:33:00)";

// "Build: " + number + " at " + date and time as "%Y.%m.%d %H:%M:%S".
std::u16string MakeBuildLine(const char* stamp = kClipBuildStamp);

} // namespace zop::clip
