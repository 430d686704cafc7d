// The application's project commands in a started zopEdit: closing the project and the
// documents with their save questions, saving, opening documents and projects, adding
// project files, and the commands of the frame's menus the application handles.
#include "editor/projects/ZopEditDoc.h"
#include "editor/shell/AppProfile.h"
#include "editor/shell/CommandRegistry.h"
#include "editor/shell/ContextMenuManager.h"
#include "editor/shell/EditViewHint.h"
#include "editor/shell/EditorGroups.h"
#include "editor/shell/PaneDocu.h"
#include "editor/shell/PaneGeneration.h"
#include "tests/editor/projects/AppSeams.h"
#include "tests/editor/projects/StartedApp.h"
#include "tests/support/Text.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>

namespace zop {
namespace {

namespace fs = std::filesystem;
using test::U16;

// Sends menu command ids to the frame of a started zopEdit, or calls the application directly, and
// checks what happens to documents, tabs, files, profile entries and message boxes. Boxes, file
// dialogs, page setup and the starting of processes are replaced by recorders with scripted
// answers, so no test waits for a user. A test first opens a project and adds documents, then
// queues the answers, then issues the command, because the questions are asked during the call.
// The recorders keep their entries across commands, so later counts include earlier ones unless a
// test clears them.
constexpr int kCommandOpenProject = 32888;
constexpr int kCommandCloseProject = 32889;
constexpr int kCommandSaveAll = 32892;
constexpr int kCommandCloseAllDocuments = 32895;
constexpr int kCommandShowStartPage = 32896;
constexpr int kCommandPrintSetup = 57606;
constexpr int kCommandExit = 57665;

// The save test compares the written project file with this text byte for byte, so tabs, CRLF line
// ends and the missing final line break must match what the project writer produces.
const std::string kProjectText = "<zopEdit version=\"3.0.0\" name=\"p.zopEdit\">\r\n\t<Workspace>\r\n"
                                 "\t\t<Folder name=\"MAIN\" lastpath=\".\">\r\n\t\t</Folder>\r\n"
                                 "\t</Workspace>\r\n</zopEdit>";

// GoogleTest builds a new fixture object for every test, so each one gets its own temporary
// folder, recorders and running application.
class AppCommands : public testing::Test {
protected:
  // The project w/p.zopEdit opened, one folder view per kind in the groups.
  void OpenProject() {
    fs::create_directories(temp / "w");
    test::WriteBytes(temp / "w/p.zopEdit", kProjectText);
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on without an open
    // project.
    ASSERT_TRUE(zopEdit.layer->OpenProject(App(), temp.utf16("w/p.zopEdit")));
    Groups().ArrangeTabGroups();
  }
  // The text file name ("old") shown as a document of kind; edited: its text is "edited".
  zopEditDoc* AddText(const std::string& name, NodeKind kind, bool edited) {
    // Written to the temporary folder itself, not to w/, so the documents lie outside the
    // project's folder; AskText builds its path the same way.
    test::WriteBytes(temp / name, "old");
    CChildFrame* frame = Groups().AddDocument(zopEdit.layer->Templates()->OpenTextDocument(temp.utf16(name)), kind);
    auto* document = frame ? static_cast<zopEditDoc*>(frame->Document()) : nullptr;
    // Edits through the view, as typing would, so the document becomes modified while its file
    // still holds "old". Tests read the file to see whether a save took place.
    if (document && edited)
      document->View()->setPlainText("edited");
    return document;
  }
  int FolderViews() {
    int count = 0;
    // A frame may already be destroyed, which leaves its QPointer null; the test for null comes
    // first, and the resulting bool adds 0 or 1.
    for (const QPointer<CChildFrame>& frame : Groups().Frames())
      count += frame && frame->IsFolderView();
    return count;
  }
  // The question names the full path, so comparing texts also proves which document was asked
  // about and in what order.
  std::u16string AskText(const std::string& name) { return u"Änderungen in " + temp.utf16(name) + u" speichern?"; }
  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (const test::RecordedMessage& message : zopEdit.boxes->messages)
      texts.push_back(message.text);
    return texts;
  }
  // Replaces answers left over from an earlier step; the new ones are used in the order given, one
  // per box.
  void Answer(std::initializer_list<MessageBoxResult> answers) { zopEdit.boxes->answers.assign(answers); }
  // The default "<missing>" tells an absent entry from one that is stored empty. The file is read
  // afresh on each call, so it shows what has been written so far.
  std::u16string Profile(const std::u16string& entry) {
    return CAppProfile(U16(temp / "zopEdit.conf")).GetProfileString(u"SectionFolder", entry, u"<missing>");
  }

