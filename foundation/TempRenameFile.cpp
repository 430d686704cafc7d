#include "foundation/TempRenameFile.h"

#include "foundation/StringUtils.h"
#include "foundation/Uuid.h"
#include "platform/FileSystem.h"

#include <cstdio>

namespace zop {
namespace {

// The extension of the last component, from its last dot; empty without one.
std::wstring::size_type ExtensionStart(const std::wstring& path) {
  std::wstring::size_type nameStart = path.find_last_of(L"/\\");
  nameStart = nameStart == std::wstring::npos ? 0 : nameStart + 1;
  std::wstring::size_type dot = path.rfind(L'.');
  return dot == std::wstring::npos || dot < nameStart ? path.size() : dot;
}

} // namespace

CTempRenameFile::CTempRenameFile(std::wstring& path, const std::wstring& extension,
                                 FailureCallback onRestoreFailure)
    : onRestoreFailure_(std::move(onRestoreFailure)) {
  std::wstring currentExtension = path.substr(ExtensionStart(path));
  MakeLower(currentExtension);
  if (currentExtension == L".zip") {
    renamingOff_ = true;
    return;
  }

  ownPath_ = path;
  // A bare file name lies in the current folder.
  std::wstring::size_type slash = path.find_last_of(L"/\\");
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  name.erase(ExtensionStart(name));
  temporaryPath_ = folder + name + L"-" + NewUuidText() + extension;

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
