#include "editor/shell/ProjectHandOver.h"

#include "editor/shell/InstanceBus.h"
#include "editor/shell/InstanceMessage.h"

#include <QDir>
#include <QFileInfo>

namespace zop {

std::u16string ProjectFileIdentity(const std::u16string& path) {
  if (path.empty())
    return {};
  const QFileInfo file(QString::fromStdU16String(path));
  const QString canonical = file.canonicalFilePath();
  return (canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical).toStdU16String();
}

bool IsSameProjectFile(const std::u16string& first, const std::u16string& second) {
  const std::u16string identity = ProjectFileIdentity(first);
  return !identity.empty() && identity == ProjectFileIdentity(second);
}

bool HandOverToRunningInstance(const CInstanceBus& bus, const std::u16string& path) {
  const std::u16string wanted = ProjectFileIdentity(path);
  if (wanted.empty())
    return false;
  for (const QString& peer : bus.PeerSockets()) {
    const std::optional<std::u16string> open = CInstanceBus::AskOpenProject(peer, kHandOverAnswerMs);
    // One that cannot take the message is passed over like one with another project.
    if (open && ProjectFileIdentity(*open) == wanted &&
        CInstanceBus::SendNow(peer, {InstanceMessageKind::Raise, false}, kHandOverAnswerMs))
      return true;
  }
  return false;
}

} // namespace zop
