#include "editor/shell/PaneMaximizeState.h"

namespace zop {

PaneFrameAction CPaneMaximizeState::OnAfterFloat() {
  const PaneFrameAction action = m_nMaximizeState == 0 ? PaneFrameAction::Maximize : PaneFrameAction::None;
  m_nMaximizeState = 0;
  return action;
}

PaneFrameAction CPaneMaximizeState::OnAfterDock() {
  m_nMaximizeState = 2;
  return PaneFrameAction::None;
}

PaneFrameAction CPaneMaximizeState::OnCaptionDoubleClick(bool floating) {
  if (!floating) {
    m_nMaximizeState = 2;
    return PaneFrameAction::Float;
  }
  if (m_nMaximizeState != 1) {
    m_nMaximizeState = 1;
    return PaneFrameAction::Maximize;
  }
  return PaneFrameAction::Dock;
}

} // namespace zop
