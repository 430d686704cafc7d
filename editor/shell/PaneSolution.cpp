#include "editor/shell/PaneSolution.h"

namespace zop {

CPaneSolution::CPaneSolution(QWidget* parent) : CMyPane(kId, u"Solution", parent) {}

} // namespace zop
