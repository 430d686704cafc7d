#include "foundation/TempRenameFile.h"

#include "foundation/StringUtils.h"
#include "foundation/Uuid.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace zop {
namespace {

// The extension of the last component, from its last dot; empty without one.
std::u16string::size_type ExtensionStart(const std::u16string& path) {
  std::u16string::size_type nameStart = path.find_last_of(u"/\\");
  nameStart = nameStart == std::u16string::npos ? 0 : nameStart + 1;
  std::u16string::size_type dot = path.rfind(u'.');
  return dot == std::u16string::npos || dot < nameStart ? path.size() : dot;
}

} // namespace

CTempRenameFile::CTempRenameFile(std::u16string& path, const std::u16string& extension,
                                 FailureCallback onRestoreFailure)
    : onRestoreFailure_(std::move(onRestoreFailure)) {
  std::u16string currentExtension = path.substr(ExtensionStart(path));
  MakeLower(currentExtension);
  if (currentExtension == u".zip") {
    renamingOff_ = true;
    return;
  }

  ownPath_ = path;
  // A bare file name lies in the current folder.
  std::u16string::size_type slash = path.find_last_of(u"/\\");
  std::u16string folder = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  name.erase(ExtensionStart(name));
  temporaryPath_ = folder + name + u"-" + NewUuidText() + extension;

  renamePending_ =
      std::rename(ToNativePath(ownPath_).c_str(), ToNativePath(temporaryPath_).c_str()) == 0;
  path = temporaryPath_;
}

CTempRenameFile::~CTempRenameFile() { Restore(); }

bool CTempRenameFile::Restore() {
  if (renamingOff_ || !renamePending_)
    return true;
  renamePending_ = false;
  if (std::rename(ToNativePath(temporaryPath_).c_str(), ToNativePath(ownPath_).c_str()) == 0)
    return true;
  if (onRestoreFailure_)
    onRestoreFailure_(temporaryPath_, ownPath_);
  return false;
}

} // namespace zop
