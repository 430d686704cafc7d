// The run's private scratch folder: "zopgen-XXXXXX" (mkdtemp, mode 0700) under $TMPDIR,
// else /tmp. It is made on first use and removed with everything in it when the process
// ends through exit() or a return from main, a failed run's exit(1) included, and on
// SIGINT or SIGTERM once InstallInterruptCleanup (Process.h) ran. Nothing outside it is
// ever deleted.
#pragma once

#include <string>

namespace zop {

struct ScratchPath {
  bool ok = false;
  std::u16string path;
  int error = 0; // errno when ok is false
};

// The folder, made on the first call of the process.
ScratchPath GetScratchFolder();

// A fresh path inside the folder that no earlier call gave: "<folder>/<n>-<name>", with
// '/' and '\' in name replaced by '_'. The file itself is not created.
ScratchPath NewScratchFilePath(std::u16string_view name);

// A file of the folder, deleted when this object goes, whatever the work on it gave.
class ScratchFile {
public:
  explicit ScratchFile(std::u16string path) : path_(std::move(path)) {}
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::u16string& path() const { return path_; }

private:
  std::u16string path_;
};

// Removes the folder and its content now (the end of a run); a later use makes a new
// one. Only the process that made the folder removes it, never a forked child.
void RemoveScratchFolder();

} // namespace zop
