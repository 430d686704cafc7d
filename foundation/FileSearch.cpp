#include "foundation/FileSearch.h"

#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "platform/FileSystem.h"


namespace zop {
namespace {

// Backtracking match with a table of positions already known to fail, so patterns with
// many stars stay polynomial.
class WildcardMatcher {
public:
  WildcardMatcher(const char16_t* pattern, const char16_t* text)
      : pattern_(pattern), text_(text), patternLength_(TextLength(pattern)),
        textLength_(TextLength(text)), failed_((patternLength_ + 1) * (textLength_ + 1), false) {}

  bool Match(std::size_t p, std::size_t t) {
    for (;;) {
      if (p == patternLength_ && t == textLength_)
        return true;
      if (p == patternLength_)
        return false;
      char16_t pc = pattern_[p];
      if (pc == u'*' && p + 1 < patternLength_ && t == textLength_)
        return false;
      if (t < textLength_ && (pc == u'?' || pc == text_[t])) {
        ++p;
        ++t;
        continue;
      }
      if (pc != u'*')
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
  const char16_t* pattern_;
  const char16_t* text_;
  std::size_t patternLength_;
  std::size_t textLength_;
  std::vector<bool> failed_;
};

void Search(std::vector<std::u16string>& files, const std::u16string& folder,
            const std::u16string& lowerPattern) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries))
    return;
  for (FolderEntry& entry : entries) {
    std::u16string path = folder + u"/" + entry.name;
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

bool WildcardMatch(const char16_t* pattern, const char16_t* text) {
  return WildcardMatcher(pattern, text).Match(0, 0);
}

void FindFilesRecursive(std::vector<std::u16string>& files, const std::u16string& folder,
                        const std::u16string& pattern) {
  std::u16string root = folder.empty() ? std::u16string(u".") : folder;
  ToForwardSlashes(root);
  std::u16string lowerPattern = pattern;
  MakeLower(lowerPattern);
  Search(files, root, lowerPattern);
}

} // namespace zop
