/*
 * Checks how output files are written and how the user is asked before an existing one is
 * replaced. StdinFeed puts prepared keys on standard input, the prompts read them, and the answer
 * lands in run.overwriteAnswer, which later writes consult while run.askBeforeOverwrite is set.
 * The answers are plain numbers: 1 overwrites everything from here on, 2 asks for each file or
 * says yes to one, 3 keeps the file and 4 aborts. The tests then compare the bytes on disk, the
 * console text, which Output() hands over and empties, and the message counters.
 */
#include "patterns/OutputFiles.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/GeneratorMain.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunState.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

// Standard input reads the given bytes, then ends, for the lifetime of the object.
class StdinFeed {
public:
  // All bytes go into the pipe before anyone reads, so they must fit its buffer or the write would
  // block. Closing the write end afterwards is what lets a reader see the end of input instead of
  // waiting.
  explicit StdinFeed(const std::string& bytes) {
    int fds[2];
    if (::pipe(fds) != 0)
      throw std::runtime_error("pipe");
    if (::write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("write");
    ::close(fds[1]);
    // Keeps the real standard input under another descriptor so that the destructor can put it
    // back.
    saved_ = ::dup(STDIN_FILENO);
    ::dup2(fds[0], STDIN_FILENO);
    ::close(fds[0]);
  }
  // Putting the saved descriptor back on standard input also closes the read end of the pipe,
  // which has no other descriptor by then.
  ~StdinFeed() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time.
  StdinFeed(const StdinFeed&) = delete;
  StdinFeed& operator=(const StdinFeed&) = delete;

  // What the prompts left unread.
  std::string Rest() {
    // Reads the descriptor directly and up to its end. Bytes that a prompt had taken into a buffer
    // of its own would be missing here, so this shows that a prompt takes no more than it needs.
    std::string rest;
    char chunk[256];
    ssize_t n;
    while ((n = ::read(STDIN_FILENO, chunk, sizeof chunk)) > 0)
      rest.append(chunk, static_cast<std::size_t>(n));
    return rest;
  }

private:
  int saved_ = -1;
};

// Compared as a whole, so a change to the wording of the prompt has to be made here too.
const std::string kStartPrompt = "This ZOP script might overwrite some files!\n\n"
                                 "Press key [Esc] to abort.\n"
                                 "Press key [A] to be ask for each file to overwrite.\n"
                                 "Press key [Enter] to overwrite all files without being ask.\n";

// Each test gets its own directory and its own run, so answers and the aborted mark do not carry
// over from one test to the next.
class OutputFiles : public test::MessageFixture {
protected:
  OutputFiles() { schema.SetEntityKind(EntityKind::MainScript); }

  // Writes text to name inside the temporary directory. True means that the command did not fail,
  // not that the file was written: a file kept at the user's wish also gives true.
  bool Create(const std::string& name, const std::u16string& text,
              TextEncoding encoding = TextEncoding::Utf8) {
    return CreateOutputFile(schema, run, encoding, false, text, dir.utf16(name));
  }

