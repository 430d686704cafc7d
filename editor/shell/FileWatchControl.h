// The project's file watcher as the shell drives it: after a "modified" notification it
// waits until resumed.
#pragma once

namespace zop {

class FileWatchControl {
public:
  virtual ~FileWatchControl() = default;
  virtual void Resume() = 0;
  // Ends the watch: no further notifications.
  virtual void Stop() = 0;
};

} // namespace zop
