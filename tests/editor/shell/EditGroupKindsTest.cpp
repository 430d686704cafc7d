#include "editor/shell/EditGroupKinds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zop {
namespace {

// Frames are ids; a frame shows the document at its path until it is closed.
struct Frames {
  std::map<FrameId, std::u16string> paths;
  CEditGroupKinds kinds{[this](FrameId id) -> std::optional<std::u16string> {
    const auto it = paths.find(id);
    if (it == paths.end())
      return std::nullopt;
    return it->second;
  }};
  Frames() { kinds.InsertKindRecords(); }

  std::vector<EDITGROUPFILE> Files(NodeKind kind) const { return kinds.Record(kind)->files; }
};

std::vector<int> CurrentFlags(const std::vector<EDITGROUPFILE>& files) {
  std::vector<int> flags;
  for (const EDITGROUPFILE& file : files)
    flags.push_back(file.current);
  return flags;
}

TEST(CEditGroupKinds, RecordsSplitTheKindsIntoTheTwoGroups) {
  Frames frames;
  std::vector<std::u16string> names0, names1;
  for (const auto& [kind, record] : frames.kinds.Map(0))
    names0.push_back(record.name);
  for (const auto& [kind, record] : frames.kinds.Map(1))
    names1.push_back(record.name);
  EXPECT_EQ(names0, (std::vector<std::u16string>{u"MAIN", u"SCRIPT", u"PATTERN", u"INPUT"}));
  EXPECT_EQ(names1, (std::vector<std::u16string>{u"TYPE", u"OUTPUT"}));
  EXPECT_EQ(frames.kinds.Record(NodeKind::Output)->icon, 123);
  EXPECT_EQ(frames.kinds.Record(NodeKind::Output)->button, 33429);
  EXPECT_EQ(frames.kinds.Record(NodeKind::RobotConfiguration), nullptr);
}

TEST(CEditGroupKinds, InsertingAgainKeepsAKindsFiles) {
  Frames frames;
  frames.paths[1] = u"/p/a.zop";
  frames.kinds.AddChildToKind(NodeKind::Main, 1);
  frames.kinds.InsertKindRecords();
  EXPECT_EQ(frames.Files(NodeKind::Main).size(), 1u);
  frames.kinds.Reset();
  EXPECT_EQ(frames.kinds.Record(NodeKind::Main), nullptr);
}

TEST(CEditGroupKinds, AddingAListedDocumentMakesItCurrentAndAppendsNothing) {
  Frames frames;
  frames.paths = {{1, u"/p/a.zop"}, {2, u"/p/b.zop"}, {3, u"/p/a.zop"}};
  frames.kinds.AddChildToKind(NodeKind::Main, 1);
  frames.kinds.AddChildToKind(NodeKind::Main, 2);
  EXPECT_EQ(CurrentFlags(frames.Files(NodeKind::Main)), (std::vector<int>{0, 1}));
  frames.kinds.AddChildToKind(NodeKind::Main, 3); // another frame of a.zop
  EXPECT_EQ(CurrentFlags(frames.Files(NodeKind::Main)), (std::vector<int>{1, 0}));
  EXPECT_EQ(frames.kinds.CurrentFile(NodeKind::Main), 1u);
}

TEST(CEditGroupKinds, RemovingAnEntryMakesItsNeighbourCurrent) {
  struct Case {
    int entries;
    FrameId removed;
    std::vector<FrameId> left;
    FrameId current; // 0: none
  } cases[] = {
      {3, 1, {2, 3}, 0},
      {3, 2, {1, 3}, 3}, // the new second
      {3, 3, {1, 2}, 2},
      {2, 2, {1}, 1},
      {4, 4, {1, 2, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries, removing " << c.removed);
    Frames frames;
    for (int i = 1; i <= c.entries; ++i) {
      frames.paths[i] = u"/p/t" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".zdt";
      frames.kinds.AddChildToKind(NodeKind::Type, i);
    }
    frames.kinds.RemoveChildFromKind(NodeKind::Type, c.removed);
    std::vector<FrameId> left;
    for (const EDITGROUPFILE& file : frames.Files(NodeKind::Type))
      left.push_back(file.window);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(frames.kinds.CurrentFile(NodeKind::Type), c.current);
  }
}

TEST(CEditGroupKinds, AnUnlistedOrClosedFrameMatchesNothing) {
  Frames frames;
  frames.paths = {{1, u"/p/a.zop"}, {2, u"/p/b.zop"}};
  frames.kinds.AddChildToKind(NodeKind::Main, 1);
  frames.kinds.RemoveChildFromKind(NodeKind::Main, 2);
  EXPECT_EQ(frames.Files(NodeKind::Main).size(), 1u);
  EXPECT_EQ(frames.kinds.CurrentFile(NodeKind::Main), 0u) << "flags are cleared first";

  frames.paths.erase(1); // its window is gone
  frames.kinds.AddChildToKind(NodeKind::Main, 2);
  frames.paths[3] = u"/p/a.zop";
  frames.kinds.AddChildToKind(NodeKind::Main, 3);
  EXPECT_EQ(frames.Files(NodeKind::Main).size(), 3u);
}

TEST(CEditGroupKinds, SetCurrentFileOfKindGivesTheFrameOrNone) {
  Frames frames;
  frames.paths = {{1, u"/p/in/a.txt"}, {2, u"/p/in/b.txt"}};
  frames.kinds.AddChildToKind(NodeKind::Input, 1);
  frames.kinds.AddChildToKind(NodeKind::Input, 2);
  EXPECT_EQ(frames.kinds.SetCurrentFileOfKind(NodeKind::Input, u"/p/in//a.txt"), 1u);
  EXPECT_EQ(CurrentFlags(frames.Files(NodeKind::Input)), (std::vector<int>{1, 0}));
  EXPECT_EQ(frames.kinds.SetCurrentFileOfKind(NodeKind::Input, u"/p/in/c.txt"), 0u);
  EXPECT_EQ(CurrentFlags(frames.Files(NodeKind::Input)), (std::vector<int>{1, 0})) << "flags unchanged";
  EXPECT_EQ(frames.kinds.SetCurrentFileOfKind(NodeKind::Docu, u"/p/in/a.txt"), 0u);
}

TEST(EditGroupKinds, HeaderButtonsAndGroupsOfKinds) {
  const std::pair<int, NodeKind> buttons[] = {
      {33419, NodeKind::Main}, {33420, NodeKind::Script}, {33421, NodeKind::Pattern}, {33422, NodeKind::Input},
      {33428, NodeKind::Type}, {33429, NodeKind::Output}, {33423, NodeKind::None},   {33418, NodeKind::None},
  };
  for (const auto& [button, kind] : buttons)
    EXPECT_EQ(HeaderButtonToKind(button), kind) << button;
  EXPECT_EQ(EditGroupOfKind(NodeKind::Type), 1);
  EXPECT_EQ(EditGroupOfKind(NodeKind::Output), 1);
  EXPECT_EQ(EditGroupOfKind(NodeKind::Input), 0);
  EXPECT_EQ(NodeKindToGroupName(NodeKind::RobotConfiguration), u"zopRobo");
  EXPECT_EQ(NodeKindToGroupName(NodeKind::None), u"");
}

} // namespace
} // namespace zop
