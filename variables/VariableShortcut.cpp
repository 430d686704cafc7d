/*
 * Splits a shortcut at '~' and tests whether its parts occur in order in a variable's name part,
 * from the front or from the back.
 */
#include "variables/VariableShortcut.h"

namespace zop {

std::vector<std::u16string> SplitShortcut(const std::u16string& name) {
  std::vector<std::u16string> parts;
  std::size_t from = 0;
  for (;;) {
    std::size_t tilde = name.find(u'~', from);
    std::size_t end = tilde == std::u16string::npos ? name.size() : tilde;
    if (end > from)
      parts.push_back(name.substr(from, end - from));
    if (tilde == std::u16string::npos)
      return parts;
    from = tilde + 1;
  }
}

CShortcut::CShortcut(const std::u16string& name)
    : parts_(SplitShortcut(name)), fromBack_(name.starts_with(u':')) {}

bool CShortcut::Matches(std::u16string_view namePart) const {
  if (parts_.empty())
    return true;

  if (fromBack_) {
    const std::u16string& last = parts_.back();
    if (!namePart.ends_with(last))
      return false;
    std::size_t start = namePart.size() - last.size();
    for (std::size_t i = parts_.size() - 1; i-- > 0;) {
      // Nothing can begin before index 0, and start - 1 would wrap round and make rfind search the
      // whole text.
      if (start == 0)
        return false;
      start = namePart.rfind(parts_[i], start - 1);
      if (start == std::u16string_view::npos)
        return false;
    }
    return true;
  }

  if (!namePart.starts_with(parts_.front()))
    return false;
  std::size_t start = 0;
  for (std::size_t i = 1; i < parts_.size(); ++i) {
    // Only the first occurrence counts: "a~c" fails on "acbc", where c is found at 1 and 1 + 1 is
    // not 4, but matches "abbc", where 3 + 1 is 4.
    start = namePart.find(parts_[i], start + 1);
    if (start == std::u16string_view::npos)
      return false;
  }
  return start + parts_.back().size() == namePart.size();
}

} // namespace zop
