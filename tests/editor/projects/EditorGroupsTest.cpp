#include "editor/projects/ZopEditDoc.h"
#include "editor/shell/ChildFrame.h"
#include "editor/shell/StaticDisplayFileName.h"
#include "editor/shell/WndHeaderEditGroup.h"
#include "editor/shell/ZopEditApp.h"
#include "tests/editor/projects/EditorGroupsWindow.h"
#include "tests/editor/projects/StartedApp.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zop {
namespace {

using test::EditorGroupsWindow;

QStringList ButtonIds(const CWndHeaderEditGroup& header) {
  QStringList ids;
  for (const QToolButton* button : header.KindButtons())
    ids << button->objectName();
  return ids;
}

class EditorGroupsTest : public testing::Test {
protected:
  void SetUp() override { w.groups.ArrangeTabGroups(); }

  // A text document of kind, opened from a new file.
  CChildFrame* OpenText(const std::string& name, NodeKind kind) {
    test::WriteBytes(dir / name, "text of " + name + "\n");
    return w.groups.AddDocument(w.projects.Templates()->OpenTextDocument(dir.utf16(name)), kind);
  }
  const std::vector<EDITGROUPFILE>& Files(NodeKind kind) const { return w.groups.Kinds().Record(kind)->files; }

  test::TempDir dir;
  EditorGroupsWindow w;
};

TEST_F(EditorGroupsTest, ArrangingOpensOneFolderViewPerKindInItsGroup) {
  EXPECT_EQ(w.TabTexts(0), (QStringList{"MAIN", "SCRIPT", "PATTERN", "INPUT"}));
  EXPECT_EQ(w.TabTexts(1), (QStringList{"TYPE", "OUTPUT"}));
  const TabGroup* group1 = w.groups.GetTabGroup(1);
  EXPECT_EQ(group1->tabToolTip(1), "OUTPUT") << "a folder view's tooltip is its title";
  EXPECT_TRUE(group1->Frame(1)->IsFolderView());
  EXPECT_EQ(group1->Frame(1)->Document()->Path(), std::u16string(FolderDocumentStateName) + u"OUTPUT");
  EXPECT_EQ(w.groups.GetTabGroup(2), nullptr);
  // Each kind lists its folder view as its current file.
  for (NodeKind kind : {NodeKind::Main, NodeKind::Input, NodeKind::Output}) {
    ASSERT_EQ(Files(kind).size(), 1u);
    EXPECT_EQ(Files(kind)[0].current, 1);
  }
}

TEST_F(EditorGroupsTest, HeadersLieOverTheTabStripWithTheirButtonsInOrder) {
  const struct {
    int group;
    QString header, fileName, chooser;
    QStringList buttons;
  } cases[] = {
      {0, "33402", "33431", "33427", {"33419", "33420", "33421", "33422"}},
      {1, "33403", "33432", "33430", {"33428", "33429"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    const CWndHeaderEditGroup* header = w.groups.Header(c.group);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->objectName(), c.header);
    EXPECT_EQ(header->parentWidget(), w.groups.GetTabGroup(c.group));
    EXPECT_EQ(ButtonIds(*header), c.buttons);
    EXPECT_EQ(header->FileNameLine()->objectName(), c.fileName);
    EXPECT_EQ(header->ChooseFileButton()->objectName(), c.chooser);
    const QRect last = header->KindButtons().back()->geometry();
    const QRect name = header->FileNameLine()->geometry();
    const QRect chooser = header->ChooseFileButton()->geometry();
    EXPECT_GT(name.left(), last.right());
    EXPECT_LT(name.right(), chooser.left());
    EXPECT_EQ(chooser.right(), header->rect().right()) << "the chooser sits at the right edge";
    const QTabBar* strip = w.groups.GetTabGroup(c.group)->tabBar();
    EXPECT_EQ(header->y(), strip->y());
    EXPECT_GE(header->height(), strip->height()) << "the strip is covered";
  }
}

TEST_F(EditorGroupsTest, ShowingBothGroupsShowsInputAndOutput) {
  w.groups.ShowKindInEditGroup(NodeKind::BothEditorGroups);
  EXPECT_EQ(w.CurrentTabText(0), "INPUT");
  EXPECT_EQ(w.CurrentTabText(1), "OUTPUT");
  const CWndHeaderEditGroup* header0 = w.groups.Header(0);
  const CWndHeaderEditGroup* header1 = w.groups.Header(1);
  EXPECT_EQ(header0->GetPressedKind(), NodeKind::Input);
  EXPECT_EQ(header0->Mode(), 2);
  EXPECT_EQ(header1->GetPressedKind(), NodeKind::Output);
  EXPECT_EQ(header1->Mode(), 1);
  EXPECT_EQ(header0->DisplayedKind(), NodeKind::Input);
  EXPECT_EQ(header0->DisplayedTab(), 3);
}

TEST_F(EditorGroupsTest, HeadersStayWhileTheOtherHasNoKindPressed) {
  w.groups.UpdateEditGroupHeaders(0, NodeKind::Main);
  w.groups.UpdateEditGroupHeaders(1, NodeKind::Type);
  for (int group : {0, 1}) {
    EXPECT_EQ(w.groups.Header(group)->GetPressedKind(), NodeKind::None);
    EXPECT_EQ(w.groups.Header(group)->Mode(), 0);
  }
  EXPECT_TRUE(w.Tree().groupMarkCalls.empty());
}

TEST_F(EditorGroupsTest, ActivatingATypeFrameMakesGroupOneTheActiveHeader) {
  w.groups.ShowKindInEditGroup(NodeKind::BothEditorGroups);
  w.groups.ActivateFrame(w.groups.GetTabGroup(1)->Frame(0));
  EXPECT_EQ(w.groups.Header(1)->GetPressedKind(), NodeKind::Type);
  EXPECT_EQ(w.groups.Header(1)->Mode(), 2);
  EXPECT_EQ(w.groups.Header(0)->GetPressedKind(), NodeKind::Input);
  EXPECT_EQ(w.groups.Header(0)->Mode(), 1);
}

TEST_F(EditorGroupsTest, AKindButtonBringsItsKindToTheFront) {
  w.groups.ShowKindInEditGroup(NodeKind::BothEditorGroups);
  QToolButton* script = w.groups.Header(0)->KindButtons()[1];
  QTest::mouseClick(script, Qt::LeftButton);
  EXPECT_EQ(w.CurrentTabText(0), "SCRIPT");
  EXPECT_EQ(w.groups.Header(0)->GetPressedKind(), NodeKind::Script);
  EXPECT_EQ(w.groups.Header(0)->Mode(), 2);
  EXPECT_EQ(w.groups.Header(1)->Mode(), 1);
  ASSERT_FALSE(w.Tree().groupMarkCalls.empty());
}

TEST_F(EditorGroupsTest, ARightClickOnAHeaderAsksForItsGroupsTabMenuWithItsDocumentActive) {
  w.groups.ShowKindInEditGroup(NodeKind::BothEditorGroups);
  w.groups.ActivateFrame(w.groups.GetTabGroup(0)->Frame(0));
  QSignalSpy asked(&w.groups, &EditorGroups::tabContextMenuRequested);
  CWndHeaderEditGroup* header = w.groups.Header(1);
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), header->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(header, &click);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0][0].toInt(), 1);
  EXPECT_EQ(asked[0][1].toPoint(), header->mapToGlobal(QPoint(5, 5)));
  EXPECT_EQ(w.groups.ActiveChild(), w.groups.GetTabGroup(1)->currentWidget());
}

