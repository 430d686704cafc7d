/*
 * Thin wrappers over the foundation's path functions, plus the change to ".ico"; they work on the
 * text alone.
 */
#include "clip/ClipPaths.h"

#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"

namespace zop::clip {

namespace {

constexpr std::size_t kMaxPathUnits = 259; // 260 with the end

} // namespace

std::u16string GetFileNameOfPath(const std::u16string& path) { return GetPathPart(path, PathPart::FileName); }

std::u16string GetExtensionOfPath(const std::u16string& path) { return GetPathPart(path, PathPart::Extension); }

std::u16string GetBaseNameOfPath(const std::u16string& path) { return GetPathPart(path, PathPart::BaseName); }

// The zop:: prefix is needed: without it this function would call itself.
std::u16string GetFolderOfPath(const std::u16string& path) { return zop::GetFolderOfPath(path); }

std::u16string ChangeExtensionToIco(const std::u16string& path) {
  const PathParts parts = SplitPathParts(path);
  std::u16string changed = parts.drive + parts.folder + parts.name + u".ico";
  // 259 units still pass; at 260 the caller gets the path back with its old extension.
  return changed.size() > kMaxPathUnits ? path : changed;
}

std::u16string FileCallPath(const std::u16string& path) { return ReplaceAll(path, u"\\", u"/"); }

} // namespace zop::clip