  CzopEditApp& App() { return *zopEdit.app; }
  CMainFrame& Frame() { return zopEdit.Frame(); }
  EditorGroups& Groups() { return *Frame().Groups(); }
  CPaneWorkspace& WorkspacePane() { return *qobject_cast<CPaneWorkspace*>(Frame().Pane(PaneId::Workspace)); }

  test::TempDir temp;
  test::PromptLog prompts;
  std::vector<test::StartCall> starts;
  std::vector<QWidget*> pageSetups;
  // Must stay the last member. Members are built in order of declaration and destroyed in reverse,
  // so the folder and the recorders exist when the setup lambda uses them and outlive the
  // application that reports to them.
  test::StartedApp zopEdit{temp, temp / "bin/", ZOPEDIT_BIN_DIR, [this](AppSetup& setup) {
                             setup.prompt = std::make_unique<test::ScriptedFilePrompt>(prompts);
                             setup.starter = std::make_unique<test::RecordingStarter>(starts, true);
                             setup.pageSetup = std::make_unique<test::RecordingPageSetup>(pageSetups);
                           }};
};

// Folder views stay; a document without changes closes unasked; No closes the first
// edited one after its one question; Cancel on the second leaves it open and stops.
TEST_F(AppCommands, CloseAllAsksEachEditedDocumentOnceAndStopsAtCancel) {
  OpenProject();
  const int folderViews = FolderViews();
  // With no folder views at all, the later comparisons of their number would pass without proving
  // that they stay open.
  ASSERT_GT(folderViews, 0);
  // A QPointer turns null when its document is destroyed, so closing can be checked without
  // touching a dangling pointer.
  QPointer<zopEditDoc> plain = AddText("m.txt", NodeKind::Main, false);
  QPointer<zopEditDoc> first = AddText("a.txt", NodeKind::Input, true);  // left group
  QPointer<zopEditDoc> second = AddText("b.txt", NodeKind::Type, true);  // right group
  // The left group is asked before the right one: No goes to a.txt, whose edit is dropped, and
  // Cancel to b.txt, which stays open and modified.
  Answer({MessageBoxResult::No, MessageBoxResult::Cancel});

  Frame().OnCommand(kCommandCloseAllDocuments);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{AskText("a.txt"), AskText("b.txt")}));
  EXPECT_EQ(zopEdit.boxes->messages.at(0).type, MessageBoxType::YesNoCancel);
  EXPECT_TRUE(plain.isNull());
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(test::ReadBytes(temp / "a.txt"), "old");
  ASSERT_FALSE(second.isNull());
  EXPECT_TRUE(second->IsModified());
  EXPECT_EQ(FolderViews(), folderViews);

  // The second round finds only b.txt still edited, so one answer is enough, and the box count
  // goes from 2 to 3.
  Answer({MessageBoxResult::Yes});
  // Called directly, as its result tells whether the closing went through to the end.
  EXPECT_TRUE(App().OnCloseAllDocuments());
  EXPECT_EQ(zopEdit.boxes->messages.size(), 3u);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(test::ReadBytes(temp / "b.txt"), "edited");
  EXPECT_EQ(FolderViews(), folderViews);
  EXPECT_EQ(zopEdit.layer->OpenProjectPath(), temp.utf16("w/p.zopEdit"));
}

