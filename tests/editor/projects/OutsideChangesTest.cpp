#include "editor/projects/ZopEditDoc.h"
#include "editor/shell/ChildFrame.h"
#include "editor/shell/OutsideChanges.h"
#include "editor/shell/RegisteredMessages.h"
#include "editor/shell/ReloadPrompt.h"
#include "tests/editor/projects/EditorGroupsWindow.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>

namespace zop {
namespace {

namespace fs = std::filesystem;
using test::EditorGroupsWindow;

// Answers from a script and records the files it was asked about.
class ScriptedReloadPrompt final : public ReloadPrompt {
public:
  ReloadAnswer AskReload(QWidget*, const std::u16string& path) override {
    asked.push_back(path);
    if (whileAsking)
      whileAsking();
    if (answers.empty())
      return ReloadAnswer::NoForAll;
    const ReloadAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<ReloadAnswer> answers;
  std::vector<std::u16string> asked;
  // What the dialog's event loop does meanwhile.
  std::function<void()> whileAsking;
};

class OutsideChangesTest : public testing::Test {
protected:
  void SetUp() override {
    auto prompt = std::make_unique<ScriptedReloadPrompt>();
    reload = prompt.get();
    w.projects.SetReloadPrompt(std::move(prompt));
    test::WriteBytes(dir / "p.zopEdit", "<zopEdit/>");
    ASSERT_TRUE(w.projects.OpenProjectFile(dir.utf16("p.zopEdit")));
  }

  zopEditDoc* Open(const std::string& name, NodeKind kind = NodeKind::Main) {
    test::WriteBytes(dir / name, "old " + name);
    CChildFrame* frame = w.groups.AddDocument(w.projects.Templates()->OpenTextDocument(dir.utf16(name)), kind);
    return static_cast<zopEditDoc*>(frame->Document());
  }
  // New text, and a last-write time a minute later than before.
  void ChangeOutside(const std::string& name) {
    const fs::file_time_type before = fs::last_write_time(dir / name);
    test::WriteBytes(dir / name, "new " + name);
    fs::last_write_time(dir / name, before + std::chrono::minutes(1));
  }
  int Resumes() const { return w.projects.GetFileWatch()->ResumeCount(); }
  static std::u16string Text(const zopEditDoc* document) { return document->Text(); }

