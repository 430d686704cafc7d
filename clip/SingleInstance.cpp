/*
 * Wraps a QLockFile so that one process at a time holds the lock file in the chosen folder. The
 * constructor only prepares the lock; Acquire takes it, and m_held keeps repeated calls of Acquire
 * and Release from touching it again.
 */
#include "clip/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QString>

namespace zop::clip {

namespace {

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

} // namespace

std::u16string CSingleInstance::DefaultFolder() {
  return ToU16(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

CSingleInstance::CSingleInstance(const std::u16string& folder) {
  const std::u16string base = folder.empty() ? DefaultFolder() : folder;
  m_path = ToU16(QDir(ToQString(base)).filePath(ToQString(kInstanceLockName)));
  m_lock = std::make_unique<QLockFile>(ToQString(m_path));
  // An instance may run for days: only a lock whose process has ended is stale.
  m_lock->setStaleLockTime(0);
}

// Defined here, where QLockFile is a complete type, as the unique_ptr needs to delete it; a lock
// still held is given up then.
CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::Acquire(int waitMilliseconds) {
  if (!m_held)
    m_held = m_lock->tryLock(waitMilliseconds);
  return m_held;
}

void CSingleInstance::Release() {
  if (m_held)
    m_lock->unlock();
  m_held = false;
}

} // namespace zop::clip