// Cancel at a document's question or at the project's: nothing closes.
TEST_F(AppCommands, CloseProjectCancelledClosesNothing) {
  // Only one of the two is edited in each case, so the single expected question shows which one
  // was asked about.
  struct Case {
    const char* what;
    bool documentEdited, projectEdited;
    std::string asked;
  } cases[] = {
      {"an edited document", true, false, "d.txt"},
      {"an edited project", false, true, "w/p.zopEdit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenProject();
    QPointer<zopEditDoc> document = AddText("d.txt", NodeKind::Input, c.documentEdited);
    // The project has no text view to edit, so its flag is set directly.
    zopEdit.layer->ProjectDocument()->SetModifiedFlag(c.projectEdited);
    const int tabs = Groups().CountOpenTabs();
    // Both cases use the same application; without clearing, the second would still see the first
    // one's question.
    zopEdit.boxes->messages.clear();
    Answer({MessageBoxResult::Cancel});

    Frame().OnCommand(kCommandCloseProject);
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{AskText(c.asked)});
    EXPECT_EQ(zopEdit.layer->OpenProjectPath(), temp.utf16("w/p.zopEdit"));
    EXPECT_FALSE(document.isNull());
    EXPECT_EQ(Groups().CountOpenTabs(), tabs);
    EXPECT_NE(Groups().Header(0), nullptr);
    EXPECT_EQ(zopEdit.Tree().RootText(), u"p.zopEdit");

    // Clears both flags so that the close at the end of the pass asks nothing, and the next case
    // starts without a project. The document is tested for null because a failed expectation may
    // mean it was closed.
    zopEdit.layer->ProjectDocument()->SetModifiedFlag(false);
    if (document)
      document->SetModifiedFlag(false);
    App().OnCloseProject();
  }
}

// Yes saves the document; one question, then every window of the project goes.
TEST_F(AppCommands, CloseProjectAnsweredYesClosesEverythingOfTheProject) {
  OpenProject();
  AddText("d.txt", NodeKind::Input, true);
  AddText("e.txt", NodeKind::Output, false);
  auto& docu = *qobject_cast<CPaneDocu*>(Frame().Pane(PaneId::Docu));
  // A plain label is enough here: the test only needs the pane to hold some view and a file name
  // that closing the project must remove.
  docu.HostDocuView(new QLabel, temp.utf16("w/notes.rtf"));
  auto& generation = *App().GenerationPane();
  generation.HostGenerationView(new QLabel, temp.utf16("w/main.zop"));
  Answer({MessageBoxResult::Yes});

  Frame().OnCommand(kCommandCloseProject);
  // Only d.txt is edited; neither e.txt nor the unmodified project may cause a question, so one
  // Yes covers the whole close.
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{AskText("d.txt")});
  EXPECT_EQ(test::ReadBytes(temp / "d.txt"), "edited");
  EXPECT_EQ(Groups().CountOpenTabs(), 0);
  // Maps 0 and 1 belong to the two tab groups; an entry left behind would refer to a window that
  // is gone.
  EXPECT_TRUE(Groups().Kinds().Map(0).empty());
  EXPECT_TRUE(Groups().Kinds().Map(1).empty());
  EXPECT_EQ(Groups().Header(0), nullptr);
  EXPECT_EQ(Groups().Header(1), nullptr);
  EXPECT_EQ(docu.HostedView(), nullptr);
  EXPECT_EQ(docu.File(), u"");
  EXPECT_EQ(generation.HostedView(), nullptr);
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("zopEdit"));
  EXPECT_EQ(zopEdit.layer->OpenProjectPath(), u"");
  EXPECT_EQ(zopEdit.Tree().topLevelItemCount(), 0);
  // Closing keeps the last project in the profile, so it can still be found there at the next
  // start.
  EXPECT_EQ(Profile(u"EntryPathFileLastProject"), temp.utf16("w/p.zopEdit"));
  EXPECT_EQ(zopEdit.Tree().toolTipRemovals, 1);
}

TEST_F(AppCommands, SaveAllWritesTheEditedDocumentsAndTheProjectFile) {
  OpenProject();
  zopEditDoc* edited = AddText("d.txt", NodeKind::Input, true);
  AddText("e.txt", NodeKind::Type, false);
  // With both files an hour old, a write shows up as a newer time, while an untouched file keeps
  // exactly this one.
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(temp / "w/p.zopEdit", past);
  fs::last_write_time(temp / "e.txt", past);

  // The neutral hint goes first as a control: the edit stays unsaved and the project file keeps
  // its time, so the writes seen afterwards come from the command.
  UpdateAllEditViews(EditViewHint::Nothing);
  EXPECT_EQ(test::ReadBytes(temp / "d.txt"), "old");
  EXPECT_TRUE(edited->IsModified());
  EXPECT_EQ(fs::last_write_time(temp / "w/p.zopEdit"), past);

  Frame().OnCommand(kCommandSaveAll);
  EXPECT_EQ(test::ReadBytes(temp / "d.txt"), "edited");
  EXPECT_FALSE(edited->IsModified());
  // Documents are written only if edited, so e.txt keeps its time. The project file is written
  // although its content is the same, which its newer time and equal bytes show together.
  EXPECT_EQ(fs::last_write_time(temp / "e.txt"), past);
  EXPECT_GT(fs::last_write_time(temp / "w/p.zopEdit"), past);
  EXPECT_EQ(test::ReadBytes(temp / "w/p.zopEdit"), kProjectText);
  EXPECT_TRUE(zopEdit.boxes->messages.empty());
}

