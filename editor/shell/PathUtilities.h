// Paths inside zopEdit. Both '/' and '\' separate components on input; zopEdit keeps the
// '/' form, and '\' becomes '/' right before a file-system call. A drive-form path starts
// with a letter and ':' ("X:"); only two drive-form paths compare ignoring case, Linux
// paths compare exactly.
#pragma once

#include <string>

namespace zop {

enum class PathComponent : int {
  Drive = 0,            // "C:"
  Folder = 1,           // with its leading and trailing separator, in '/' form
  Name = 2,             // without extension
  Extension = 3,        // with its dot
  NameAndExtension = 4,
};

// A letter and ':' at the start.
bool IsDriveFormPath(const std::u16string& path);

// The absolute, lexically normal form of path ("." when empty) in '/' form without
// trailing '/'; a lone "/" stays, a drive root becomes "C:". False, fullPath empty, when
// a relative path meets an unknown current folder.
bool ResolveFullPath(std::u16string& fullPath, const std::u16string& path);

// One component of path; "" for an empty path or a number outside PathComponent.
std::u16string GetPathComponent(const std::u16string& path, PathComponent component);

// path as seen from the folder base: "./rest" or "../" once per component of base left
// after the common ones, "." for the same folder, and "/" with the components of path
// when nothing is common. A drive component is dropped without being compared.
std::u16string MakeRelativePath(const std::u16string& path, const std::u16string& base);

// '/' becomes '\' and every run of '\' one '\'.
std::u16string NormalizeToBackslashes(const std::u16string& path);
// '\' becomes '/' and every run of '/' one '/'.
void NormalizeToSlashes(std::u16string& path);

// Equal in '\' form; ignoring case only when both are drive-form.
bool IsSamePath(const std::u16string& first, const std::u16string& second);

// The last component; a trailing separator stays with it ("a\b\" gives "b\").
std::u16string GetFileNamePart(const std::u16string& path);
// In '\' form (doubled separators collapsed once) without its last component; a root
// ("\", "C:\") stays; a bare name gives "".
std::u16string GetParentFolder(const std::u16string& path);
// The last component's extension with its dot, or "".
std::u16string GetFileExtension(const std::u16string& path);
// GetFileNamePart without its extension.
std::u16string GetFileTitleOnly(const std::u16string& path);

// The filter pattern without its leading '*' characters is appended to path unless it is
// ".*" or already path's extension (compared exactly).
void AppendFilterExtension(std::u16string& path, const std::u16string& filterPattern);

// Whether extensions are hidden in file lists: on Linux they are always shown, so the
// value is 0 and the result true.
bool ReadHideFileExt(int& hideFileExt);

} // namespace zop
