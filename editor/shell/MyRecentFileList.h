// The recent projects: ten full paths, newest first, kept in the profile's group "Recent
// File List" as "File1" to "File10". Every running zopEdit shares them: after each change
// the list is written, read back, and announced (the application broadcasts "LoadMRUList"
// on the instance bus); an instance that hears of it reads the list again, so the last
// writer's list is what all of them show.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFontMetrics;

namespace zop {

class CAppProfile;

inline constexpr int kFirstRecentFileCommand = 57616;
inline constexpr int kLastRecentFileCommand = 57631;
inline constexpr int kRecentFileCount = 10;

class CMyRecentFileList {
public:
  // The list of size entries over the profile; empty until ReadList.
  explicit CMyRecentFileList(CAppProfile& profile, int size = kRecentFileCount);

  // Runs after every change this list wrote.
  void SetChangeBroadcast(std::function<void()> broadcast) { broadcast_ = std::move(broadcast); }

  int GetSize() const { return static_cast<int>(entries_.size()); }
  // The entry at index; "" for an empty one or an index outside the list.
  const std::u16string& Entry(int index) const;
  // The entries in order up to the first empty one.
  std::vector<std::u16string> NamesUpToFirstGap() const;

  void ReadList();
  void WriteList();

  // The path, made full, goes to the front; the same path (compared exactly) leaves its
  // old place, and the oldest falls off a full list.
  void Add(const std::u16string& path);
  // The entry goes and the later ones move up; an index outside the list does nothing.
  void Remove(int index);

  // "name    |path": the file's name without extension, four blanks and a bar, then the
  // path with '\' turned into '/'. Nothing without a current folder or for an empty
  // entry; an index outside the list throws std::out_of_range.
  std::optional<std::u16string> GetDisplayName(int index, std::optional<std::u16string_view> currentFolder) const;
  // The menu text of entry index: "&<n> " and the display name, every '&' doubled and
  // the bar a tab (the path column); "" for an empty entry.
  std::u16string MenuText(int index) const;
  // The widest file name without extension, in metrics, over the entries up to the first
  // empty one; 0 for none.
  int GetMaxNameWidth(const QFontMetrics& metrics) const;

private:
  void Changed();

  CAppProfile& profile_;
  std::vector<std::u16string> entries_;
  std::function<void()> broadcast_;
};

// The full form of a path as the list keeps it: absolute and lexically clean, '/' form;
// the path itself when it cannot be made full.
std::u16string RecentFileFullPath(const std::u16string& path);

} // namespace zop
