// The two push buttons of an editor group's header that the look treats apart: the
// button that chooses a file of the group's kind, drawn without a face of its own, and
// the folder button, whose owner sets a display state of 0, 1 or 2 (1 also checks it and
// shows only the background of its parent).
#pragma once

#include <QToolButton>

namespace zop {

class CButtonChooseFile : public QToolButton {
  Q_OBJECT
public:
  explicit CButtonChooseFile(QWidget* parent = nullptr);
};

class CButtonFolder : public QToolButton {
  Q_OBJECT
public:
  explicit CButtonFolder(QWidget* parent = nullptr);

  // 0, 1 or 2; any other value is taken as 0.
  void SetState(int state);
  int State() const { return m_nState; }

private:
  int m_nState = 0;
};

} // namespace zop
