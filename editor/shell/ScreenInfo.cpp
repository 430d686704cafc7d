#include "editor/shell/ScreenInfo.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace zop {

ScreenRect QtScreenInfo::DesktopRect() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return {};
  const QRect rect = screen->geometry();
  return {rect.left(), rect.top(), rect.width(), rect.height()};
}

int QtScreenInfo::ColorDepth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 0;
}

WindowPlace PlaceAtUpperThird(const ScreenRect& desktop, int width, int height) {
  return {desktop.left + desktop.width / 2 - width / 2, desktop.top + desktop.height / 3 - height / 2};
}

} // namespace zop
