#include "editor/shell/UrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace zop {

void CQtUrlOpener::OpenUrl(const std::u16string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdU16String(url)));
}

} // namespace zop
