/*
 * Ends a DeadlineLoop at the clipboard's change signal; context is destroyed before wait, which
 * cuts the connection to it.
 */
#include "clip/ClipboardWatcher.h"

#include "clip/DeadlineLoop.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zop {

bool QtClipboardWatcher::WaitForClipboardUpdate() {
  DeadlineLoop wait(clock_);
  QObject context;
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &context, [&] { wait.Finish(); });
  return wait.Run(limit_);
}

} // namespace zop
