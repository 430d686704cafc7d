#include "editor/shell/PageSetupPrompt.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace zop {

QtPageSetupPrompt::QtPageSetupPrompt() = default;

QtPageSetupPrompt::~QtPageSetupPrompt() = default;

void QtPageSetupPrompt::ShowPageSetup(QWidget* parent) {
  if (!printer_)
    printer_ = std::make_unique<QPrinter>();
  QPageSetupDialog dialog(printer_.get(), parent);
  dialog.exec();
}

} // namespace zop