TEST_F(EditorGroupsTest, AFrameWithoutAPendingKindIsNeverTracked) {
  CChildFrame* frame = w.groups.AddDocument(w.projects.Templates()->OpenFolderDocument(
      std::u16string(FolderDocumentStateName) + u"MAIN"));
  EXPECT_EQ(frame->m_nNodeKind, NodeKind::None);
  EXPECT_EQ(frame->FrameText(), "");
  const int group = w.groups.Area()->GroupIndexOf(frame);
  ASSERT_GE(group, 0);
  EXPECT_EQ(w.TabTexts(group).back(), "");
  EXPECT_EQ(Files(NodeKind::Main).size(), 1u);
  w.groups.CloseFrame(frame);
  EXPECT_EQ(Files(NodeKind::Main).size(), 1u);
}

TEST_F(EditorGroupsTest, TextFramesLeaveTheirListFolderFramesStay) {
  CChildFrame* a = OpenText("a.zop", NodeKind::Main);
  CChildFrame* b = OpenText("b.zop", NodeKind::Main);
  EXPECT_EQ(w.TabTexts(0).size(), 6);
  EXPECT_EQ(w.groups.GetTabGroup(0)->tabToolTip(5), QString::fromStdString(dir / "b.zop"));
  ASSERT_EQ(Files(NodeKind::Main).size(), 3u);
  EXPECT_EQ(w.groups.SetCurrentFileOfKind({kFileItemType, NodeKind::Main, u"a.zop", u"", dir.utf16("a.zop")}),
            a->Document());
  EXPECT_EQ(w.groups.SetCurrentFileOfKind({kFileItemType, NodeKind::Main, u"c.zop", u"", dir.utf16("c.zop")}),
            nullptr);

  w.groups.CloseFrame(b);
  ASSERT_EQ(Files(NodeKind::Main).size(), 2u);
  EXPECT_EQ(Files(NodeKind::Main)[1].current, 1) << "the second of three was removed";
  CChildFrame* folder = w.groups.GetTabGroup(0)->Frame(0);
  w.groups.CloseFrame(folder);
  EXPECT_EQ(Files(NodeKind::Main).size(), 2u);
  EXPECT_EQ(w.TabTexts(0), (QStringList{"SCRIPT", "PATTERN", "INPUT", "MAIN"}));
}

