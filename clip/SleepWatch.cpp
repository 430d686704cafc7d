/*
 * Subscribes to logind's sleep signal at construction and passes on just the half that marks the
 * wake-up.
 */
#include "clip/SleepWatch.h"

#include <QDBusConnection>

namespace zop::clip {

CSleepWatch::CSleepWatch(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::systemBus();
  // The slot is looked up by name and signature at run time, so renaming it or changing its
  // parameter still compiles but ends the connection.
  if (bus.isConnected())
    m_listening = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                              this, SLOT(OnPrepareForSleep(bool)));
}

void CSleepWatch::OnPrepareForSleep(bool goingToSleep) {
  if (!goingToSleep)
    emit resumed();
}

} // namespace zop::clip
