#include "editor/shell/EditGroupKinds.h"

#include "editor/shell/PathUtilities.h"

#include <algorithm>
#include <array>

namespace zop {

namespace {

struct KindRecordRow {
  NodeKind kind;
  const char16_t* name;
  int icon;
  int button;
};

// OUTPUT shares INPUT's icon.
constexpr std::array<KindRecordRow, 6> kKindRecords{{
    {NodeKind::Main, u"MAIN", 122, 33419},
    {NodeKind::Script, u"SCRIPT", 120, 33420},
    {NodeKind::Pattern, u"PATTERN", 121, 33421},
    {NodeKind::Input, u"INPUT", 123, 33422},
    {NodeKind::Type, u"TYPE", 119, 33428},
    {NodeKind::Output, u"OUTPUT", 123, 33429},
}};

constexpr int kFirstHeaderButton = 33419;

void ClearCurrent(std::vector<EDITGROUPFILE>& files) {
  for (EDITGROUPFILE& file : files)
    file.current = 0;
}

} // namespace

int EditGroupOfKind(NodeKind kind) { return kind == NodeKind::Type || kind == NodeKind::Output ? 1 : 0; }

NodeKind HeaderButtonToKind(int buttonId) {
  switch (buttonId - kFirstHeaderButton) {
  case 0: return NodeKind::Main;
  case 1: return NodeKind::Script;
  case 2: return NodeKind::Pattern;
  case 3: return NodeKind::Input;
  case 9: return NodeKind::Type;
  case 10: return NodeKind::Output;
  default: return NodeKind::None;
  }
}

std::u16string NodeKindToGroupName(NodeKind kind) {
  switch (kind) {
  case NodeKind::Project: return u"zopEdit";
  case NodeKind::Main: return u"MAIN";
  case NodeKind::Script: return u"SCRIPT";
  case NodeKind::Pattern: return u"PATTERN";
  case NodeKind::Input: return u"INPUT";
  case NodeKind::Type: return u"TYPE";
  case NodeKind::Output: return u"OUTPUT";
  case NodeKind::RobotConfiguration: return u"zopRobo";
  case NodeKind::Docu: return u"DOCU";
  default: return u"";
  }
}

FrameId GetCurrentFileWindow(const std::vector<EDITGROUPFILE>& files) {
  const auto it = std::find_if(files.begin(), files.end(), [](const EDITGROUPFILE& f) { return f.current != 0; });
  return it == files.end() ? 0 : it->window;
}

CEditGroupKinds::CEditGroupKinds(FramePathLookup pathOf) : pathOf_(std::move(pathOf)) {}

void CEditGroupKinds::InsertKindRecords() {
  for (const KindRecordRow& row : kKindRecords) {
    EditGroupMap& map = EditGroupOfKind(row.kind) == 1 ? group1_ : group0_;
    map.try_emplace(row.kind, EDITGROUPKIND{row.name, row.icon, row.button, {}});
  }
}

void CEditGroupKinds::Reset() {
  group0_.clear();
  group1_.clear();
}

const EDITGROUPKIND* CEditGroupKinds::Record(NodeKind kind) const {
  const EditGroupMap& map = Map(EditGroupOfKind(kind));
  const auto it = map.find(kind);
  return it == map.end() ? nullptr : &it->second;
}

EDITGROUPKIND* CEditGroupKinds::MutableRecord(NodeKind kind) {
  return const_cast<EDITGROUPKIND*>(Record(kind));
}

bool CEditGroupKinds::Matches(const EDITGROUPFILE& entry, const std::optional<std::u16string>& path) const {
  if (!path)
    return false;
  const std::optional<std::u16string> entryPath = pathOf_(entry.window);
  return entryPath && IsSamePath(*entryPath, *path);
}

void CEditGroupKinds::AddChildToKind(NodeKind kind, FrameId frame) {
  EDITGROUPKIND* record = MutableRecord(kind);
  if (!record)
    return;
  ClearCurrent(record->files);
  const std::optional<std::u16string> path = pathOf_(frame);
  for (EDITGROUPFILE& entry : record->files) {
    if (Matches(entry, path)) {
      entry.current = 1;
      return;
    }
  }
  record->files.push_back({frame, 1});
}

void CEditGroupKinds::RemoveChildFromKind(NodeKind kind, FrameId frame) {
  EDITGROUPKIND* record = MutableRecord(kind);
  if (!record)
    return;
  std::vector<EDITGROUPFILE>& files = record->files;
  ClearCurrent(files);
  const std::optional<std::u16string> path = pathOf_(frame);
  const auto it = std::find_if(files.begin(), files.end(), [&](const EDITGROUPFILE& e) { return Matches(e, path); });
  if (it == files.end())
    return;
  const std::size_t index = static_cast<std::size_t>(it - files.begin());
  files.erase(it);
  if (index == 0 || files.empty())
    return;
  const std::size_t next = index == 1 ? (files.size() >= 2 ? 1 : 0) : index - 1;
  files[next].current = 1;
}

FrameId CEditGroupKinds::SetCurrentFileOfKind(NodeKind kind, const std::u16string& fullPath) {
  EDITGROUPKIND* record = MutableRecord(kind);
  if (!record)
    return 0;
  for (EDITGROUPFILE& entry : record->files) {
    if (Matches(entry, fullPath)) {
      ClearCurrent(record->files);
      entry.current = 1;
      return entry.window;
    }
  }
  return 0;
}

FrameId CEditGroupKinds::CurrentFile(NodeKind kind) const {
  const EDITGROUPKIND* record = Record(kind);
  return record ? GetCurrentFileWindow(record->files) : 0;
}

} // namespace zop
