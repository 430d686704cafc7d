#include "foundation/PathUtils.h"

#include "foundation/StringUtils.h"

#include <cstddef>
#include <utility>

namespace zop {

namespace {

constexpr std::size_t kMaxPartLength = 259;

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

struct PathParts {
  std::wstring drive;
  std::wstring folder;
  std::wstring base;
  std::wstring extension;
};

// Drive is "X:" when the second unit is a colon; the folder runs up to and including the
// last separator; the extension starts at the file part's last dot.
PathParts Split(const std::wstring& path) {
  PathParts parts;
  std::size_t folderStart = 0;
  if (path.size() >= 2 && path[1] == L':') {
    parts.drive = path.substr(0, 2);
    folderStart = 2;
  }
  std::size_t fileStart = path.find_last_of(L"/\\");
  fileStart = (fileStart == std::wstring::npos || fileStart < folderStart) ? folderStart
                                                                           : fileStart + 1;
  parts.folder = path.substr(folderStart, fileStart - folderStart);
  std::size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || dot < fileStart)
    dot = path.size();
  parts.base = path.substr(fileStart, dot - fileStart);
  parts.extension = path.substr(dot);
  return parts;
}

std::wstring WithSlashes(std::wstring text) {
  for (wchar_t& c : text)
    if (c == L'\\')
      c = L'/';
  return text;
}

// Start of the component after the one at from, skipping a doubled backslash; the end
// when there is no further separator. npos when nothing is left at from.
std::size_t NextComponent(const std::wstring& path, std::size_t from) {
  if (from >= path.size())
    return std::wstring::npos;
  std::size_t slash = path.find(L'\\', from);
  if (slash == std::wstring::npos)
    return path.size();
  if (slash + 1 < path.size() && path[slash + 1] == L'\\')
    ++slash;
  return slash + 1;
}

bool IsExhausted(const std::wstring& path, std::size_t at) {
  return at == std::wstring::npos || at >= path.size();
}

} // namespace

std::wstring GetPathPart(const std::wstring& path, PathPart part) {
  if (path.empty())
    return {};
  PathParts parts = Split(path);
  switch (part) {
  case PathPart::DriveAndFolder:
    return WithSlashes(parts.drive + parts.folder);
  case PathPart::BaseName:
    return parts.base;
  case PathPart::Extension:
    return parts.extension;
  case PathPart::FileName:
    return parts.base + parts.extension;
  case PathPart::PathWithoutDrive:
    return WithSlashes(parts.folder + parts.base + parts.extension);
  case PathPart::Drive:
    return parts.drive;
  }
  return {};
}

bool SplitPath(const std::wstring& path, std::wstring& drive, std::wstring& folder,
               std::wstring& name, std::wstring& extension) {
  drive.clear();
  folder.clear();
  name.clear();
  extension.clear();
  PathParts parts = Split(path);
  if (parts.folder.size() > kMaxPartLength || parts.base.size() > kMaxPartLength ||
      parts.extension.size() > kMaxPartLength)
    return false;
  drive = std::move(parts.drive);
  folder = std::move(parts.folder);
  name = std::move(parts.base);
  extension = std::move(parts.extension);
  return true;
}

void ToForwardSlashes(std::wstring& path) {
  std::wstring result;
  result.reserve(path.size());
  for (wchar_t c : path) {
    if (c == L'\\')
      c = L'/';
    if (c == L'/' && !result.empty() && result.back() == L'/')
      continue;
    result += c;
  }
  path = std::move(result);
}

void ToBackslashes(std::wstring& path) {
  ToForwardSlashes(path);
  for (wchar_t& c : path)
    if (c == L'/')
      c = L'\\';
}

std::wstring ToForwardSlashPath(const std::wstring& path) {
  return GetPathPart(path, PathPart::PathWithoutDrive);
}

std::wstring JoinPathList(const std::vector<std::wstring>& paths) {
  std::wstring joined;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0)
      joined += L';';
    joined += ToForwardSlashPath(paths[i]);
  }
  return joined;
}

std::wstring GetFolderOfPath(const std::wstring& path) {
  std::wstring copy = path;
  for (wchar_t& c : copy)
    if (c == L'/')
      c = L'\\';
  // One pass only: three backslashes in a row become two.
  copy = ReplaceAll(std::move(copy), L"\\\\", L"\\");

  // Cut at the last separator. One or two leading separators (root, network path) and a
  // separator right after a drive's colon stay with the folder.
  std::size_t i = 0;
  if (i < copy.size() && copy[i] == L'\\')
    ++i;
  if (i < copy.size() && copy[i] == L'\\')
    ++i;
  std::size_t cut = i;
  while (i < copy.size()) {
    if (copy[i] == L'\\') {
      cut = i;
    } else if (copy[i] == L':') {
      cut = ++i;
      if (i < copy.size() && copy[i] == L'\\')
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

void RemoveTrailingSeparator(std::wstring& path) {
  if (!path.empty() && IsSeparator(path.back()))
    path.pop_back();
}

void SplitFolderAndName(const std::wstring& path, std::wstring& folder, std::wstring& name) {
  std::size_t separator = path.find_last_of(L"/\\");
  if (separator == std::wstring::npos) {
    folder = path;
    name = path;
    return;
  }
  folder = path.substr(0, separator);
  name = path.substr(separator + 1);
}

std::wstring GetPathBelowFolder(const std::wstring& folder, const std::wstring& path) {
  std::wstring base = folder;
  std::wstring full = path;
  ToBackslashes(base);
  ToBackslashes(full);

  std::size_t inBase = NextComponent(base, 0);
  std::size_t inFull = NextComponent(full, 0);
  while (!IsExhausted(base, inBase) && !IsExhausted(full, inFull)) {
    inBase = NextComponent(base, inBase);
    inFull = NextComponent(full, inFull);
  }
  if (IsExhausted(base, inBase))
    return IsExhausted(full, inFull) ? std::wstring() : full.substr(inFull);
  return base.substr(inBase);
}

void SplitPathComponents(const std::wstring& path, std::vector<PathSegment>& segments) {
  segments.clear();
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find_first_of(L"/\\", start);
    if (end == std::wstring::npos)
      end = path.size();
    if (end > start) {
      PathSegment segment;
      segment.text = path.substr(start, end - start);
      segment.lower = segment.text;
      MakeLower(segment.lower);
      segment.hasDot = segment.text.find(L'.') != std::wstring::npos ? 1 : 0;
      segments.push_back(std::move(segment));
    }
    start = end + 1;
  }
}

} // namespace zop
