#include "editor/shell/MainFrame.h"

#include "editor/shell/RegisteredMessages.h"

#include <QMouseEvent>

namespace zop {

CMainFrame::CMainFrame() { setWindowTitle(QStringLiteral("zopEdit")); }

bool CMainFrame::event(QEvent* event) {
  if (event->type() == EventTypeOf(RegisteredMessage::AddedRoboDokuFolder)) {
    ++m_addedRoboDokuFolder;
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::mousePressEvent(QMouseEvent* event) {
  ++m_presses;
  QMainWindow::mousePressEvent(event);
}

} // namespace zop
