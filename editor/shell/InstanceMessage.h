// The news one zopEdit process gives the others over the instance bus, and its wire form:
// one UTF-8 line, ended by a line feed, of at most kInstanceLineLimit bytes. "PROJECT?"
// alone is a question: the receiver answers on the same connection with one line, the
// path of its open project.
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
  ProjectQuery,  // which project is open here? (answered, never handed on)
  Raise,         // show the window maximised, in front and active
};

struct InstanceMessage {
  InstanceMessageKind kind = InstanceMessageKind::LoadMRUList;
  bool flag = false;

  friend bool operator==(const InstanceMessage&, const InstanceMessage&) = default;
};

// The longest line, its line feed included.
inline constexpr std::size_t kInstanceLineLimit = 4096;

// "LoadMRUList\n", "ShowStartPage 1\n", "PROJECT?\n", "RAISE\n".
std::string FormatInstanceLine(const InstanceMessage& message);
// A line without its line feed; nothing for a line the bus does not know.
std::optional<InstanceMessage> ParseInstanceLine(std::string_view line);

// The longest answer to "PROJECT?", its line feed included: a path of PATH_MAX bytes with
// every byte escaped.
inline constexpr std::size_t kProjectAnswerLimit = 2 * 4096 + 1;

// The answer: the path in UTF-8, each backslash and line feed written as a backslash and
// '\\' or 'n', then a line feed; a bare line feed for no project.
std::string FormatProjectAnswer(const std::u16string& path);
// An answer without its line feed; nothing for a bad escape or an overlong line.
std::optional<std::u16string> ParseProjectAnswer(std::string_view line);

} // namespace zop

Q_DECLARE_METATYPE(zop::InstanceMessage)
