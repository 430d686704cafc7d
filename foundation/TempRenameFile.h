// Gives an existing file a temporary name with a required extension for the lifetime of
// the object and moves it back afterwards. A path that already ends in ".zip" (any case)
// is left alone.
#pragma once

#include <functional>
#include <string>

namespace zop {

class CTempRenameFile {
public:
  // Called when the file cannot be moved back, with both paths.
  using FailureCallback =
      std::function<void(const std::u16string& temporaryPath, const std::u16string& ownPath)>;

  // Moves the file at path to "<folder>/<name>-<UUID><extension>" and sets path to that
  // name, whether or not a file was there to move.
  CTempRenameFile(std::u16string& path, const std::u16string& extension,
                  FailureCallback onRestoreFailure = {});
  virtual ~CTempRenameFile();
  CTempRenameFile(const CTempRenameFile&) = delete;
  CTempRenameFile& operator=(const CTempRenameFile&) = delete;

  // Moves the file back to its own path; true when nothing is left to move back.
  bool Restore();

  const std::u16string& GetOwnPath() const { return ownPath_; }
  const std::u16string& GetTemporaryPath() const { return temporaryPath_; }
  bool IsRenamePending() const { return renamePending_; }

private:
  std::u16string ownPath_;
  std::u16string temporaryPath_;
  bool renamePending_ = false;
  bool renamingOff_ = false;
  FailureCallback onRestoreFailure_;
};

} // namespace zop
