// zopEdit's own identity: its version and build stamp (zopGen's are in
// foundation/BuildStamp.h).
#pragma once

namespace zop {

inline constexpr char16_t kEditorVersion[] = u"1.19.0";
// Build number, date and time, in the form ParseBuildStamp reads.
inline constexpr char kEditorBuildStamp[] = "(7799,2020-05-05,16:31:00)";

} // namespace zop
