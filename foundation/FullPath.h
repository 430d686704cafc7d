#pragma once

#include <string>

namespace zop {

// A relative path is one that starts neither with '/' nor with a drive "X:".
bool IsRelativePath(const std::u16string& path);

// The absolute, lexically normal form of path in forward-slash form ("." for an empty
// path), trailing '.' characters removed. False when a relative path meets an unknown
// current folder; the caller reports it.
bool GetFullPath(const std::u16string& path, std::u16string& fullPath);

} // namespace zop
