// The recent files in a menu: the menu's recent-file commands (57616 onward) become one
// item per entry of the recent list, each with its menu text and its file's icon.
#pragma once

#include <QString>

#include <string>
#include <vector>

class QIcon;
class QMenu;

namespace zop {

class CMyRecentFileList;
class CommandRegistry;

// Commands 57616 to 57630 may carry a recent file's icon.
inline constexpr int kRecentFileImageCount = 15;

// The image of a recent-file command: 57616 + k shows the icon of the kind of the k-th
// name, up to 57630; a null icon beyond the names and for other commands.
QIcon RecentFileCommandIcon(const std::vector<std::u16string>& names, int command);

// Puts the actions of commands 57616 onward, one per entry up to the first empty one, in
// the place of the menu's recent-file actions (at the end when it has none). An empty list
// leaves 57616 there with the text placeholder.
void FillRecentFileMenu(QMenu& menu, const CMyRecentFileList& list, CommandRegistry& commands,
                        const QString& placeholder);

} // namespace zop
