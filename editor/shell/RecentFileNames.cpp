#include "editor/shell/RecentFileNames.h"

#include "editor/shell/AppProfile.h"
#include "editor/shell/MenuImages.h"
#include "editor/shell/PathUtilities.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QString>

#include <algorithm>

namespace zop {

namespace {

const std::u16string kSectionRecentFiles = u"Recent File List";

std::u16string DoubleAmpersands(const std::u16string& text) {
  std::u16string doubled;
  for (char16_t c : text) {
    doubled += c;
    if (c == u'&')
      doubled += c;
  }
  return doubled;
}

} // namespace

std::vector<std::u16string> GetRecentFileNames(const CAppProfile& profile) {
  std::vector<std::u16string> names;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const std::u16string entry = u"File" + QString::number(i).toStdU16String();
    std::u16string name = profile.GetProfileString(kSectionRecentFiles, entry, u"");
    if (name.empty())
      break;
    names.push_back(std::move(name));
  }
  return names;
}

std::u16string RecentFileMenuText(const std::u16string& path) {
  std::u16string slashed = path;
  std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
  return DoubleAmpersands(GetPathComponent(path, PathComponent::Name)) + u"\t" + DoubleAmpersands(slashed);
}

QIcon RecentFileCommandIcon(const std::vector<std::u16string>& names, int command) {
  const int k = command - kFirstRecentFileCommand;
  if (k < 0 || k >= kRecentFileImageCount || k >= static_cast<int>(names.size()))
    return {};
  return FileKindIcon(names[static_cast<std::size_t>(k)]);
}

void AddRecentFileActions(QMenu& menu, const std::vector<std::u16string>& names) {
  for (std::size_t k = 0; k < names.size(); ++k) {
    const int command = kFirstRecentFileCommand + static_cast<int>(k);
    QAction* action = menu.addAction(QString::fromStdU16String(RecentFileMenuText(names[k])));
    action->setData(command);
    action->setIcon(RecentFileCommandIcon(names, command));
  }
}

} // namespace zop
