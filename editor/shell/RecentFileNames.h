// The recent projects as the profile's "Recent File List" holds them ("File1" to
// "File10", newest first), and their menu entries: commands 57616 onward, each with the
// icon of its file's kind.
#pragma once

#include <string>
#include <vector>

class QIcon;
class QMenu;

namespace zop {

class CAppProfile;

inline constexpr int kFirstRecentFileCommand = 57616;
inline constexpr int kRecentFileCount = 10;
// Commands 57616 to 57630 may carry a recent file's icon.
inline constexpr int kRecentFileImageCount = 15;

// The entries in order up to the first empty one.
std::vector<std::u16string> GetRecentFileNames(const CAppProfile& profile);

// "name\tpath": the file's name without extension, a tab and the path in '/' form, every
// '&' doubled so that it shows.
std::u16string RecentFileMenuText(const std::u16string& path);

// The image of a recent-file command: 57616 + k shows the icon of the kind of the k-th
// name, up to 57630; a null icon beyond the names and for other commands.
QIcon RecentFileCommandIcon(const std::vector<std::u16string>& names, int command);

// Appends one action per name (data its command, text RecentFileMenuText, the icon of the
// file's kind as RecentFileCommandIcon gives it); none for no name.
void AddRecentFileActions(QMenu& menu, const std::vector<std::u16string>& names);

} // namespace zop