  test::TempDir dir;
  EditorGroupsWindow w;
  COutsideChanges outside{w.groups, w.projects, &w.window};
  ScriptedReloadPrompt* reload = nullptr;
};

TEST_F(OutsideChangesTest, YesForAllReloadsEveryChangedDocumentAfterOneQuestion) {
  zopEditDoc* a = Open("a.zop");
  zopEditDoc* b = Open("b.zdt", NodeKind::Type);
  ChangeOutside("a.zop");
  ChangeOutside("b.zdt");
  reload->answers = {ReloadAnswer::YesForAll};
  outside.OnFileModifiedOutside(a);
  EXPECT_EQ(reload->asked, (std::vector<std::u16string>{dir.utf16("a.zop")}));
  EXPECT_EQ(Text(a), u"new a.zop");
  EXPECT_EQ(Text(b), u"new b.zdt");
  EXPECT_EQ(b->View()->toPlainText(), "new b.zdt");
  EXPECT_FALSE(b->IsModified());
  EXPECT_EQ(Resumes(), 1);
  // Both stamps are the files' own now: the next notification asks nothing.
  outside.OnFileModifiedOutside(a);
  EXPECT_EQ(reload->asked.size(), 1u);
  EXPECT_EQ(Resumes(), 2);
}

TEST_F(OutsideChangesTest, ADocumentClosedWhileAskedIsPassedOver) {
  Open("a.zop");
  zopEditDoc* b = Open("b.zop");
  ChangeOutside("a.zop");
  ChangeOutside("b.zop");
  reload->answers = {ReloadAnswer::YesForAll};
  reload->whileAsking = [this] {
    reload->whileAsking = nullptr;
    w.groups.CloseFrame(w.groups.GetTabGroup(0)->Frame(0));
  };
  outside.OnFileModifiedOutside(b);
  EXPECT_EQ(reload->asked.size(), 1u);
  EXPECT_EQ(w.groups.CountOpenTabs(), 1);
  EXPECT_EQ(Text(b), u"new b.zop") << "the answer still holds for the rest";
}

TEST_F(OutsideChangesTest, YesReloadsAndShowsTheDocumentsKind) {
  w.groups.ArrangeTabGroups();
  zopEditDoc* a = Open("a.zop");
  w.groups.ActivateFrame(w.groups.GetTabGroup(0)->Frame(0));
  ChangeOutside("a.zop");
  reload->answers = {ReloadAnswer::Yes};
  outside.OnFileModifiedOutside(a);
  EXPECT_EQ(Text(a), u"new a.zop");
  EXPECT_EQ(w.groups.GetTabGroup(0)->CurrentFrame()->Document(), a);
}

TEST_F(OutsideChangesTest, NoForAllStopsThePassAndTheRestIsAskedNextTime) {
  zopEditDoc* a = Open("a.zop");
  zopEditDoc* b = Open("b.zop");
  const FileTimeEntry oldStampB = b->FileStamp();
  ChangeOutside("a.zop");
  ChangeOutside("b.zop");
  reload->answers = {ReloadAnswer::NoForAll, ReloadAnswer::No};
  outside.OnFileModifiedOutside(b);
  EXPECT_EQ(reload->asked.size(), 1u);
  EXPECT_EQ(Text(a), u"old a.zop");
  EXPECT_NE(a->FileStamp().time.ticks, 0u);
  EXPECT_EQ(b->FileStamp().time.ticks, oldStampB.time.ticks) << "the second is passed over";

  outside.OnFileModifiedOutside(b);
  EXPECT_EQ(reload->asked, (std::vector<std::u16string>{dir.utf16("a.zop"), dir.utf16("b.zop")}));
  EXPECT_EQ(Text(b), u"old b.zop") << "no keeps the text";
  EXPECT_NE(b->FileStamp().time.ticks, oldStampB.time.ticks) << "and takes the file's stamp";
  outside.OnFileModifiedOutside(b);
  EXPECT_EQ(reload->asked.size(), 2u);
  EXPECT_EQ(Resumes(), 3);
}

TEST_F(OutsideChangesTest, AFailedReloadKeepsTextAndStampAndAsksAgain) {
  zopEditDoc* a = Open("a.zop");
  const FileTimeEntry oldStamp = a->FileStamp();
  // Its times still read, its text does not.
  fs::remove(dir / "a.zop");
  fs::create_directory(dir / "a.zop");
  fs::last_write_time(dir / "a.zop", fs::file_time_type::clock::now() + std::chrono::minutes(1));
  reload->answers = {ReloadAnswer::Yes, ReloadAnswer::No};
  outside.OnFileModifiedOutside(a);
  EXPECT_EQ(Text(a), u"old a.zop");
  EXPECT_EQ(a->FileStamp().time.ticks, oldStamp.time.ticks);
  outside.OnFileModifiedOutside(a);
  EXPECT_EQ(reload->asked.size(), 2u);
}

TEST_F(OutsideChangesTest, ADeletedFilesTabClosesAndIsMarkedMissingOnce) {
  zopEditDoc* a = Open("a.zop");
  QPointer<QObject> guard(a);
  Open("b.zop");
  fs::remove(dir / "a.zop");
  outside.OnFileDeletedOutside(a);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(w.groups.CountOpenTabs(), 1);
  EXPECT_EQ(w.Tree().missingCalls, (std::vector<std::u16string>{dir.utf16("a.zop")}));
  EXPECT_TRUE(reload->asked.empty());
  EXPECT_EQ(Resumes(), 0) << "the watch does not wait after a deletion";
  outside.OnFileDeletedOutside(guard);
  EXPECT_EQ(w.Tree().missingCalls.size(), 1u);
}

TEST_F(OutsideChangesTest, ANotificationForADocumentNotOpenChecksNothingButRefreshesTheTree) {
  Open("a.zop");
  ChangeOutside("a.zop");
  test::WriteBytes(dir / "back.zop", "x");
  CWSFileItem back;
  back.itemType = kFileItemType;
  back.kind = NodeKind::Main;
  back.name = u"back.zop";
  back.path = dir.utf16();
  back.missing = true;
  QTreeWidgetItem* backItem = w.Tree().AddFileItem(back);
  CWSFileItem gone = back;
  gone.name = u"gone.zop";
  QTreeWidgetItem* goneItem = w.Tree().AddFileItem(gone);

  std::unique_ptr<EditorDocument> closed = w.projects.Templates()->OpenTextDocument(dir.utf16("a.zop"));
  outside.OnFileModifiedOutside(closed.get());
  EXPECT_TRUE(reload->asked.empty());
  EXPECT_FALSE(w.Tree().ItemData(backItem)->missing);
  EXPECT_EQ(w.Tree().ItemData(backItem)->fullPath, dir.utf16("back.zop"));
  EXPECT_EQ(w.Tree().GetItemImage(*w.Tree().ItemData(backItem)), static_cast<int>(NodeKind::Main));
  EXPECT_TRUE(w.Tree().ItemData(goneItem)->missing);
  EXPECT_EQ(Resumes(), 1);
  outside.OnFileDeletedOutside(nullptr);
  EXPECT_EQ(Resumes(), 1);
}

TEST_F(OutsideChangesTest, AnEventWhoseDocumentClosedBeforeDeliveryIsSkipped) {
  zopEditDoc* a = Open("a.zop");
  Open("b.zop");
  ChangeOutside("b.zop");
  PostRegisteredMessage(&outside, RegisteredMessage::FileWatchNotifyFileModifiedOutside, {u"", a});
  PostRegisteredMessage(&outside, RegisteredMessage::FileWatchNotifyFileDeletedOutside, {u"", a});
  w.groups.CloseFrame(w.groups.GetTabGroup(0)->Frame(0));
  QCoreApplication::sendPostedEvents(&outside);
  EXPECT_TRUE(reload->asked.empty());
  EXPECT_EQ(Resumes(), 1);
}

TEST_F(OutsideChangesTest, WithoutAProjectNothingIsResumed) {
  zopEditDoc* a = Open("a.zop");
  w.projects.OnCloseDocument();
  EXPECT_EQ(w.projects.GetFileWatch(), nullptr);
  outside.OnFileModifiedOutside(a); // no watch to resume, no crash
  EXPECT_TRUE(reload->asked.empty());
}

} // namespace
} // namespace zop
