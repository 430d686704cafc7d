// Copying a file's bytes unchanged onto another file, which is replaced whole or not at
// all.
#pragma once

#include <string>

namespace zop {

enum class FileCopyFailure {
  None,
  OpenSource,     // missing, a folder, or refused
  ReadSource,     // a read failed before the end
  TargetReadOnly, // an existing file, or its folder, without a write bit (root included)
  OpenTarget,     // a folder, a missing folder, or refused
  TargetFull,     // no space, quota or size limit
  WriteTarget,    // any other failed write or rename
};

struct FileCopyResult {
  FileCopyFailure failure = FileCopyFailure::None;
  int error = 0; // errno of the failure
  explicit operator bool() const { return failure == FileCopyFailure::None; }
};

// Whether two paths name one existing file (device and inode), however spelled.
bool IsSameFile(const std::u16string& first, const std::u16string& second);

// Copies the bytes of source to target in blocks. A regular target (links followed) is
// replaced by renaming a temporary file beside it, which keeps an existing target's mode
// and leaves the target as it was after a failure; a target that is no regular file (a
// device, a pipe) is written in place. Copying a file onto itself changes nothing.
FileCopyResult CopyFileReplacing(const std::u16string& source, const std::u16string& target);

} // namespace zop
