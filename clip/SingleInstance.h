// One zopClip per user session: a lock file in the session's runtime folder. A lock
// held by a process that has ended counts as free; a held lock never grows stale.
#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace zop::clip {

constexpr char16_t kInstanceLockName[] = u"zopClip-{C4DDB959-504C-45A8-BC03-E3FC2A7B1E34}.lock";

class CSingleInstance {
public:
  // folder: where the lock lies; empty for $XDG_RUNTIME_DIR (Qt's runtime location).
  explicit CSingleInstance(const std::u16string& folder = {});
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // Takes the lock, waiting up to waitMilliseconds for another instance to give it up;
  // false when it stays taken.
  bool Acquire(int waitMilliseconds);
  // Gives it up (a restart, before the new instance starts).
  void Release();
  bool IsHeld() const { return m_held; }
  const std::u16string& Path() const { return m_path; }

  // The folder a default instance uses.
  static std::u16string DefaultFolder();

private:
  std::u16string m_path;
  std::unique_ptr<QLockFile> m_lock;
  bool m_held = false;
};

} // namespace zop::clip
