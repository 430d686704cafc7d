#include "editor/shell/FloatingRect.h"

namespace zop {

WindowRect CalcFloatingRect(const FloatingRectFacts& facts, bool generationPane) {
  const int half = facts.desktopWidth / 2;
  const WindowRect& status = facts.statusBar;
  const WindowRect rightHalf{half, facts.toolbarBottom, 2 * half, status.top - (3 * status.Height()) / 4};
  if (!facts.activeDocument || !facts.activeTab[0] || !facts.activeTab[1])
    return rightHalf;

  WindowRect over = generationPane ? *facts.activeTab[0] : *facts.activeTab[1];
  const int c = facts.captionHeight;
  over.bottom = rightHalf.bottom;
  over.top += c;
  over.bottom -= c;
  over.left -= c;
  over.right -= c;
  return over;
}

} // namespace zop
