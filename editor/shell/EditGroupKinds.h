// The kind maps of the two editor groups: per kind its name, icon, header button and the
// frames that show its documents, one of them current. A plain model: frames are ids, and
// a lookup gives the path of a frame's document.
#pragma once

#include "editor/shell/NodeKind.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zop {

// A child frame's id; 0 is none.
using FrameId = std::uint64_t;

struct EDITGROUPFILE {
  FrameId window = 0;
  int current = 0; // 1 for the kind's current file; at most one entry of a list
};

struct EDITGROUPKIND {
  std::u16string name;
  int icon = 0;
  int button = 0; // the header button's command id
  std::vector<EDITGROUPFILE> files; // in the order the frames were added
};

using EditGroupMap = std::map<NodeKind, EDITGROUPKIND>;

// The group a kind's documents land in: 1 for TYPE and OUTPUT, else 0.
int EditGroupOfKind(NodeKind kind);
// The kind of a header button 33419..33422, 33428, 33429; None for any other id.
NodeKind HeaderButtonToKind(int buttonId);
// "MAIN", "SCRIPT", ... for the kinds of the project tree; "" for every other kind.
std::u16string NodeKindToGroupName(NodeKind kind);
// The first entry whose current flag is set; 0 when none is.
FrameId GetCurrentFileWindow(const std::vector<EDITGROUPFILE>& files);

class CEditGroupKinds {
public:
  // The path of the document a frame shows; nullopt when the frame is gone.
  using FramePathLookup = std::function<std::optional<std::u16string>(FrameId)>;

  explicit CEditGroupKinds(FramePathLookup pathOf);

  // The six records of the two groups; a kind that has one keeps it, with its files.
  void InsertKindRecords();
  void Reset();

  const EditGroupMap& Map(int group) const { return group == 1 ? group1_ : group0_; }
  // The kind's record in its group's map; null when it has none.
  const EDITGROUPKIND* Record(NodeKind kind) const;

  // The frame becomes the kind's current file, appended unless a listed frame shows the
  // same document. Nothing for a kind without a record.
  void AddChildToKind(NodeKind kind, FrameId frame);
  // Removes the entry showing the frame's document; the entry before it (the new second
  // when it was the second, none when it was the first) becomes current.
  void RemoveChildFromKind(NodeKind kind, FrameId frame);
  // The listed frame whose document has fullPath, made current; 0, flags unchanged, when
  // none has.
  FrameId SetCurrentFileOfKind(NodeKind kind, const std::u16string& fullPath);
  FrameId CurrentFile(NodeKind kind) const;

private:
  EDITGROUPKIND* MutableRecord(NodeKind kind);
  bool Matches(const EDITGROUPFILE& entry, const std::optional<std::u16string>& path) const;

  FramePathLookup pathOf_;
  EditGroupMap group0_;
  EditGroupMap group1_;
};

} // namespace zop
