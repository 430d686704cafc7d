// The macro hand-off with fake tracker, keys, clipboard and runner: one row per case of a
// palette button's action, checking the order of requests, keys and run, the generator's
// program, arguments and folder, the messages, and the restart after a request that was
// not answered.
#include "clip/ClipMacroHandOff.h"
#include "clip/HandOffTexts.h"
#include "tests/clip/HandOffFakes.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include "platform/Utf8.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace zop {
namespace {

using namespace std::chrono_literals;
namespace text = handoff_text;

// Takes a ClipMacroHandOff through one action per table row. The test sets the environment, builds
// the fakes and moves them into HandOffParts, keeping references to those it reads later. Then
// come Start, the action, a restart if the result asks for one, and Stop, and only after that the
// comparisons with the row. A separate test restarts from inside the clipboard wait. Paths in the
// table carry "<tmp>", because the table is built before the test's folder exists.
enum class Runner {
  Fake, // records and answers
  Real, // a child process
};

// A shell script that writes its folder and arguments into run.txt beside it.
const std::string kScript = "<tmp>/z dir/zopGen";

// Chooses the call the test makes: ApplyMacro with the row's macro, or RunDeveloperDialog.
enum class Action { Release, ReleaseWithCtrl };

// Rows set only what differs from these defaults. They use designated initializers, which must
// follow the order of declaration, so moving a member here can stop the table from compiling. The
// default clipboard has no answers, which the fake takes as "unchanged" at each wait; a row that
// wants a copy must say so.
struct Row {
  const char* name;
  std::deque<bool> clipboard = {};          // each wait's answer in turn
  // The default -1 matches no request, so all are answered.
  int unansweredAt = -1;                    // the request, from 0, that times out
  std::optional<std::string> program = "<tmp>/zopGen"; // ZOP_ZOPGEN_EXE; nullopt: unset
  std::optional<std::string> installFolder = "<tmp>/install";
  std::string macro = "Macros/Upper/Upper.zop";
  Runner runner = Runner::Fake;
  // Returned by the fake runner only; with Runner::Real the child's own exit code counts.
  unsigned exitCode = 0;
  bool follows = true;
  Action action = Action::Release;

