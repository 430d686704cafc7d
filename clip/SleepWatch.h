// Tells when the machine wakes from suspend: logind's PrepareForSleep(false) on the
// system bus. Without a system bus nothing is ever told.
#pragma once

#include <QObject>

namespace zop::clip {

class CSleepWatch : public QObject {
  Q_OBJECT
public:
  explicit CSleepWatch(QObject* parent = nullptr);
  // Whether the system bus carries logind's signal to this watch.
  bool IsListening() const { return m_listening; }

signals:
  void resumed();

private slots:
  void OnPrepareForSleep(bool goingToSleep);

private:
  bool m_listening = false;
};

} // namespace zop::clip