TEST_F(EditorGroupsTest, TheChooserListsTheShownKindsFiles) {
  OpenText("a.zop", NodeKind::Main);
  w.groups.ShowKindInEditGroup(NodeKind::Main);
  QMenu* menu = w.groups.Header(0)->ChooseFileMenu();
  emit menu->aboutToShow();
  QStringList titles;
  for (const QAction* action : menu->actions())
    titles << action->text();
  EXPECT_EQ(titles, (QStringList{"MAIN", "a.zop"}));
  EXPECT_TRUE(menu->actions()[1]->isChecked());
  menu->actions()[0]->trigger();
  EXPECT_EQ(w.groups.GetTabGroup(0)->currentIndex(), 0);
  EXPECT_EQ(w.groups.Kinds().CurrentFile(NodeKind::Main), w.groups.GetTabGroup(0)->Frame(0)->Id());
}

TEST_F(EditorGroupsTest, MovingTheActiveDocumentBetweenGroups) {
  w.groups.ActivateFrame(w.groups.GetTabGroup(0)->Frame(0));
  EXPECT_FALSE(w.groups.CanMoveToOtherGroup(true)) << "a folder view stays";
  CChildFrame* a = OpenText("a.zop", NodeKind::Main);
  EXPECT_EQ(w.groups.ActiveChild(), a);
  EXPECT_TRUE(w.groups.CanMoveToOtherGroup(true));
  EXPECT_FALSE(w.groups.CanMoveToOtherGroup(false));
  ASSERT_TRUE(w.groups.MoveToOtherGroup(true));
  EXPECT_EQ(w.groups.Area()->GroupIndexOf(a), 1);
  EXPECT_EQ(w.groups.GetTabGroup(1)->currentWidget(), a);
  EXPECT_FALSE(w.groups.CanMoveToOtherGroup(true));
  EXPECT_TRUE(w.groups.CanMoveToOtherGroup(false));
  ASSERT_TRUE(w.groups.MoveToOtherGroup(false));
  EXPECT_EQ(w.groups.Area()->GroupIndexOf(a), 0);
  EXPECT_EQ(w.groups.CountOpenTabs(), 7);
}

TEST_F(EditorGroupsTest, ResettingRemovesHeadersAndKinds) {
  EXPECT_TRUE(w.groups.ResetEditGroups());
  EXPECT_EQ(w.groups.Header(0), nullptr);
  EXPECT_EQ(w.groups.Header(1), nullptr);
  EXPECT_EQ(w.groups.Kinds().Record(NodeKind::Main), nullptr);
  w.groups.ShowKindInEditGroup(NodeKind::BothEditorGroups); // nothing to show, no crash
  w.groups.ArrangeTabGroups();
  EXPECT_NE(w.groups.Header(1), nullptr);
}