  std::vector<std::string> events = {};
  std::vector<std::u16string> messages = {}; // "<tmp>" stands for the test's folder
  HandOffResult result = HandOffResult::Done;
};

// Six of these nine events are requests to the tracker: save is 0, the four focuses are 1 to 4 and
// paste is 5. unansweredAt counts only these, not keys, waits or the run, so 2 means the focus
// just before the run.
const std::vector<std::string> kCopiedAtOnce = {"save", "focus", "C", "wait", "focus", "run", "focus", "focus", "paste"};
// The copy has succeeded but the generator is not run: the focus still goes back to the target
// afterwards, and nothing is pasted.
const std::vector<std::string> kNoRun = {"save", "focus", "C", "wait", "focus", "focus"};
const std::u16string kMacro = u"<tmp>/install/Macros/Upper/Upper.zop";
const std::u16string kRestart(text::kRestart);

std::u16string Failed(std::u16string_view failure) { return std::u16string(failure); }

// Only the macro's path is in quotes. The reason is the system's text for ENOENT, and "<tmp>"
// stays in the result until the test replaces it.
std::u16string StartFailed(const std::u16string& program) {
  return std::u16string(text::kStartFailedHead) + program + u" \"" + kMacro +
         u"\" TEST=no -zop_overwrite=yes\nMessage=No such file or directory\n\n";
}

// The strings and event lists above are copied into the rows while the table is initialized, so
// they must stay defined before it. A failed copy, lookup or program start still ends in Done;
// only an unanswered request gives NotAnswered. An exit code of 1 changes nothing in the order:
// the paste follows as after 0.
const Row kRows[] = {
    {.name = "copied by the first Ctrl+C", .clipboard = {true}, .events = kCopiedAtOnce},
    {.name = "copied only after Ctrl+A",
     .clipboard = {false, true},
     .events = {"save", "focus", "C", "wait", "A", "C", "wait", "focus", "run", "focus", "focus", "paste"}},
    {.name = "never copied", .clipboard = {false, false}, .events = {"save", "focus", "C", "wait", "A", "C", "wait"}},
    {.name = "generator exits 1", .clipboard = {true}, .exitCode = 1, .events = kCopiedAtOnce},
    {.name = "ZOP_ZOPGEN_EXE unset",
     .clipboard = {true},
     .program = std::nullopt,
     .events = kNoRun,
     .messages = {Failed(text::kGeneratorNotFound)}},
    {.name = "ZOP_ZOPGEN_EXE empty",
     .clipboard = {true},
     .program = "",
     .events = kNoRun,
     .messages = {Failed(text::kGeneratorNotFound)}},
    {.name = "ZOP_INSTALL_DIR empty",
     .clipboard = {true},
     .installFolder = "",
     .events = kNoRun,
     .messages = {Failed(text::kInstallFolderMissing)}},
    {.name = "ZOP_INSTALL_DIR unset",
     .clipboard = {true},
     .installFolder = std::nullopt,
     .events = kNoRun,
     .messages = {Failed(text::kInstallFolderMissing)}},
    {.name = "absolute macro path", .clipboard = {true}, .macro = "/abs/Upper.zop", .events = kNoRun},
    {.name = "program in a folder with a blank",
     .clipboard = {true},
     .program = kScript,
     .runner = Runner::Real,
     .events = kCopiedAtOnce},
    {.name = "missing program",
     .clipboard = {true},
     .program = "<tmp>/missing/zopGen",
     .runner = Runner::Real,
     .events = {"save", "focus", "C", "wait", "focus", "run", "focus"},
     .messages = {StartFailed(u"<tmp>/missing/zopGen")}},
    {.name = "save not answered",
     .clipboard = {true},
     .unansweredAt = 0,
     .events = {"save timed out"},
     .messages = {Failed(text::kSaveRectangleTimedOut), kRestart},
     .result = HandOffResult::NotAnswered},
    {.name = "focus before the copy not answered",
     .clipboard = {true},
     .unansweredAt = 1,
     .events = {"save", "focus timed out"},
     .messages = {Failed(text::kFocusBeforeCopyTimedOut), kRestart},
     .result = HandOffResult::NotAnswered},
    {.name = "focus before the run not answered",
     .clipboard = {true},
     .unansweredAt = 2,
     .events = {"save", "focus", "C", "wait", "focus timed out"},
     .messages = {Failed(text::kFocusBeforeRunTimedOut), kRestart},
     .result = HandOffResult::NotAnswered},
    {.name = "focus after the run not answered",
     .clipboard = {true},
     .unansweredAt = 3,
     .events = {"save", "focus", "C", "wait", "focus", "run", "focus timed out"},
     .messages = {Failed(text::kFocusAfterRunTimedOut), kRestart},
     .result = HandOffResult::NotAnswered},
    {.name = "focus before the paste not answered",
     .clipboard = {true},
     .unansweredAt = 4,
     .events = {"save", "focus", "C", "wait", "focus", "run", "focus", "focus timed out"},
     .messages = {Failed(text::kFocusAfterRunTimedOut), kRestart},
     .result = HandOffResult::NotAnswered},
    {.name = "paste not answered",
     .clipboard = {true},
     .unansweredAt = 5,
     .events = {"save", "focus", "C", "wait", "focus", "run", "focus", "focus", "paste timed out"},
     .messages = {Failed(text::kPasteTimedOut), kRestart},
     .result = HandOffResult::NotAnswered},
    {.name = "released with Ctrl held", .clipboard = {true}, .action = Action::ReleaseWithCtrl, .events = {"dialog"}},
    {.name = "session without tracking",
     .clipboard = {true},
     .follows = false,
     .events = {},
     .messages = {Failed(text::kWaylandSession), Failed(text::kWaylandSession)}},
};

// Searches from the start again after each replacement, so tmp must not contain "<tmp>" itself or
// the loop would not end. The 5 is the length of that mark.
std::string Replace(std::string text, const std::string& tmp) {
  for (std::size_t at; (at = text.find("<tmp>")) != std::string::npos;)
    text.replace(at, 5, tmp);
  return text;
}

// Goes through UTF-8 so that the replacement itself exists only once.
std::u16string Replace(const std::u16string& text, const std::string& tmp) {
  return Utf8ToUtf16(Replace(Utf16ToUtf8(text), tmp));
}

class HandOffTest : public ::testing::TestWithParam<Row> {};

TEST_P(HandOffTest, Action) {
  const Row& row = GetParam();
  test::TempDir dir;
  // Symbolic links are resolved here because the paths are later compared with the current folder,
  // which the system reports without links.
  const std::string tmp = std::filesystem::canonical(dir.path()).string();
  std::filesystem::create_directories(tmp + "/install");
  std::filesystem::create_directories(tmp + "/z dir");
  const std::string script = Replace(kScript, tmp);
  // Writes the current folder and then each argument on its own line. The inner quotes keep the
  // blank in "z dir" from splitting the path. The exit code 3 must not keep the paste from
  // following.
  test::WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" >\"$(dirname \"$0\")/run.txt\"\nexit 3\n");
  ::chmod(script.c_str(), 0755);

