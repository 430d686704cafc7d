// Start and Stop with the real zopGen, which sees this program as zopEdit and writes its
// message records.
#include "editor/projects/ZopEditDoc.h"
#include "editor/shell/EditorGroups.h"
#include "tests/editor/launch/LaunchFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

namespace zop::test {
namespace {

namespace fs = std::filesystem;

// Runs real scripts through zopGen and judges the run by the files it writes, the text in the
// output view, the exit codes and the Start and Stop commands. The tests write a project with
// named configurations, start it and wait for the terminate message, since the results are
// complete only then. One run ends normally, one never starts for want of an active configuration,
// and one is stopped while it waits for input. The constant here is the text the output must begin
// with.
const std::u16string kRecordBegin = u"{32E9F395-0C38-4D07-BEC8-A83188D521E5}";

// ZOP_TEST_SOURCE_DIR must be set for the test run, because a std::string cannot be built from the
// null that getenv returns otherwise.
std::string HelloScript() {
  return ReadBytes(std::string(std::getenv("ZOP_TEST_SOURCE_DIR")) + "/examples/hello/hello.zop");
}

// The script asks for input before it writes late.txt, so a run stopped at the question leaves no
// such file.
std::string AskingScript() {
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m()$\n$d :: ZOP:DIRECTORY$\n"
         "$n :: STREAM = ZOP:GENERATION:USER_INPUT(\"Name?\")$\n$d:FILE(\"late.txt\") = n$\n"
         "$END MAIN m()$\n$END ZOP VERSION=\"1.0.0\"$\n";
}

TEST_F(Launch, StartRunsTheActiveConfigurationAfterSavingWhatIsEdited) {
  StartWithZopGen();
  // The configurations differ in their values, so the output tells which one ran: "Hello, World!"
  // rather than "Nobody".
  OpenProject(HelloScript(), {{"off", "no", {{"who", "Nobody"}, {"count", "1"}}},
                              {"on", "yes", {{"who", "World"}, {"count", "3"}}}});
  WriteBytes(temp / "p/notes.txt", "old");
  CChildFrame* notes = Frame().Groups()->AddDocument(
      zopEdit->layer->Templates()->OpenTextDocument(temp.utf16("p/notes.txt")), NodeKind::Input);
  ASSERT_NE(notes, nullptr);
  static_cast<zopEditDoc*>(notes->Document())->View()->setPlainText("edited");
  const std::string projectBytes = ReadBytes(temp / "p/p.zopEdit");
  // Dating the project file an hour back makes a rewrite visible as a newer time, even where file
  // times are coarse and the bytes stay the same.
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(temp / "p/p.zopEdit", past);

  App().OnGenerationStart();
  EXPECT_TRUE(Frame().GenerationTimer().isActive());
  ASSERT_TRUE(WaitForTerminate()) << ViewText();

  EXPECT_EQ(ReadBytes(temp / "p/hello.txt"), "Hello, World!\nn is 7\n");
  EXPECT_EQ(ReadBytes(temp / "p/notes.txt"), "edited");
  EXPECT_GT(fs::last_write_time(temp / "p/p.zopEdit"), past);
  EXPECT_EQ(ReadBytes(temp / "p/p.zopEdit"), projectBytes);
  // rfind with position 0 can match only at index 0, so this tests that the output starts with the
  // marker.
  EXPECT_EQ(ViewText().rfind(kRecordBegin, 0), 0u) << ViewText();
  EXPECT_EQ(Pane().LastExitCode(), 0);
  EXPECT_EQ(terminates.count, 1);
  EXPECT_EQ(Pane().Process(), nullptr);
  EXPECT_TRUE(Enabled(kCommandStart));
  EXPECT_FALSE(Enabled(kCommandStop));
  EXPECT_FALSE(Frame().GenerationTimer().isActive());
  EXPECT_TRUE(Frame().StopImageShown());
  EXPECT_TRUE(Boxes().messages.empty());
}

TEST_F(Launch, WithoutAnActiveConfigurationNothingStarts) {
  StartWithZopGen();
  OpenProject(HelloScript(), {{"a", "no", {}}, {"b", "no", {}}});
  App().OnGenerationStart();
  ASSERT_EQ(Boxes().messages.size(), 1u);
  EXPECT_EQ(Boxes().messages[0].text, u"Missing Robo Active Configuration\n");
  EXPECT_EQ(Pane().Process(), nullptr);
  EXPECT_EQ(Pane().HostedView(), nullptr);
  EXPECT_FALSE(Frame().GenerationTimer().isActive());
  QCoreApplication::processEvents();
  EXPECT_EQ(terminates.count, 0);
  EXPECT_FALSE(fs::exists(temp / "p/hello.txt"));
}

// zopGen waiting for its user sees the cancel request, reports it, stops and ends by
// itself within the half second: no SIGKILL, and the run's exit code is 7 all the same.
TEST_F(Launch, StopCancelsZopGenWaitingForInput) {
  StartWithZopGen();
  OpenProject(AskingScript(), {{"c", "yes", {}}});
  App().OnGenerationStart();
  // Stopping before the question appears would test a cancel during startup instead of one during
  // the wait for input.
  ASSERT_TRUE(WaitForText(u"Name?")) << ViewText();
  EXPECT_FALSE(Enabled(kCommandStart));
  EXPECT_TRUE(Enabled(kCommandStop));
  // Taken before the stop, because the process object is no longer at hand once the run has ended.
  const qint64 pid = View()->Redirect().Process()->processId();

  App().OnGenerationStop();
  ASSERT_TRUE(WaitForTerminate()) << ViewText();
  EXPECT_NE(ViewText().find(u"ERR_EXEC_ENVIRON_FATAL_4"), std::u16string::npos) << ViewText();
  EXPECT_NE(ViewText().find(u"Errors: 1"), std::u16string::npos) << ViewText();
  EXPECT_LT(ViewText().find(u"ERR_EXEC_ENVIRON_FATAL_4"), ViewText().find(u"Errors: 1"));
  // Two codes are kept apart: zopGen's own exit status is 1, while the pane reports 7 for the
  // stopped run.
  EXPECT_EQ(View()->Redirect().ChildStatus(), 1) << "zopGen ended by itself";
  EXPECT_EQ(Pane().LastExitCode(), 7);
  // Signal 0 delivers nothing and only asks whether the process exists. ESRCH means it is gone and
  // reaped, as a zombie would still be found; errno has to be read before another call can change
  // it.
  EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_EQ(terminates.count, 1);
  EXPECT_FALSE(fs::exists(temp / "p/late.txt"));
  EXPECT_TRUE(Enabled(kCommandStart));
  EXPECT_FALSE(Enabled(kCommandStop));
}

} // namespace
} // namespace zop::test