// The projects layer's templates, noting the kind the application holds pending whenever
// a folder view opens (Other: none pending).
class PendingKindProjects final : public ProjectServices {
public:
  explicit PendingKindProjects(const CzopEditApp& app) : templates_(*layer_.Templates(), app) {}
  bool OpenProject(CzopEditApp&, const std::u16string&) override { return false; }
  std::u16string OpenProjectPath() const override { return u""; }
  bool LoadDocSettings(CzopEditApp&) override { return false; }
  void SetDefaultDocSettings() override {}
  DocumentTemplates* Templates() override { return &templates_; }
  const std::vector<std::pair<std::u16string, NodeKind>>& Seen() const { return templates_.seen; }

private:
  struct NotingTemplates final : DocumentTemplates {
    NotingTemplates(DocumentTemplates& real, const CzopEditApp& app) : real(real), app(app) {}
    std::unique_ptr<EditorDocument> OpenFolderDocument(const std::u16string& pseudoPath) override {
      seen.emplace_back(pseudoPath, app.m_bKindPending ? app.m_nPendingKind : NodeKind::Other);
      return real.OpenFolderDocument(pseudoPath);
    }
    std::unique_ptr<EditorDocument> OpenTextDocument(const std::u16string& path) override {
      return real.OpenTextDocument(path);
    }
    DocumentTemplates& real;
    const CzopEditApp& app;
    std::vector<std::pair<std::u16string, NodeKind>> seen;
  };
  CProjectLayer layer_;
  NotingTemplates templates_;
};

TEST(EditorGroups, WhileAFolderViewOpensTheApplicationHoldsItsKindPending) {
  AppSetup setup;
  setup.sink = std::make_unique<test::RecordingMessageSink>();
  setup.screen = std::make_unique<test::FixedScreenInfo>(ScreenRect{0, 0, 800, 600});
  setup.installCrashHandler = false;
  CzopEditApp app(std::move(setup));
  PendingKindProjects projects(app);
  QMainWindow window;
  EditorGroups groups(projects, &window, &app);
  groups.ArrangeTabGroups();
  const std::u16string folder = FolderDocumentStateName;
  const std::vector<std::pair<std::u16string, NodeKind>> expected = {
      {folder + u"MAIN", NodeKind::Main},   {folder + u"SCRIPT", NodeKind::Script}, {folder + u"PATTERN", NodeKind::Pattern},
      {folder + u"INPUT", NodeKind::Input}, {folder + u"TYPE", NodeKind::Type},     {folder + u"OUTPUT", NodeKind::Output},
  };
  EXPECT_EQ(projects.Seen(), expected);
  EXPECT_FALSE(app.m_bKindPending);
  EXPECT_EQ(app.m_nPendingKind, NodeKind::None);
}

TEST(EditorGroups, ZopEditsHeadersDrawTheirKindButtonsInTheApplicationsBoldFont) {
  test::TempDir temp;
  test::StartedApp zopEdit{temp, temp / "bin/", ZOPEDIT_BIN_DIR};
  ASSERT_TRUE(zopEdit.started);
  ASSERT_NE(zopEdit.app->m_pFontBold, nullptr);
  EditorGroups* groups = zopEdit.Frame().Groups();
  ASSERT_NE(groups, nullptr);
  groups->ArrangeTabGroups();
  for (int group : {0, 1}) {
    ASSERT_NE(groups->Header(group), nullptr);
    ASSERT_FALSE(groups->Header(group)->KindButtons().empty());
    for (const QToolButton* button : groups->Header(group)->KindButtons()) {
      EXPECT_EQ(button->font().weight(), QFont::Black) << button->objectName().toStdString();
      EXPECT_EQ(button->font().family(), zopEdit.app->m_pFontBold->family());
    }
  }
}

TEST(EditorGroups, TheWindowMayGoBeforeTheGroups) {
  CProjectLayer projects;
  auto window = std::make_unique<QMainWindow>();
  EditorGroups groups(projects, window.get());
  groups.ArrangeTabGroups();
  groups.ShowKindInEditGroup(NodeKind::BothEditorGroups);
  window.reset();
  EXPECT_EQ(groups.Area(), nullptr);
  EXPECT_EQ(groups.Header(0), nullptr);
}

} // namespace
} // namespace zop