  test::ScopedEnvironment environment;
  // Kept for the comparison with the program that was run. An unset variable stays nullopt instead
  // of turning into an empty text, as the table has a row for each.
  const std::optional<std::string> program = row.program ? std::optional(Replace(*row.program, tmp)) : std::nullopt;
  environment.Set("ZOP_ZOPGEN_EXE", program);
  environment.Set("ZOP_INSTALL_DIR",
                  row.installFolder ? std::optional(Replace(*row.installFolder, tmp)) : std::nullopt);

  // The fakes hold references to the log, so it is declared before the hand-off and destroyed
  // after it.
  test::HandOffLog log;
  auto tracker = std::make_unique<test::FakeTracker>(log);
  tracker->follows = row.follows;
  tracker->unansweredAt = row.unansweredAt;
  tracker->neverEnds = true; // the restart must not wait for it
  // Taken before the move below, which empties the pointer but leaves the object in place; the
  // checks at the end read through this reference.
  test::FakeTracker& trackerSeen = *tracker;
  auto runner = std::make_unique<test::RecordingRunner>(
      log, row.runner == Runner::Fake ? nullptr : std::make_unique<ChildProcessMacroRunner>(), row.exitCode);
  test::RecordingRunner& runnerSeen = *runner;
  HandOffParts parts;
  parts.tracker = std::move(tracker);
  parts.keys = std::make_unique<test::FakeKeys>(log);
  parts.clipboard = std::make_unique<test::FakeClipboard>(log, row.clipboard);
  parts.runner = std::move(runner);
  parts.developerDialog = [&] { log.Add("dialog"); };
  test::RecordingMessageSink messages;
  test::CountingRestart restart;
  // The current folder belongs to the whole process. The run takes place in the install folder, so
  // the hand-off has to come back here afterwards, whether or not the run succeeded.
  const std::filesystem::path folderBefore = std::filesystem::current_path();

  ClipMacroHandOff handOff(std::move(parts), HandOffServices{messages, restart});
  handOff.Start();
  HandOffResult result = HandOffResult::Done;
  if (row.action == Action::ReleaseWithCtrl) {
    handOff.RunDeveloperDialog();
  } else {
    result = handOff.ApplyMacro(Utf8ToUtf16(row.macro));
    // What the palette does with the result.
    if (result == HandOffResult::NotAnswered)
      handOff.RestartSelf(kRestart);
  }
  // Must hold on each way out of the action, including the early ends after a timed out request or
  // a failed copy.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is left on";
  // RestartSelf has already stopped the tracker in the rows with an unanswered request. This call
  // must not stop it again, as the check below expects a single stop.
  handOff.Stop(); // as the frame does when it goes

  EXPECT_EQ(log.events, row.events);
  std::vector<std::u16string> expected;
  for (const std::u16string& message : row.messages)
    expected.push_back(Replace(message, tmp));
  std::vector<std::u16string> shown;
  for (const auto& message : messages.messages)
    shown.push_back(message.text);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(result, row.result);
  // The fake only counts, so the test goes on after a restart.
  EXPECT_EQ(restart.calls, result == HandOffResult::NotAnswered ? 1 : 0);
  EXPECT_EQ(std::filesystem::current_path(), folderBefore);

  // Every request gets the full time, every stop the bounded join, exactly once.
  for (const auto timeout : trackerSeen.timeouts)
    EXPECT_EQ(timeout, 2000ms);
  EXPECT_EQ(trackerSeen.starts, 1);
  EXPECT_EQ(trackerSeen.stops, std::vector<std::chrono::milliseconds>{2000ms});

