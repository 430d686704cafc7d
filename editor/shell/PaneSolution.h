// The solution pane: a pane with nothing in it yet.
#pragma once

#include "editor/shell/MyPane.h"

namespace zop {

class CPaneSolution : public CMyPane {
  Q_OBJECT
public:
  static constexpr int kId = 32403;
  static constexpr int kIconId = 382;
  explicit CPaneSolution(QWidget* parent = nullptr);
};

} // namespace zop
