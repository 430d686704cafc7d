// What the launch leaves behind when zopGen does not start, what a run's end delivers,
// which commands the project and the run enable, and the hints every editor view gets.
#include "editor/projects/FolderDoc.h"
#include "editor/projects/ZopEditDoc.h"
#include "editor/shell/EditViewHint.h"
#include "editor/shell/EditorGroups.h"
#include "tests/editor/launch/LaunchFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zop::test {
namespace {

// Launches robots through the shared Launch fixture and checks the state that the pane, the
// commands, the message counters and the files are left in. Where a child runs, the order matters:
// start zopEdit, open the project, launch, wait for the child's ready line, stop, then wait for
// the terminate message before looking at results. Messages reach the counters through the event
// loop, so a count is only meaningful after the loop has run. The last test launches nothing and
// follows the save hint from the broadcast to the files on disk.
constexpr auto kAfterMessage = RegisteredMessage::DoAfterGenerationOpenGeneratedProject;

TEST_F(Launch, AProgramFolderWithoutZopGenLeavesThePaneClearAndSendsNothing) {
  Start(temp / "empty/");
  OpenProjectForChild();
  MessageCounter after(kAfterMessage);
  const std::u16string afterText = u"/t/new.zopEdit";
  EXPECT_FALSE(App().RunRobotConfiguration(temp.utf16("p/r.zopRobo"), RunKind::Script, u"", u"", u"", u"", u"",
                                           &afterText, kAfterMessage, &after));
  ASSERT_EQ(Boxes().messages.size(), 1u);
  EXPECT_EQ(Boxes().messages[0].text, u"Error Run Generate.");
  EXPECT_EQ(Pane().HostedView(), nullptr);
  EXPECT_EQ(Pane().Process(), nullptr);
  EXPECT_EQ(Pane().ScriptPath(), u"");
  EXPECT_TRUE(Enabled(kCommandStart));
  // Deliver whatever is queued first; without this the two zero counts would hold even if a
  // message had been posted.
  QCoreApplication::processEvents();
  EXPECT_EQ(after.count, 0);
  EXPECT_EQ(terminates.count, 0);
}

// The whole after-text comes back once, before the end reaches the frame.
TEST_F(Launch, TheAfterMessageCarriesTheWholeTextOnce) {
  StartWithChild("exit3");
  OpenProjectForChild();
  MessageCounter after(kAfterMessage);
  // -1 means the callback never ran, so the check for 0 below fails both when the after-message is
  // missing and when the terminate message came first.
  int terminatesBefore = -1;
  after.onMessage = [&] { terminatesBefore = terminates.count; };
  // 1 + 300 + 10 = 311 characters, so a text cut at a usual path limit such as 260 fails the
  // comparison.
  const std::u16string afterText = u"/" + std::u16string(300, u'f') + u"/P.zopEdit";
  ASSERT_TRUE(App().RunRobotConfiguration(temp.utf16("p/r.zopRobo"), RunKind::Script, u"", u"", u"", u"", u"",
                                          &afterText, kAfterMessage, &after));
  // The child prints ready only after installing its SIGUSR1 handler; a signal arriving earlier
  // would kill it by default action instead of ending it with code 3.
  ASSERT_TRUE(WaitForText(u"ready\n"));
  App().OnGenerationStop();
  ASSERT_TRUE(WaitForTerminate());
  EXPECT_EQ(after.count, 1);
  EXPECT_EQ(terminatesBefore, 0);
  ASSERT_EQ(after.texts.size(), 1u);
  EXPECT_EQ(after.texts[0], afterText);
}

// The commands that follow the project and the run, in its four states.
TEST_F(Launch, CommandsFollowTheProjectTheRobotAndTheRun) {
  // This child keeps running after the cancel signal, so the last state also shows that a run
  // which ignores the request still comes to an end.
  StartWithChild("ignore");
  std::vector<int> commands = {kCommandStart, kCommandStop, 32889, 32892, 32895};
  for (int command = 33301; command <= 33306; ++command)
    commands.push_back(command);
  for (int command = 33320; command <= 33327; ++command)
    commands.push_back(command);
  // Start, Stop, then the commands that need a project (32895: an open document).
  const auto expect = [&](const char* state, bool start, bool stop, bool project) {
    SCOPED_TRACE(state);
    for (int command : commands) {
      // Start and Stop have their own expectations and the rest share one: while running, Start is
      // off, Stop is on and the other commands are on.
      const bool wanted = command == kCommandStart ? start : command == kCommandStop ? stop : project;
      EXPECT_EQ(Enabled(command), wanted) << command;
    }
  };
  expect("no project", false, false, false);

  std::filesystem::create_directories(temp / "q");
  // The ROBO folder is empty, so the project opens but gives Start nothing to run.
  WriteBytes(temp / "q/q.zopEdit", "<zopEdit version=\"3.0.0\" name=\"q.zopEdit\">\r\n\t<Workspace>\r\n"
                                   "\t\t<Folder name=\"ROBO\" lastpath=\".\">\r\n\t\t</Folder>\r\n"
                                   "\t</Workspace>\r\n</zopEdit>");
  WriteBytes(temp / "q/notes.txt", "notes");
  ASSERT_TRUE(zopEdit->layer->OpenProject(App(), temp.utf16("q/q.zopEdit")));
  // 32895 needs an open document; without one it would stay disabled and break the shared project
  // expectation.
  Frame().Groups()->AddDocument(zopEdit->layer->Templates()->OpenTextDocument(temp.utf16("q/notes.txt")),
                                NodeKind::Input);
  expect("project without robot", false, false, true);

  OpenProjectForChild();
  // A document is opened for this project too, so the state of 32895 does not depend on what
  // became of the notes when the project changed.
  Frame().Groups()->AddDocument(zopEdit->layer->Templates()->OpenTextDocument(temp.utf16("p/main.zop")),
                                NodeKind::Main);
  expect("robot idle", true, false, true);

  App().OnGenerationStart();
  ASSERT_TRUE(WaitForText(u"ready\n"));
  expect("running", false, true, true);
  App().OnGenerationStop();
  ASSERT_TRUE(WaitForTerminate());
  expect("robot idle again", true, false, true);
}

// Both groups' editor views write their modified documents; a folder view has nothing
// to do with hints, and 1001 changes nothing.
TEST_F(Launch, UpdateAllEditViewsReachesTheViewsOfBothGroups) {
  StartWithChild("ignore");
  OpenProjectForChild();
  EditorGroups& groups = *Frame().Groups();
  std::map<std::string, zopEditDoc*> documents;
  for (const auto& [name, kind] : {std::pair{"a.zop", NodeKind::Main}, std::pair{"b.zdt", NodeKind::Type}}) {
    WriteBytes(temp / (std::string("p/") + name), "old");
    CChildFrame* frame = groups.AddDocument(zopEdit->layer->Templates()->OpenTextDocument(temp.utf16(std::string("p/") + name)), kind);
    documents[name] = static_cast<zopEditDoc*>(frame->Document());
    // The edit lives only in the view; the file keeps "old" until a save, which is what tells the
    // two hints apart below.
    documents[name]->View()->setPlainText("new");
  }
  // Puts a view without text to save among the editor views, so the broadcast has to cope with it.
  groups.AddDocument(zopEdit->layer->Templates()->OpenFolderDocument(std::u16string(FolderDocumentStateName) + u"TYPE"),
                     NodeKind::Type);
  ASSERT_NE(groups.GetTabGroup(0), nullptr);
  ASSERT_NE(groups.GetTabGroup(1), nullptr) << "one document in each group";

  UpdateAllEditViews(EditViewHint::Nothing);
  EXPECT_EQ(ReadBytes(temp / "p/a.zop"), "old");
  EXPECT_TRUE(documents["b.zdt"]->IsModified());
  UpdateAllEditViews(EditViewHint::Save);
  EXPECT_EQ(ReadBytes(temp / "p/a.zop"), "new");
  EXPECT_EQ(ReadBytes(temp / "p/b.zdt"), "new");
  EXPECT_FALSE(documents["a.zop"]->IsModified());
  EXPECT_FALSE(documents["b.zdt"]->IsModified());
}

} // namespace
} // namespace zop::test