  // An "A" is there only when the first wait saw no change. The event after it is the second "C",
  // and the log's steady times of the two must lie at least 200 ms apart.
  const auto a = std::find(log.events.begin(), log.events.end(), "A");
  if (a != log.events.end()) {
    const std::size_t at = a - log.events.begin();
    EXPECT_GE(log.TimeOf(at + 1) - log.TimeOf(at), 200ms) << "Ctrl+C follows Ctrl+A too soon";
  }
  // Also holds for the missing program, since RecordingRunner notes the call before it passes it
  // on to the real runner.
  if (std::find(log.events.begin(), log.events.end(), "run") != log.events.end()) {
    EXPECT_EQ(Utf16ToUtf8(runnerSeen.program), program.value_or(""));
    // The relative macro path has been joined to the install folder: Macros/Upper/Upper.zop is
    // passed as <tmp>/install/Macros/Upper/Upper.zop.
    EXPECT_EQ(runnerSeen.arguments,
              (std::vector<std::u16string>{Replace(kMacro, tmp), u"TEST=no", u"-zop_overwrite=yes"}));
    EXPECT_EQ(runnerSeen.folder, std::filesystem::path(tmp + "/install"));
  }
  // Compares the row's text before replacement; an unset program is simply unequal, so it needs no
  // check of its own.
  if (row.program == kScript) {
    EXPECT_EQ(test::ReadBytes(tmp + "/z dir/run.txt"),
              tmp + "/install\n" + tmp + "/install/Macros/Upper/Upper.zop\nTEST=no\n-zop_overwrite=yes\n");
  }
}

// GoogleTest allows only letters, digits and underscores in these names, so "copied by the first
// Ctrl+C" becomes copied_by_the_first_Ctrl_C. Names must stay unique after this: two rows that
// differ only in punctuation would clash. The cast is needed because std::isalnum is undefined for
// negative values.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HandOffTest, ::testing::ValuesIn(kRows), RowName);

// A restart while the copy is awaited (resume from suspend) ends the action quietly: no
// further key or request, and the palette's restart after it is not a second one.
TEST(HandOffRestartTest, ARestartDuringTheCopysWaitEndsTheActionQuietly) {
  test::HandOffLog log;
  auto tracker = std::make_unique<test::FakeTracker>(log);
  test::FakeTracker& trackerSeen = *tracker;
  // The first answer, "unchanged", would normally lead to Ctrl+A and a second copy, and the second
  // answer would then let the run go ahead. A log that ends at the first "wait" therefore shows
  // that the restart stopped the action.
  auto clipboard = std::make_unique<test::FakeClipboard>(log, std::deque<bool>{false, true});
  test::FakeClipboard& clipboardSeen = *clipboard;
  HandOffParts parts;
  parts.tracker = std::move(tracker);
  parts.keys = std::make_unique<test::FakeKeys>(log);
  parts.clipboard = std::move(clipboard);
  parts.runner = std::make_unique<test::RecordingRunner>(log, nullptr, 0);
  test::RecordingMessageSink messages;
  test::CountingRestart restart;
  ClipMacroHandOff handOff(std::move(parts), HandOffServices{messages, restart});
  handOff.Start();
  // The fake calls this before it returns its answer, so RestartSelf runs nested inside
  // ApplyMacro. It is set only now because it needs the finished hand-off.
  clipboardSeen.duringWait = [&] { handOff.RestartSelf(u"resumed"); };

  // Done, not NotAnswered: a caller that restarts on NotAnswered has no reason to do so here.
  EXPECT_EQ(handOff.ApplyMacro(u"Macros/Upper/Upper.zop"), HandOffResult::Done);
  // Must have no effect: kRestart is not shown, and the counts of restarts and stops stay at one.
  handOff.RestartSelf(kRestart);
  EXPECT_EQ(log.events, (std::vector<std::string>{"save", "focus", "C", "wait"}));
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, u"resumed");
  EXPECT_EQ(restart.calls, 1);
  EXPECT_EQ(trackerSeen.stops.size(), 1u);
}

} // namespace
} // namespace zop
