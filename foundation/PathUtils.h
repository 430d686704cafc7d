// Splitting, joining and normalising file paths. Both '/' and '\' separate components on
// input. The forward-slash form (no backslash, no doubled separator) is what we show and
// store; the backslash form is what Windows-style path operations expect.
#pragma once

#include <string>
#include <vector>

namespace zop {

enum class PathPart : int {
  DriveAndFolder = 0,   // "C:/dir/sub/", backslashes turned into slashes
  BaseName = 1,         // "file.tar"
  Extension = 2,        // ".gz"
  FileName = 3,         // "file.tar.gz"
  PathWithoutDrive = 4, // "/dir/sub/file.tar.gz", backslashes turned into slashes
  Drive = 5,            // "C:"
};

struct PathSegment {
  std::u16string text;
  std::u16string lower; // text in lower case
  int hasDot = 0;     // 1 when text contains a '.'
};

// A path's four parts, separators kept as they stand: the drive is a letter and ':'; the
// folder runs up to and including the last separator; the extension starts at the file
// part's last dot.
struct PathParts {
  std::u16string drive;
  std::u16string folder;
  std::u16string name;
  std::u16string extension;
};
// The parts of a path of any length.
PathParts SplitPathParts(const std::u16string& path);

// One part of path; "" for an empty path or a value outside PathPart.
std::u16string GetPathPart(const std::u16string& path, PathPart part);

// SplitPathParts into four texts. Fails, leaving all four empty, when a part is longer
// than 259 units.
bool SplitPath(const std::u16string& path, std::u16string& drive, std::u16string& folder,
               std::u16string& name, std::u16string& extension);

// '\' becomes '/', and every run of separators one '/' (a network path's leading pair too).
void ToForwardSlashes(std::u16string& path);

// ToForwardSlashes, then every '/' becomes '\'.
void ToBackslashes(std::u16string& path);

// GetPathPart(path, PathPart::PathWithoutDrive).
std::u16string ToForwardSlashPath(const std::u16string& path);

// Every path in its ToForwardSlashPath form, joined by ';'.
std::u16string JoinPathList(const std::vector<std::u16string>& paths);

// The folder of path in backslash form: "C:/a//b/c.txt" gives "C:\a\b", "C:\b.txt" gives
// "C:\" (a root keeps its separator), a bare name gives "".
std::u16string GetFolderOfPath(const std::u16string& path);

// Drops one trailing '/' or '\'.
void RemoveTrailingSeparator(std::u16string& path);

// Text before and after the last separator; without one both receive the whole path.
void SplitFolderAndName(const std::u16string& path, std::u16string& folder, std::u16string& name);

// What lies below folder in path, by counting components only (they are not compared):
// the rest of path beyond as many components as folder has, or, when path is the shorter,
// the rest of folder. Backslash form.
std::u16string GetPathBelowFolder(const std::u16string& folder, const std::u16string& path);

// The non-empty components of path, cut at every '/' and '\'.
void SplitPathComponents(const std::u16string& path, std::vector<PathSegment>& segments);

} // namespace zop
