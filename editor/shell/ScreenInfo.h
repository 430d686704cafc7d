// The screen as zopEdit places its windows on it: the desktop rectangle and the colour
// depth. Tests install their own to place boxes and splash on any desktop.
#pragma once

namespace zop {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class ScreenInfo {
public:
  virtual ~ScreenInfo() = default;
  virtual ScreenRect DesktopRect() const = 0;
  // Bits per pixel.
  virtual int ColorDepth() const = 0;
};

// The primary screen of the running QGuiApplication.
class QtScreenInfo final : public ScreenInfo {
public:
  ScreenRect DesktopRect() const override;
  int ColorDepth() const override;
};

// Where a window of width × height sits: centred across, its centre at a third of the
// height (integer division, as on the desktop it was made for).
struct WindowPlace {
  int x = 0;
  int y = 0;
};
WindowPlace PlaceAtUpperThird(const ScreenRect& desktop, int width, int height);

} // namespace zop
