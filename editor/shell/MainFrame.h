// zopEdit's main window. For now the frame alone: its title, the placement the
// application gives it, and the registered messages it accepts.
#pragma once

#include <QMainWindow>

namespace zop {

class CMainFrame : public QMainWindow {
  Q_OBJECT
public:
  CMainFrame();

  // Re-places the floating panes after the frame moved on screen; there are none yet.
  void PlaceFloatingPanes() {}

  // How often the frame saw "AddedRoboDokuFolder", and a mouse press of its own.
  int AddedRoboDokuFolderCount() const { return m_addedRoboDokuFolder; }
  int PressCount() const { return m_presses; }

protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  int m_addedRoboDokuFolder = 0;
  int m_presses = 0;
};

} // namespace zop