// Each command hands its own id to the project pane for the time of the call, new files
// from 33301 to 33306, existing ones from 33320 to 33327; nothing without a project.
TEST_F(AppCommands, TheProjectFileCommandsAddAFileOfTheirKind) {
  // Without a project the command must not reach the pane, so the list of calls is still empty
  // when the expected ones are gathered.
  Frame().OnCommand(33301);
  EXPECT_TRUE(WorkspacePane().addFileCalls.empty());
  OpenProject();
  std::vector<AddFileCall> expected;
  // Both ends are included: 6 ids for new files and 8 for existing ones give 14 calls, compared
  // with their order.
  for (const auto& [first, last, newFile] : {std::tuple{33301, 33306, true}, std::tuple{33320, 33327, false}})
    for (int command = first; command <= last; ++command) {
      Frame().OnCommand(command);
      expected.push_back({command, newFile});
    }
  EXPECT_EQ(WorkspacePane().addFileCalls, expected);
  // The id is valid only during a call; -1 shows that the last command took its own back.
  EXPECT_EQ(WorkspacePane().m_nCommandId, -1);
}

TEST_F(AppCommands, OpenProjectAsksForAProjectFileAndOpensIt) {
  fs::create_directories(temp / "w");
  test::WriteBytes(temp / "w/p.zopEdit", kProjectText);
  // Both files have the same content, so only the path can tell which project was opened or handed
  // on.
  test::WriteBytes(temp / "w/q.zopEdit", kProjectText);
  Frame().OnCommand(kCommandOpenProject); // cancelled
  ASSERT_EQ(prompts.requests.size(), 1u);
  const FileDialogRequest& first = prompts.requests[0];
  // With no project open, the dialog starts in the folder the profile remembers.
  EXPECT_EQ(first.folder, Profile(u"EntryNewWorkspaceFolder"));
  // Masking leaves other flags free and still requires both of these: comparing the masked value
  // with zero would accept either one alone.
  EXPECT_EQ(first.flags & (kOfnFileMustExist | kOfnHideReadOnly), kOfnFileMustExist | kOfnHideReadOnly);
  ASSERT_FALSE(first.filters.empty());
  EXPECT_EQ(first.filters[0], u"zopEdit Files (*.zopEdit)");
  EXPECT_EQ(zopEdit.layer->OpenProjectPath(), u"");

  // One answer for each of the two commands that follow: p is opened here, q is chosen while p is
  // open.
  prompts.answers = {temp.utf16("w/p.zopEdit"), temp.utf16("w/q.zopEdit")};
  Frame().OnCommand(kCommandOpenProject);
  EXPECT_EQ(zopEdit.layer->OpenProjectPath(), temp.utf16("w/p.zopEdit"));
  // With a project open the dialog starts in its folder, and another project goes to a
  // new process.
  Frame().OnCommand(kCommandOpenProject);
  EXPECT_EQ(prompts.requests.back().folder, temp.utf16("w/"));
  // The recorder holds the program and its argument: zopEdit from the program folder given to the
  // fixture, then the chosen project. The running process keeps p.
  EXPECT_EQ(starts, (std::vector<test::StartCall>{{temp.utf16("bin/zopEdit"), temp.utf16("w/q.zopEdit")}}));
  EXPECT_EQ(zopEdit.layer->OpenProjectPath(), temp.utf16("w/p.zopEdit"));
}

