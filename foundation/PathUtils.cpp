#include "foundation/PathUtils.h"

#include "foundation/StringUtils.h"

#include <cstddef>
#include <utility>

namespace zop {

namespace {

constexpr std::size_t kMaxPartLength = 259;

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

std::u16string WithSlashes(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'\\')
      c = u'/';
  return text;
}

// Start of the component after the one at from, skipping a doubled backslash; the end
// when there is no further separator. npos when nothing is left at from.
std::size_t NextComponent(const std::u16string& path, std::size_t from) {
  if (from >= path.size())
    return std::u16string::npos;
  std::size_t slash = path.find(u'\\', from);
  if (slash == std::u16string::npos)
    return path.size();
  if (slash + 1 < path.size() && path[slash + 1] == u'\\')
    ++slash;
  return slash + 1;
}

bool IsExhausted(const std::u16string& path, std::size_t at) {
  return at == std::u16string::npos || at >= path.size();
}

} // namespace

PathParts SplitPathParts(const std::u16string& path) {
  PathParts parts;
  std::size_t folderStart = 0;
  if (path.size() >= 2 && path[1] == u':' && IsAsciiLetter(path[0])) {
    parts.drive = path.substr(0, 2);
    folderStart = 2;
  }
  std::size_t fileStart = path.find_last_of(u"/\\");
  fileStart = (fileStart == std::u16string::npos || fileStart < folderStart) ? folderStart
                                                                           : fileStart + 1;
  parts.folder = path.substr(folderStart, fileStart - folderStart);
  std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || dot < fileStart)
    dot = path.size();
  parts.name = path.substr(fileStart, dot - fileStart);
  parts.extension = path.substr(dot);
  return parts;
}

std::u16string GetPathPart(const std::u16string& path, PathPart part) {
  if (path.empty())
    return {};
  PathParts parts = SplitPathParts(path);
  switch (part) {
  case PathPart::DriveAndFolder:
    return WithSlashes(parts.drive + parts.folder);
  case PathPart::BaseName:
    return parts.name;
  case PathPart::Extension:
    return parts.extension;
  case PathPart::FileName:
    return parts.name + parts.extension;
  case PathPart::PathWithoutDrive:
    return WithSlashes(parts.folder + parts.name + parts.extension);
  case PathPart::Drive:
    return parts.drive;
  }
  return {};
}

bool SplitPath(const std::u16string& path, std::u16string& drive, std::u16string& folder,
               std::u16string& name, std::u16string& extension) {
  drive.clear();
  folder.clear();
  name.clear();
  extension.clear();
  PathParts parts = SplitPathParts(path);
  if (parts.folder.size() > kMaxPartLength || parts.name.size() > kMaxPartLength ||
      parts.extension.size() > kMaxPartLength)
    return false;
  drive = std::move(parts.drive);
  folder = std::move(parts.folder);
  name = std::move(parts.name);
  extension = std::move(parts.extension);
  return true;
}

void ToForwardSlashes(std::u16string& path) {
  std::u16string result;
  result.reserve(path.size());
  for (char16_t c : path) {
    if (c == u'\\')
      c = u'/';
    if (c == u'/' && !result.empty() && result.back() == u'/')
      continue;
    result += c;
  }
  path = std::move(result);
}

void ToBackslashes(std::u16string& path) {
  ToForwardSlashes(path);
  for (char16_t& c : path)
    if (c == u'/')
      c = u'\\';
}

std::u16string ToForwardSlashPath(const std::u16string& path) {
  return GetPathPart(path, PathPart::PathWithoutDrive);
}

std::u16string JoinPathList(const std::vector<std::u16string>& paths) {
  std::u16string joined;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0)
      joined += u';';
    joined += ToForwardSlashPath(paths[i]);
  }
  return joined;
}

std::u16string GetFolderOfPath(const std::u16string& path) {
  std::u16string copy = path;
  for (char16_t& c : copy)
    if (c == u'/')
      c = u'\\';
  // One pass only: three backslashes in a row become two.
  copy = ReplaceAll(std::move(copy), u"\\\\", u"\\");

  // Cut at the last separator. One or two leading separators (root, network path) and a
  // separator right after a drive's colon stay with the folder.
  std::size_t i = 0;
  if (i < copy.size() && copy[i] == u'\\')
    ++i;
  if (i < copy.size() && copy[i] == u'\\')
    ++i;
  std::size_t cut = i;
  while (i < copy.size()) {
    if (copy[i] == u'\\') {
      cut = i;
    } else if (copy[i] == u':') {
      cut = ++i;
      if (i < copy.size() && copy[i] == u'\\')
        ++cut;
      if (i == copy.size())
        break;
    }
    ++i;
  }
  if (cut < copy.size())
    copy.resize(cut);
  return copy;
}

void RemoveTrailingSeparator(std::u16string& path) {
  if (!path.empty() && IsSeparator(path.back()))
    path.pop_back();
}

void SplitFolderAndName(const std::u16string& path, std::u16string& folder, std::u16string& name) {
  std::size_t separator = path.find_last_of(u"/\\");
  if (separator == std::u16string::npos) {
    folder = path;
    name = path;
    return;
  }
  folder = path.substr(0, separator);
  name = path.substr(separator + 1);
}

std::u16string GetPathBelowFolder(const std::u16string& folder, const std::u16string& path) {
  std::u16string base = folder;
  std::u16string full = path;
  ToBackslashes(base);
  ToBackslashes(full);

  std::size_t inBase = NextComponent(base, 0);
  std::size_t inFull = NextComponent(full, 0);
  while (!IsExhausted(base, inBase) && !IsExhausted(full, inFull)) {
    inBase = NextComponent(base, inBase);
    inFull = NextComponent(full, inFull);
  }
  if (IsExhausted(base, inBase))
    return IsExhausted(full, inFull) ? std::u16string() : full.substr(inFull);
  return base.substr(inBase);
}

void SplitPathComponents(const std::u16string& path, std::vector<PathSegment>& segments) {
  segments.clear();
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find_first_of(u"/\\", start);
    if (end == std::u16string::npos)
      end = path.size();
    if (end > start) {
      PathSegment segment;
      segment.text = path.substr(start, end - start);
      segment.lower = segment.text;
      MakeLower(segment.lower);
      segment.hasDot = segment.text.find(u'.') != std::u16string::npos ? 1 : 0;
      segments.push_back(std::move(segment));
    }
    start = end + 1;
  }
}

} // namespace zop
