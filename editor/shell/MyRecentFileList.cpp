#include "editor/shell/MyRecentFileList.h"

#include "editor/shell/AppProfile.h"
#include "editor/shell/PathUtilities.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <stdexcept>

namespace zop {
namespace {

const std::u16string kSection = u"Recent File List";
const std::u16string kNameGap = u"    ";

std::u16string EntryName(int index) { return u"File" + QString::number(index + 1).toStdU16String(); }

std::u16string DoubleAmpersands(const std::u16string& text) {
  std::u16string doubled;
  doubled.reserve(text.size());
  for (char16_t c : text) {
    doubled += c;
    if (c == u'&')
      doubled += c;
  }
  return doubled;
}

std::u16string Slashed(std::u16string path) {
  std::replace(path.begin(), path.end(), u'\\', u'/');
  return path;
}

} // namespace

std::u16string RecentFileFullPath(const std::u16string& path) {
  std::u16string full;
  return ResolveFullPath(full, path) ? full : path;
}

CMyRecentFileList::CMyRecentFileList(CAppProfile& profile, int size)
    : profile_(profile), entries_(static_cast<std::size_t>(std::max(size, 0))) {}

const std::u16string& CMyRecentFileList::Entry(int index) const {
  static const std::u16string none;
  return index >= 0 && index < GetSize() ? entries_[static_cast<std::size_t>(index)] : none;
}

std::vector<std::u16string> CMyRecentFileList::NamesUpToFirstGap() const {
  std::vector<std::u16string> names;
  for (const std::u16string& entry : entries_) {
    if (entry.empty())
      break;
    names.push_back(entry);
  }
  return names;
}

void CMyRecentFileList::ReadList() {
  for (int i = 0; i < GetSize(); ++i)
    entries_[static_cast<std::size_t>(i)] = profile_.GetProfileString(kSection, EntryName(i), u"");
}

void CMyRecentFileList::WriteList() {
  for (int i = 0; i < GetSize(); ++i) {
    const std::u16string& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.empty())
      profile_.RemoveProfileEntry(kSection, EntryName(i));
    else
      profile_.WriteProfileString(kSection, EntryName(i), entry);
  }
}

void CMyRecentFileList::Add(const std::u16string& path) {
  if (path.empty() || entries_.empty())
    return;
  const std::u16string full = RecentFileFullPath(path);
  auto same = std::find(entries_.begin(), entries_.end(), full);
  if (same == entries_.end())
    same = entries_.end() - 1;
  std::rotate(entries_.begin(), same, same + 1);
  entries_.front() = full;
  Changed();
}

void CMyRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize())
    return;
  entries_.erase(entries_.begin() + index);
  entries_.emplace_back();
  Changed();
}

void CMyRecentFileList::Changed() {
  WriteList();
  profile_.Flush();
  ReadList();
  if (broadcast_)
    broadcast_();
}

std::optional<std::u16string>
CMyRecentFileList::GetDisplayName(int index, std::optional<std::u16string_view> currentFolder) const {
  if (index < 0 || index >= GetSize())
    throw std::out_of_range("recent-file index outside the list");
  const std::u16string& entry = entries_[static_cast<std::size_t>(index)];
  if (!currentFolder || entry.empty())
    return std::nullopt;
  return GetPathComponent(entry, PathComponent::Name) + kNameGap + u"|" + Slashed(entry);
}

std::u16string CMyRecentFileList::MenuText(int index) const {
  const std::u16string& entry = Entry(index);
  if (entry.empty())
    return {};
  // Built from the parts, so that a bar inside the name or the path stays a bar.
  return u"&" + QString::number(index + 1).toStdU16String() + u" " +
         DoubleAmpersands(GetPathComponent(entry, PathComponent::Name)) + kNameGap + u"\t" +
         DoubleAmpersands(Slashed(entry));
}

int CMyRecentFileList::GetMaxNameWidth(const QFontMetrics& metrics) const {
  int widest = 0;
  for (const std::u16string& entry : NamesUpToFirstGap()) {
    const QString name = QString::fromStdU16String(GetPathComponent(entry, PathComponent::Name));
    widest = std::max(widest, metrics.horizontalAdvance(name));
  }
  return widest;
}

} // namespace zop