// A project file opens as the project only when it comes from the recent list and no kind
// is pending; otherwise files open as editor documents.
TEST_F(AppCommands, OpenDocumentFileOpensTheProjectOnlyFromTheRecentList) {
  fs::create_directories(temp / "w");
  test::WriteBytes(temp / "w/p.zopEdit", kProjectText);
  test::WriteBytes(temp / "w/t.txt", "text");
  // The inputs are the file and the two flags; the outputs are whether it becomes the project and,
  // if not, the kind its frame gets. For example, p.zopEdit from the recent list with a kind
  // pending opens as a document of kind Input.
  struct Case {
    const char* what;
    std::string file;
    bool recent, kindPending;
    bool project;
    NodeKind frameKind;
  } cases[] = {
      {"recent project", "w/p.zopEdit", true, false, true, NodeKind::None},
      {"project from the tree", "w/p.zopEdit", false, false, false, NodeKind::None},
      {"recent with a kind pending", "w/p.zopEdit", true, true, false, NodeKind::Input},
      {"text file", "w/t.txt", true, true, false, NodeKind::Input},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App().m_bOpeningRecentFile = c.recent;
    App().m_bKindPending = c.kindPending;
    // Set in every case, so the tree case, which expects None, proves that the kind is ignored
    // unless the pending flag is set.
    App().m_nPendingKind = NodeKind::Input;
    const int tabs = Groups().CountOpenTabs();
    EXPECT_TRUE(App().OpenDocumentFile(temp.utf16(c.file)));
    // The pending kind serves one call only; left set, it would be given to the next file opened.
    EXPECT_FALSE(App().m_bKindPending);
    EXPECT_EQ(zopEdit.layer->OpenProjectPath(), c.project ? temp.utf16(c.file) : u"");
    if (!c.project) {
      ASSERT_EQ(Groups().CountOpenTabs(), tabs + 1);
      ASSERT_NE(Groups().ActiveChild(), nullptr);
      EXPECT_EQ(Groups().ActiveChild()->Document()->Path(), temp.utf16(c.file));
      EXPECT_EQ(Groups().ActiveChild()->m_nNodeKind, c.frameKind);
      // Asked again, the document open already comes to the front.
      EXPECT_TRUE(App().OpenDocumentFile(temp.utf16(c.file)));
      EXPECT_EQ(Groups().CountOpenTabs(), tabs + 1);
    }
    // Undo the case by hand: the flag would otherwise carry over into the calls after the loop,
    // and an open project or tab into the next case's counts.
    App().m_bOpeningRecentFile = false;
    App().OnCloseProject();
    App().OnCloseAllDocuments();
  }
  EXPECT_FALSE(App().OpenDocumentFile(temp.utf16("w/missing.txt")));
}

TEST_F(AppCommands, StartPagePageSetUpContextMenusAndExit) {
  QDockWidget& startPage = *Frame().Pane(PaneId::StartPage);
  // Hidden first, so that its being shown can only be the command's work.
  startPage.hide();
  Frame().OnCommand(kCommandShowStartPage);
  EXPECT_FALSE(startPage.isHidden());

  Frame().OnCommand(kCommandPrintSetup);
  // The recorder stores the parent window passed to it: one entry means one dialog, belonging to
  // the frame.
  EXPECT_EQ(pageSetups, std::vector<QWidget*>{&Frame()});

  const CContextMenuManager& menus = App().ContextMenus();
  EXPECT_EQ(menus.MenuResource(u"PopupNodeWorkspace"), 239);
  EXPECT_EQ(menus.MenuResource(u"PopupNodeFolder"), 241);
  EXPECT_EQ(menus.MenuResource(u"PopupNodeFile"), 242);
  // An unknown name gives no value rather than some default menu number.
  EXPECT_EQ(menus.MenuResource(u"PopupNodeOther"), std::nullopt);

  // Makes sure the window is up beforehand, or its being invisible after the exit command would
  // prove nothing.
  ASSERT_TRUE(Frame().isVisible());
  Frame().OnCommand(kCommandExit);
  EXPECT_FALSE(Frame().isVisible());
}

// Closing the window asks about every edited document; Cancel keeps the window.
TEST_F(AppCommands, ClosingTheWindowAsksAboutEditedDocuments) {
  OpenProject();
  AddText("d.txt", NodeKind::Input, true);
  // One answer per attempt: Cancel refuses the first close, No lets the second through without
  // saving.
  Answer({MessageBoxResult::Cancel, MessageBoxResult::No});
  // QWidget::close returns false when the close event is ignored, so the result shows that Cancel
  // reached the window.
  EXPECT_FALSE(Frame().close());
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_TRUE(Frame().close());
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{AskText("d.txt"), AskText("d.txt")}));
  // No discards the edit, so the file keeps its text after both attempts.
  EXPECT_EQ(test::ReadBytes(temp / "d.txt"), "old");
}

} // namespace
} // namespace zop
