// Shortcuts of qualified variable names, as the variable table resolves them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zop {

// The parts of name between '~'; empty parts are dropped.
std::vector<std::u16string> SplitShortcut(const std::u16string& name);

// A shortcut split once, to be matched against many name parts.
class CShortcut {
public:
  explicit CShortcut(const std::u16string& name);

  // Whether the shortcut stands for namePart (a key's text after its first '@'). Parts
  // match as substrings, without backtracking: from the front, the first part at the
  // start, each next one at its first occurrence after the start of the one before, the
  // last ending at the end; for a name that begins with ':', from the back, the last part
  // at the end, each earlier one at its last occurrence before the start of the one after
  // it. Without parts every name part matches.
  bool Matches(std::u16string_view namePart) const;

private:
  std::vector<std::u16string> parts_;
  bool fromBack_;
};

inline bool MatchesShortcut(const std::u16string& name, std::u16string_view namePart) {
  return CShortcut(name).Matches(namePart);
}

} // namespace zop
