#include "foundation/FileSearch.h"

#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "platform/FileSystem.h"

#include <cwchar>

namespace zop {
namespace {

// Backtracking match with a table of positions already known to fail, so patterns with
// many stars stay polynomial.
class WildcardMatcher {
public:
  WildcardMatcher(const wchar_t* pattern, const wchar_t* text)
      : pattern_(pattern), text_(text), patternLength_(std::wcslen(pattern)),
        textLength_(std::wcslen(text)), failed_((patternLength_ + 1) * (textLength_ + 1), false) {}

  bool Match(std::size_t p, std::size_t t) {
    for (;;) {
      if (p == patternLength_ && t == textLength_)
        return true;
      if (p == patternLength_)
        return false;
      wchar_t pc = pattern_[p];
      if (pc == L'*' && p + 1 < patternLength_ && t == textLength_)
        return false;
      if (t < textLength_ && (pc == L'?' || pc == text_[t])) {
        ++p;
        ++t;
        continue;
      }
      if (pc != L'*')
        return false;
      std::size_t state = p * (textLength_ + 1) + t;
      if (failed_[state])
        return false;
      if (Match(p + 1, t) || (t < textLength_ && Match(p, t + 1)))
        return true;
      failed_[state] = true;
      return false;
    }
  }

private:
  const wchar_t* pattern_;
  const wchar_t* text_;
  std::size_t patternLength_;
  std::size_t textLength_;
  std::vector<bool> failed_;
};

void Search(std::vector<std::wstring>& files, const std::wstring& folder,
            const std::wstring& lowerPattern) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries))
    return;
  for (FolderEntry& entry : entries) {
    std::wstring path = folder + L"/" + entry.name;
    if (entry.isFolder) {
      Search(files, path, lowerPattern);
      continue;
    }
    MakeLower(entry.name);
    if (WildcardMatch(lowerPattern.c_str(), entry.name.c_str()))
      files.push_back(std::move(path));
  }
}

} // namespace

bool WildcardMatch(const wchar_t* pattern, const wchar_t* text) {
  return WildcardMatcher(pattern, text).Match(0, 0);
}

void FindFilesRecursive(std::vector<std::wstring>& files, const std::wstring& folder,
                        const std::wstring& pattern) {
  std::wstring root = folder.empty() ? std::wstring(L".") : folder;
  ToForwardSlashes(root);
  std::wstring lowerPattern = pattern;
  MakeLower(lowerPattern);
  Search(files, root, lowerPattern);
}

} // namespace zop
