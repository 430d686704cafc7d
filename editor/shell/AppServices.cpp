#include "editor/shell/AppServices.h"

#include "editor/shell/LanguageTexts.h"

#include <QWidget>

namespace zop {

AppServices* AppServicesOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget())
    if (const auto* holder = dynamic_cast<const AppServicesHolder*>(widget))
      return &holder->App();
  return nullptr;
}

const CLanguageTexts& LanguageTextsOf(const QWidget* widget) {
  const AppServices* app = AppServicesOf(widget);
  return app ? app->Texts() : CLanguageTexts::BuiltIn();
}

} // namespace zop
