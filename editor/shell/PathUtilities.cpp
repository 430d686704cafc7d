#include "editor/shell/PathUtilities.h"

#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"

#include <vector>

namespace zop {
namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::u16string Folded(std::u16string text) {
  MakeLower(text);
  return text;
}

// The non-empty components between separators.
std::vector<std::u16string> Components(const std::u16string& path) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end]))
      ++end;
    if (end > start)
      parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

} // namespace

bool IsDriveFormPath(const std::u16string& path) {
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == u':';
}

bool ResolveFullPath(std::u16string& fullPath, const std::u16string& path) {
  if (!GetFullPath(path, fullPath)) {
    fullPath.clear();
    return false;
  }
  for (char16_t& c : fullPath)
    if (c == u'\\')
      c = u'/';
  while (fullPath.size() > 1 && fullPath.back() == u'/')
    fullPath.pop_back();
  return true;
}

std::u16string GetPathComponent(const std::u16string& path, PathComponent component) {
  if (path.empty())
    return {};
  PathParts parts = SplitPathParts(path);
  switch (component) {
  case PathComponent::Drive: return parts.drive;
  case PathComponent::Folder:
    for (char16_t& c : parts.folder)
      if (c == u'\\')
        c = u'/';
    return parts.folder;
  case PathComponent::Name: return parts.name;
  case PathComponent::Extension: return parts.extension;
  case PathComponent::NameAndExtension: return parts.name + parts.extension;
  }
  return {};
}

std::u16string MakeRelativePath(const std::u16string& path, const std::u16string& base) {
  const bool foldCase = IsDriveFormPath(path) && IsDriveFormPath(base);
  std::vector<std::u16string> pathParts = Components(path);
  std::vector<std::u16string> baseParts = Components(base);
  if (IsDriveFormPath(path) && !pathParts.empty())
    pathParts.erase(pathParts.begin());
  if (IsDriveFormPath(base) && !baseParts.empty())
    baseParts.erase(baseParts.begin());

  auto same = [foldCase](const std::u16string& a, const std::u16string& b) {
    return foldCase ? Folded(a) == Folded(b) : a == b;
  };
  std::size_t common = 0;
  while (common < pathParts.size() && common < baseParts.size() &&
         same(pathParts[common], baseParts[common]))
    ++common;
  if (common == pathParts.size() && common == baseParts.size())
    return u".";

  std::u16string result;
  std::size_t first = 0;
  if (common == 0) {
    result = u"/";
  } else {
    first = common;
    if (common == baseParts.size())
      result = u"./";
    for (std::size_t i = common; i < baseParts.size(); ++i)
      result += u"../";
  }
  for (std::size_t i = first; i < pathParts.size(); ++i) {
    if (i > first)
      result += u'/';
    result += pathParts[i];
  }
  return result;
}

std::u16string NormalizeToBackslashes(const std::u16string& path) {
  std::u16string result = path;
  ToBackslashes(result);
  return result;
}

void NormalizeToSlashes(std::u16string& path) { ToForwardSlashes(path); }

bool IsSamePath(const std::u16string& first, const std::u16string& second) {
  const std::u16string a = NormalizeToBackslashes(first);
  const std::u16string b = NormalizeToBackslashes(second);
  if (IsDriveFormPath(a) && IsDriveFormPath(b))
    return Folded(a) == Folded(b);
  return a == b;
}

std::u16string GetFileNamePart(const std::u16string& path) {
  std::size_t end = path.size();
  if (end > 0 && IsSeparator(path[end - 1]))
    --end;
  std::size_t start = end;
  while (start > 0 && !IsSeparator(path[start - 1]))
    --start;
  if (start == 0 && IsDriveFormPath(path))
    start = 2;
  return path.substr(start);
}

std::u16string GetParentFolder(const std::u16string& path) {
  std::u16string text = path;
  for (char16_t& c : text)
    if (c == u'/')
      c = u'\\';
  text = ReplaceAll(text, u"\\\\", u"\\");
  const std::size_t last = text.rfind(u'\\');
  if (last == std::u16string::npos)
    return IsDriveFormPath(text) ? text.substr(0, 2) : std::u16string();
  if (last == 0)
    return u"\\";
  if (last == 2 && IsDriveFormPath(text))
    return text.substr(0, 3);
  return text.substr(0, last);
}

std::u16string GetFileExtension(const std::u16string& path) {
  const std::u16string name = GetFileNamePart(path);
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos)
    return {};
  std::u16string extension = name.substr(dot);
  if (!extension.empty() && IsSeparator(extension.back()))
    extension.pop_back();
  return extension;
}

std::u16string GetFileTitleOnly(const std::u16string& path) {
  std::u16string name = GetFileNamePart(path);
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string::npos ? name : name.substr(0, dot);
}

void AppendFilterExtension(std::u16string& path, const std::u16string& filterPattern) {
  const std::size_t start = filterPattern.find_first_not_of(u'*');
  const std::u16string extension =
      start == std::u16string::npos ? std::u16string() : filterPattern.substr(start);
  if (extension == u".*")
    return;
  if (extension != GetFileExtension(path))
    path += extension;
}

bool ReadHideFileExt(int& hideFileExt) {
  hideFileExt = 0;
  return true;
}

} // namespace zop
