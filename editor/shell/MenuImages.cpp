#include "editor/shell/MenuImages.h"

#include "editor/shell/CommandImages.h"

#include <QAction>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QString>
#include <QStyle>

#include <algorithm>

namespace zop {

namespace {

constexpr int kSubmenu = -1;
constexpr int kFirstRecentFile = 57616;
constexpr int kStart = 32984;
constexpr int kNewProject = 32887;
constexpr int kCloseProject = 32889;
constexpr int kAddFileEntry = 32995;
constexpr int kCreateFile = 32996;
constexpr int kGroupCreateFile = 33048;
constexpr int kGroupAddFileEntry = 33049;
constexpr int kCopyFileNameOnly = 33007;
constexpr int kNewMainFile = 33301;
constexpr int kExistingMainFile = 33320;
constexpr int kFirstCreateProjectEntry = 33221;
// Commands that exist only to lend their image.
constexpr int kImageCopyFileName = 33010;
constexpr int kImageReplaceWith = 33011;
constexpr int kImageNewFiles = 33050;
constexpr int kImageExistingFiles = 33051;
constexpr int kImageInsert = 35801;
constexpr int kImageInsertFileName = 35802;

struct CommandRange {
  int first, last;
  bool Holds(int command) const { return command >= first && command <= last; }
};
constexpr CommandRange kReplaceWithEntries{33600, 34600};
constexpr CommandRange kInsertEntries{34700, 35700};
constexpr CommandRange kInsertFileName{35706, 35708};
constexpr CommandRange kCreateProjectEntries{33221, 33236};

bool HasCommand(const MenuItemShape& item, CommandRange range) {
  return std::any_of(item.items.begin(), item.items.end(),
                     [range](const MenuItemShape& sub) { return range.Holds(sub.command); });
}

bool HasCommand(const MenuItemShape& item, int command) { return HasCommand(item, CommandRange{command, command}); }

MenuImage Image(int command) { return {MenuImageKind::Command, command}; }

MenuImage FixedImage(int command) {
  switch (command) {
  case kCloseProject:
    return Image(kCloseProject);
  case kAddFileEntry:
    return Image(kGroupAddFileEntry);
  case kCreateFile:
    return Image(kGroupCreateFile);
  default:
    return {};
  }
}

} // namespace

std::vector<MenuImage> PopupMenuImages(const std::vector<MenuItemShape>& items) {
  std::vector<MenuImage> images(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItemShape& item = items[i];
    MenuImage& image = images[i];
    image = FixedImage(item.command);
    if (item.command == 0)
      continue;
    if (std::any_of(item.items.begin(), item.items.end(), [](const MenuItemShape& sub) {
          return sub.command == kSubmenu && HasCommand(sub, kInsertEntries);
        }))
      image = Image(kImageInsert);
    if (kReplaceWithEntries.Holds(item.command) || kInsertEntries.Holds(item.command) ||
        kCreateProjectEntries.Holds(item.command))
      image = Image(kStart); // every such entry runs a robot
    // Later tests win over earlier ones.
    if (HasCommand(item, kReplaceWithEntries))
      image = Image(kImageReplaceWith);
    if (HasCommand(item, kInsertEntries))
      image = Image(kImageInsert);
    if (HasCommand(item, kInsertFileName))
      image = Image(kImageInsertFileName);
    if (HasCommand(item, kCopyFileNameOnly))
      image = Image(kImageCopyFileName);
    for (const MenuItemShape& sub : item.items) {
      if (sub.command == kNewMainFile || sub.command == kExistingMainFile) {
        image = Image(sub.command == kNewMainFile ? kImageNewFiles : kImageExistingFiles);
        break;
      }
    }
    if (HasCommand(item, kFirstCreateProjectEntry))
      image = Image(kNewProject);
    if (HasCommand(item, kFirstRecentFile)) {
      image = {MenuImageKind::Program, 0};
      break;
    }
  }
  return images;
}

bool MarksContextItem(int command) { return command == kGroupAddFileEntry || command == kAddFileEntry; }

namespace {

int ActionCommand(const QAction& action) {
  bool ok = false;
  const int data = action.data().toInt(&ok);
  return ok ? data : action.objectName().toInt();
}

MenuItemShape Shape(const QAction& action) {
  if (action.isSeparator())
    return {};
  QMenu* submenu = action.menu();
  if (!submenu)
    return {ActionCommand(action), {}};
  MenuItemShape shape{kSubmenu, {}};
  for (const QAction* sub : submenu->actions())
    shape.items.push_back(Shape(*sub));
  return shape;
}

} // namespace

void ApplyPopupImages(QMenu& menu) {
  const QList<QAction*> actions = menu.actions();
  std::vector<MenuItemShape> shapes;
  shapes.reserve(static_cast<std::size_t>(actions.size()));
  for (const QAction* action : actions)
    shapes.push_back(Shape(*action));
  const std::vector<MenuImage> images = PopupMenuImages(shapes);
  for (std::size_t i = 0; i < images.size(); ++i) {
    QAction& action = *actions[static_cast<qsizetype>(i)];
    switch (images[i].kind) {
    case MenuImageKind::Unchanged:
      if (action.icon().isNull() && !action.isSeparator())
        action.setIcon(CommandImage(ActionCommand(action)));
      break;
    case MenuImageKind::Command:
      action.setIcon(CommandImage(images[i].command));
      break;
    case MenuImageKind::Program:
      action.setIcon(ResourceIcon(IconResource::Program));
      break;
    }
  }
}

QIcon FileKindIcon(const std::u16string& path) {
  const QFileInfo file(QString::fromStdU16String(path));
  QFileIconProvider provider;
  QIcon icon = file.exists() ? provider.icon(file) : QIcon();
  if (icon.isNull())
    icon = provider.icon(QAbstractFileIconProvider::File);
  if (icon.isNull() && QApplication::style())
    icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  return icon;
}

} // namespace zop
