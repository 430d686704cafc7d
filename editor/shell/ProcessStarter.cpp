#include "editor/shell/ProcessStarter.h"

#include <QProcess>
#include <QStringList>

namespace zop {

bool QtProcessStarter::StartDetached(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  QStringList list;
  for (const std::u16string& argument : arguments)
    list << QString::fromStdU16String(argument);
  return QProcess::startDetached(QString::fromStdU16String(program), list);
}

} // namespace zop
