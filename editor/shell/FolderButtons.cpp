#include "editor/shell/FolderButtons.h"

namespace zop {

CButtonChooseFile::CButtonChooseFile(QWidget* parent) : QToolButton(parent) {}

CButtonFolder::CButtonFolder(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
}

void CButtonFolder::SetState(int state) {
  m_nState = state >= 0 && state <= 2 ? state : 0;
  setChecked(m_nState == 1);
  update();
}

} // namespace zop
