// The news one zopEdit process gives the others over the instance bus, and its wire form:
// one UTF-8 line, ended by a line feed, of at most kInstanceLineLimit bytes.
#pragma once

#include <QMetaType>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zop {

enum class InstanceMessageKind : int {
  LoadMRUList,   // the recent-file list changed in the profile: read it again
  ShowStartPage, // the start page was shown (flag) or hidden
};

struct InstanceMessage {
  InstanceMessageKind kind = InstanceMessageKind::LoadMRUList;
  bool flag = false;

  friend bool operator==(const InstanceMessage&, const InstanceMessage&) = default;
};

// The longest line, its line feed included.
inline constexpr std::size_t kInstanceLineLimit = 4096;

// "LoadMRUList\n", "ShowStartPage 1\n".
std::string FormatInstanceLine(const InstanceMessage& message);
// A line without its line feed; nothing for a line the bus does not know.
std::optional<InstanceMessage> ParseInstanceLine(std::string_view line);

} // namespace zop

Q_DECLARE_METATYPE(zop::InstanceMessage)
