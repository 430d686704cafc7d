// A desktop of any size for placement tests.
#pragma once

#include "editor/shell/ScreenInfo.h"

namespace zop::test {

class FixedScreenInfo final : public ScreenInfo {
public:
  explicit FixedScreenInfo(ScreenRect rect, int depth = 32) : rect_(rect), depth_(depth) {}
  ScreenRect DesktopRect() const override { return rect_; }
  int ColorDepth() const override { return depth_; }

private:
  ScreenRect rect_;
  int depth_;
};

} // namespace zop::test