  test::TempDir dir;
  CRunningBody schema;
  GenerationRun run;
};

// Unaccepted keys are skipped without a word and the first accepted one ends the prompt. In "9y
// nA" the keys 9, y, blank and n mean nothing here and A gives 2; in "Yz", Esc, "q" the answer is
// 4 and q stays unread.
TEST_F(OutputFiles, StartPromptTakesOneAcceptedKey) {
  struct Case {
    std::string input;
    int answer;
    std::string rest;
  } cases[] = {
      {"\r", 1, ""},     {"\nx", 1, "x"},   {"a", 2, ""},     {"A\r", 2, "\r"},
      {"\x1b", 4, ""},   {"9y nA", 2, ""},  {"Yz\x1bq", 4, "q"},
  };
  for (const Case& c : cases) {
    run.overwriteAnswer = 1;
    StdinFeed feed(c.input);
    EXPECT_EQ(ConfirmOverwrite(run), c.answer) << c.input;
    EXPECT_EQ(run.overwriteAnswer, c.answer) << c.input;
    EXPECT_EQ(feed.Rest(), c.rest) << c.input;
    // The prompt appears once, however many keys were skipped.
    EXPECT_EQ(Output(), kStartPrompt) << c.input;
  }
}

// The accepted keys differ from those of the start prompt: Y and N count, A does not, so "aN"
// skips the a and answers 3. The path is only quoted in the prompt; the test puts no file there.
TEST_F(OutputFiles, FilePromptTakesOneAcceptedKey) {
  struct Case {
    std::string input;
    int answer;
  } cases[] = {{"y", 2}, {"Y", 2}, {"n", 3}, {"aN", 3}, {"\r", 1}, {"1\n", 1}, {"\x1b", 4}};
  const std::string expectedPrompt = "\nDo you agree to overwrite this file?\n/w/f.txt\n\n"
                                     "Press key [Esc] to abort.\n"
                                     "Press key [Y] for YES to overwrite.\n"
                                     "Press key [N] for NO to not overwrite.\n"
                                     "Press key [Enter] to overwrite all files without being ask anymore.\n";
  for (const Case& c : cases) {
    StdinFeed feed(c.input);
    EXPECT_EQ(ConfirmOverwriteFile(run, u"/w/f.txt", schema), c.answer) << c.input;
    EXPECT_EQ(run.overwriteAnswer, c.answer) << c.input;
    EXPECT_EQ(Output(), expectedPrompt) << c.input;
  }
}

TEST_F(OutputFiles, EndOfInputTakesTheSafeAnswerAndSaysSo) {
  {
    // The block gives standard input back before the second feed takes it over.
    StdinFeed feed("xyz");
    // None of x, y and z is accepted at the start prompt, so the input runs out and the answer
    // becomes 2, asking for each file.
    EXPECT_EQ(ConfirmOverwrite(run), 2);
    EXPECT_EQ(Output(), kStartPrompt + "No answer on standard input: existing files are not overwritten.\n");
  }
  StdinFeed feed("");
  EXPECT_EQ(ConfirmOverwriteFile(run, u"/w/f.txt", schema), 3);
  const std::string output = Output();
  EXPECT_NE(output.find("\nWARNING: WARN_EXEC_SCRIPT_FILE_17\nOutput file /w/f.txt has not been overwritten, "
                        "because there is no answer on standard input\n"),
            std::string::npos)
      << output;
  // Only the file prompt counts as a warning; the note at the start prompt is plain text.
  EXPECT_EQ(TheMessageState().WarningCount, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(OutputFiles, WritesTheTextAsItIsAndAnnouncesTheFile) {
  // Should a question come up against expectation, it meets the end of input at once and old.txt
  // keeps its text, so the test fails instead of waiting for a key.
  StdinFeed feed("");
  test::WriteBytes(dir / "old.txt", "old");
  run.askBeforeOverwrite = false;
  // Answer 2 would ask for each file; askBeforeOverwrite being false outweighs it.
  run.overwriteAnswer = 2;
  for (const char* name : {"new.txt", "old.txt"}) {
    ASSERT_TRUE(Create(name, u"a\nb\r\n\u00e4")) << name;
    // Line ends stay as given, with a lone \n next to a \r\n, and no byte order mark is put in
    // front.
    EXPECT_EQ(test::ReadBytes(dir / name), "a\nb\r\n\xc3\xa4") << name;
    EXPECT_EQ(Output(), "\nFile: " + (dir / name) + "\n\nCreated Successfully. \n\n") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "new.txt.dump"));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(OutputFiles, AskingForEachFileKeepsOrReplacesExistingFilesOnly) {
  run.askBeforeOverwrite = true;
  // One key for each question, in order: a at the start, n and y for a.txt, Enter for the third
  // write. Z must be left over at the end, which shows that the fourth write asked nothing.
  StdinFeed feed("any\rZ");
  ASSERT_EQ(ConfirmOverwrite(run), 2);
  Output();

  // A file that does not exist yet is created without a question.
  ASSERT_TRUE(Create("fresh.txt", u"1"));
  EXPECT_EQ(Output().find("Do you agree"), std::string::npos);

  test::WriteBytes(dir / "a.txt", "old a");
  // n: kept, no announcement, and the next existing file is asked about again.
  ASSERT_TRUE(Create("a.txt", u"new a"));
  EXPECT_EQ(test::ReadBytes(dir / "a.txt"), "old a");
  std::string output = Output();
  EXPECT_NE(output.find("Do you agree to overwrite this file?\n" + (dir / "a.txt")), std::string::npos);
  EXPECT_EQ(output.find("Created Successfully"), std::string::npos);
  // The file prompt itself stores 3 for N, but after the write the run is back at 2; otherwise the
  // no would also decide about the next file.
  EXPECT_EQ(run.overwriteAnswer, 2);

  // y, asked in a macro body of its own: the answer is the run's.
  CRunningBody macro;
  macro.TakeOrigin(schema);
  macro.SetEntityKind(EntityKind::MacroScript);
  ASSERT_TRUE(CreateOutputFile(macro, run, TextEncoding::Utf8, false, u"new a", dir.utf16("a.txt")));
  EXPECT_EQ(test::ReadBytes(dir / "a.txt"), "new a");
  // A yes holds for one file only, so the next write asks again.
  EXPECT_EQ(run.overwriteAnswer, 2);

  // Enter: this and every later file without a question.
  ASSERT_TRUE(Create("a.txt", u"third"));
  EXPECT_EQ(run.overwriteAnswer, 1);
  Output();
  // askBeforeOverwrite is still set; the stored answer 1 alone suppresses the question.
  ASSERT_TRUE(Create("a.txt", u"fourth"));
  EXPECT_EQ(test::ReadBytes(dir / "a.txt"), "fourth");
  EXPECT_EQ(Output().find("Do you agree"), std::string::npos);
  EXPECT_EQ(feed.Rest(), "Z");
}

TEST_F(OutputFiles, EndOfInputAtTheFilePromptKeepsTheFile) {
  run.askBeforeOverwrite = true;
  run.overwriteAnswer = 2;
  StdinFeed feed("");
  test::WriteBytes(dir / "a.txt", "old");
  // Keeping the file for want of an answer is a warning, not a failure of the command.
  EXPECT_TRUE(Create("a.txt", u"new"));
  EXPECT_EQ(test::ReadBytes(dir / "a.txt"), "old");
  EXPECT_NE(Output().find("\nWARNING: WARN_EXEC_SCRIPT_FILE_17\nOutput file " + (dir / "a.txt") +
                          " has not been overwritten, because there is no answer on standard input\n"),
            std::string::npos);
  // The answer for a single file is not kept, so b.txt below is asked about and warned about on
  // its own.
  EXPECT_EQ(run.overwriteAnswer, 2);
  // Each file left unwritten is one warning; a new file needs no answer.
  test::WriteBytes(dir / "b.txt", "old");
  EXPECT_TRUE(Create("b.txt", u"new"));
  EXPECT_TRUE(Create("c.txt", u"new"));
  EXPECT_EQ(TheMessageState().WarningCount, 2);
  EXPECT_EQ(GeneratorExitCode(), 2);
}

// A canceled run stops waiting for an answer on an input that stays open, and the file
// stays as it was.
TEST_F(OutputFiles, CancelEndsTheWaitAtThePrompt) {
  // StdinFeed does not fit here because it closes the write end. With fds[1] held open and nothing
  // written, a plain read would wait without end.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const int saved = ::dup(STDIN_FILENO);
  ::dup2(fds[0], STDIN_FILENO);
  ::close(fds[0]);
  run.askBeforeOverwrite = true;
  run.overwriteAnswer = 2;
  test::WriteBytes(dir / "a.txt", "old");
  // The cancel is set before the prompt starts, so the wait has to notice it without any key
  // arriving.
  SetCancelRequested(true);
  EXPECT_EQ(ConfirmOverwrite(run), kOverwriteCanceled);
  EXPECT_FALSE(Create("a.txt", u"new"));
  // The flag belongs to the process, so it is cleared before the checks.
  SetCancelRequested(false);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ::close(fds[1]);
  EXPECT_EQ(test::ReadBytes(dir / "a.txt"), "old");
  // A canceled prompt leaves the earlier answer in place and does not store kOverwriteCanceled.
  EXPECT_EQ(run.overwriteAnswer, 2);
  EXPECT_EQ(Output().find("Created Successfully"), std::string::npos);
}

// Esc fails the write without a message and marks the run aborted; an aborted run
// writes no further file, asked or not.
TEST_F(OutputFiles, EscapeAtTheFilePromptAbortsTheRun) {
  test::WriteBytes(dir / "a.txt", "old");
  StdinFeed feed("\x1b");
  run.askBeforeOverwrite = true;
  run.overwriteAnswer = 2;
  EXPECT_FALSE(Create("a.txt", u"new"));
  EXPECT_TRUE(run.aborted);
  // b.txt does not exist and would need no question, so the refusal comes from run.aborted alone.
  EXPECT_FALSE(Create("b.txt", u"never"));
  EXPECT_EQ(test::ReadBytes(dir / "a.txt"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "b.txt"));
  const std::string output = Output();
  EXPECT_EQ(output.find("Created Successfully"), std::string::npos) << output;
  // Message names begin with ERR or WARN, so these two searches cover both sorts.
  EXPECT_EQ(output.find("ERR"), std::string::npos) << output;
  EXPECT_EQ(output.find("WARN"), std::string::npos) << output;
}

// U+4E2D has no place in the ANSI encoding, so the whole file is written as UTF-8, where it takes
// the three bytes E4 B8 AD. The write still succeeds, and the warning names the file.
TEST_F(OutputFiles, AnsiTextThatNeedsMoreBecomesUtf8WithAWarning) {
  run.askBeforeOverwrite = false;
  ASSERT_TRUE(Create("u.txt", u"x\u4e2d", TextEncoding::Ansi));
  EXPECT_EQ(test::ReadBytes(dir / "u.txt"), "x\xe4\xb8\xad");
  EXPECT_EQ(LastId(), msg::WARN_EXEC_SCRIPT_FILE_16);
  EXPECT_EQ(TheMessageState().WarningCount, 1);
  EXPECT_NE(Output().find((dir / "u.txt")), std::string::npos);
}

TEST_F(OutputFiles, WriteFailuresAreReportedWithTheirCause) {
  run.askBeforeOverwrite = false;
  test::WriteBytes(dir / "ro.txt", "keep");
  ::chmod((dir / "ro.txt").c_str(), 0444);
  EXPECT_FALSE(Create("ro.txt", u"new"));
  EXPECT_EQ(LastId(), msg::ERR_EXEC_SCRIPT_FILE_3);
  // The old content survives, so the refusal comes before the file is emptied.
  EXPECT_EQ(test::ReadBytes(dir / "ro.txt"), "keep");

  // A missing directory is not created; the message carries the system's own text for the cause.
  EXPECT_FALSE(Create("missing/x.txt", u"new"));
  EXPECT_EQ(LastId(), msg::ERR_EXEC_ENVIRON_FATAL_1);
  EXPECT_NE(Output().find("No such file or directory"), std::string::npos);
  EXPECT_EQ(Errors(), 2);
}

// Each character gives one line with its position from 0, and LINE counts the line feeds.
// Positions count decoded characters, not bytes: the five bytes of the last case give two entries,
// the first as the single byte E4 and the second, which does not fit one byte, as "?". Other
// whitespace is followed by its hexadecimal code without padding, as C for a form feed.
TEST_F(OutputFiles, DumpNamesEveryCharacter) {
  struct Case {
    std::string file;
    std::string dump;
  } cases[] = {
      {"a b\r\n", "0 a\r\n1 BLANK\r\n2 b\r\n3 CARRIAGE RETURN\r\n4 NEW LINE -------------------- LINE 1\r\n"},
      {"\f", "0 OTHER WHITESPACE \f  C\r\n"},
      {"\t\n\n\x7f", "0 TAB\r\n1 NEW LINE -------------------- LINE 1\r\n"
                     "2 NEW LINE -------------------- LINE 2\r\n3 OTHER WHITESPACE \x7f 7F\r\n"},
      {"", ""},
      {"\xc3\xa4\xe4\xb8\xad", "0 \xe4\r\n1 ?\r\n"},
  };
  for (const Case& c : cases) {
    // The cases share one file name, so the empty file also shows that an older dump is replaced
    // and not added to.
    test::WriteBytes(dir / "g.txt", c.file);
    EXPECT_TRUE(WriteWhitespaceDump(schema, dir.utf16("g.txt"))) << c.file;
    EXPECT_EQ(test::ReadBytes(dir / "g.txt.dump"), c.dump) << c.file;
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(OutputFiles, OutputFilesGetADumpWhenTheRunWritesDumps) {
  run.askBeforeOverwrite = false;
  run.whitespaceDumps = true;
  const bool created = Create("s.txt", u"x\n");
  run.whitespaceDumps = false;
  ASSERT_TRUE(created);
  EXPECT_EQ(test::ReadBytes(dir / "s.txt.dump"), "0 x\r\n1 NEW LINE -------------------- LINE 1\r\n");

  // A dump that cannot be written is reported and leaves the output command's result.
  std::filesystem::create_directory(dir / "t.txt.dump");
  // The directory just created occupies the name of the dump, so opening it for writing fails
  // while t.txt itself can be written.
  run.whitespaceDumps = true;
  const bool stillCreated = Create("t.txt", u"y");
  run.whitespaceDumps = false;
  EXPECT_TRUE(stillCreated);
  EXPECT_EQ(test::ReadBytes(dir / "t.txt"), "y");
  EXPECT_EQ(LastId(), msg::ERR_EXEC_ENVIRON_FATAL_1);
}

} // namespace
} // namespace zop
