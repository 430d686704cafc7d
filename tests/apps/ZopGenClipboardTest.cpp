// zopGen moving text through the clipboard: "zopGen m.zop -zop_overwrite=yes", each row
// running its setup lines, assigning one call to the STREAM r and writing "[r]" into
// out.txt, or failing with one message. The back end comes from the row's environment:
// a clipboard file, fake xclip / wl-clipboard tools, or a real X server under xvfb-run.
#include "tests/support/CallRows.h"
#include "tests/support/ListeningSocket.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zop {
namespace {

using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

// expected is out.txt byte for byte.
using Row = test::CallRow;

// Every variable that chooses the back end is unset unless a row sets it.
const std::string kCleanEnvironment = "env -u zopgen_logfile -u zopgen_statfile -u ZOP_CLIPBOARD_FILE "
                                      "-u WAYLAND_DISPLAY -u DISPLAY -u XDG_RUNTIME_DIR zop_regression_test=yes";

class ZopGenClipboard : public ::testing::Test {
protected:
  void WriteScript(const std::string& body) {
    test::WriteBytes(dir / "m.zop", test::CallScript(body));
  }

  static std::string Body(const Row& row) { return test::CallBody(row.setup, row.call); }

  static std::string ZopGenCommand(const std::string& environment) {
    return environment + " " + Quote(ZopGenPath()) + " m.zop -zop_overwrite=yes </dev/null";
  }

  ProgramResult RunRow(const Row& row) {
    std::filesystem::remove(dir / "out.txt");
    WriteScript(Body(row));
    const std::string environment = kCleanEnvironment + " " + row.environment;
    return test::RunShell("cd " + Quote(dir.path()) + " && " + ZopGenCommand(environment));
  }

  void Check(const Row& row) {
    SCOPED_TRACE(row.environment + " " + row.setup + row.call);
    const ProgramResult run = RunRow(row);
    if (!row.symbol.empty()) {
      test::ExpectFailedCall(run, row.symbol, row.message, dir / "out.txt");
      return;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{}) << run.output;
    EXPECT_EQ(test::ReadBytes(dir / "out.txt"), row.expected) << run.output;
  }

  std::string ClipboardFile() { return "ZOP_CLIPBOARD_FILE=" + Quote(dir / "clip.txt"); }

  test::TempDir dir;
};

const std::string kSetHello = "$s :: STREAM = \"h\xC3\xA9llo\"$\n$ZOP:CLIPBOARD:SET_TEXT(s)$\n";

TEST_F(ZopGenClipboard, FileHoldsUtf8AndStatisticsCountTwoBytesAUnit) {
  Check({kSetHello, "ZOP:CLIPBOARD:GET_TEXT()", "[h\xE9llo]", ClipboardFile() + " zopgen_statfile=yes"});
  EXPECT_EQ(test::ReadBytes(dir / "clip.txt"), "h\xC3\xA9llo");
  const std::string stat = test::ReadBytes(dir / "StatFiles/m.zop.stat.txt");
  const std::string set = "\r\n        10,     set to clipboard\r\n";
  const std::string get = "\r\n        10,   get from clipboard\r\n";
  EXPECT_NE(stat.find(set), std::string::npos) << stat;
  EXPECT_NE(stat.find(get), std::string::npos) << stat;
  EXPECT_LT(stat.find(set), stat.find(get)) << stat;
}

TEST_F(ZopGenClipboard, FileBackEndAndOperands) {
  const std::string file = ClipboardFile();
  const std::string noClipboard = "Fatal error: There is no clipboard: none of ZOP_CLIPBOARD_FILE, WAYLAND_DISPLAY, "
                                  "DISPLAY and XDG_RUNTIME_DIR is set\n";
  const Row rows[] = {
      {"", "ZOP:CLIPBOARD:GET_TEXT()", "[]", file},
      {"$ZOP:CLIPBOARD:SET_TEXT(\"a\\r\\nb\")$\n", "ZOP:CLIPBOARD:GET_TEXT()", "[a\r\nb]", file},
      {"$e :: STREAM$\n$ZOP:CLIPBOARD:SET_TEXT(e)$\n", "ZOP:CLIPBOARD:GET_TEXT()", "[]", file},
      {"$t :: STRING = \"x\"$\n$ZOP:CLIPBOARD:SET_TEXT(t)$\n", "\"\"", "", file, "ERR_DECL_SCRIPT_MACRO_3"},
      {"$n :: INTEGER = 1$\n$ZOP:CLIPBOARD:SET_TEXT(n)$\n", "\"\"", "", file, "ERR_DECL_SCRIPT_MACRO_3"},
      {"$ZOP:CLIPBOARD:SET_TEXT(42)$\n", "\"\"", "", file, "ERR_DECL_SCRIPT_MACRO_3"},
      {"$ZOP:CLIPBOARD:SET_TEXT(\"a\", \"b\")$\n", "\"\"", "", file, "ERR_DECL_SCRIPT_MACRO_2"},
      {"$ZOP:CLIPBOARD:SET_TEXT()$\n", "\"\"", "", file, "ERR_DECL_SCRIPT_MACRO_2"},
      // Without a forced file or a display: the file in the runtime folder, else nothing.
      {kSetHello, "ZOP:CLIPBOARD:GET_TEXT()", "[h\xE9llo]", "XDG_RUNTIME_DIR=" + Quote(dir.path())},
      {"", "ZOP:CLIPBOARD:GET_TEXT()", "", "", "ERR_EXEC_ENVIRON_FATAL_1", noClipboard},
      {kSetHello, "\"\"", "", "", "ERR_EXEC_ENVIRON_FATAL_1", noClipboard},
  };
  for (const Row& row : rows)
    Check(row);
  EXPECT_EQ(test::ReadBytes(dir / "zop-clipboard.txt"), "h\xC3\xA9llo");
}

// A clipboard file that cannot be used says which file and why; nothing waits on a FIFO.
TEST_F(ZopGenClipboard, FileTroubleNamesTheFileAndTheReason) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink("/dev/full", dir / "full");
  auto at = [this](const std::string& name) { return "ZOP_CLIPBOARD_FILE=" + Quote(dir / name); };
  const Row rows[] = {
      {kSetHello, "\"\"", "", at("full"), "ERR_EXEC_SCRIPT_FILE_12",
       "Writing file " + dir / "full" + " fails: No space left on device\n"},
      {kSetHello, "\"\"", "", at("missing/clip.txt"), "ERR_EXEC_SCRIPT_FILE_12",
       "Writing file " + dir / "missing/clip.txt" + " fails: No such file or directory\n"},
      {kSetHello, "\"\"", "", at("fifo"), "ERR_EXEC_SCRIPT_FILE_10",
       "File " + dir / "fifo" + " can not be overwritten: it is a named pipe\n"},
      {"", "ZOP:CLIPBOARD:GET_TEXT()", "", at("fifo"), "ERR_EXEC_SCRIPT_FILE_15",
       "File " + dir / "fifo" + " can not be read: it is a named pipe\n"},
      {"", "ZOP:CLIPBOARD:GET_TEXT()", "", at("folder"), "ERR_EXEC_SCRIPT_FILE_15",
       "File " + dir / "folder" + " can not be read: Is a directory\n"},
  };
  for (const Row& row : rows)
    Check(row);
}

// Stand-ins for xclip, wl-paste and wl-copy: each logs its arguments; the pasting ones
// print paste.txt or fail when there is none (or never end when there is a file "hang"),
// the copying ones keep their input (or fail when there is a file "fail").
class ZopGenClipboardTools : public ZopGenClipboard {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "empty");
    const std::string log = "printf '%s\\n' \"${0##*/} $*\" >>" + Quote(dir / "calls.txt") + "\n";
    const std::string paste = "[ -f " + Quote(dir / "hang") + " ] && exec sleep 600\n[ -f " + Quote(dir / "paste.txt") +
                              " ] || exit 1\ncat " + Quote(dir / "paste.txt") + "\n";
    const std::string copy =
        "[ -f " + Quote(dir / "fail") + " ] && exit 3\ncat >" + Quote(dir / "copied.txt") + "\n";
    WriteTool("xclip", log + "case \" $* \" in *' -o '*) " + paste + ";; *) " + copy + ";; esac\n");
    WriteTool("wl-paste", log + paste);
    WriteTool("wl-copy", log + copy);
  }

  void WriteTool(const std::string& name, const std::string& body) {
    test::WriteBytes(dir / ("bin/" + name), "#!/bin/sh\n" + body);
    ::chmod((dir / ("bin/" + name)).c_str(), 0755);
  }

  std::string Calls() {
    const std::string calls = test::ReadBytes(dir / "calls.txt");
    std::filesystem::remove(dir / "calls.txt");
    return calls;
  }

  std::string Path() { return "PATH=" + Quote(dir / "bin") + ":/usr/bin:/bin"; }
};

// Both displays answer (a listening socket stands for each server).
TEST_F(ZopGenClipboardTools, DisplayChoosesTheTool) {
  const test::FakeX11Display xServer(true);
  ASSERT_FALSE(xServer.Name().empty());
  const test::ListeningSocket waylandServer(dir / "wayland-77");
  ASSERT_TRUE(waylandServer.IsOpen());
  const std::string x11 = Path() + " DISPLAY=" + xServer.Name();
  const std::string wayland = x11 + " WAYLAND_DISPLAY=wayland-77 XDG_RUNTIME_DIR=" + Quote(dir.path());
  const std::string xclipOut = "xclip -selection clipboard -t UTF8_STRING -o\n";
  const std::string wlPaste = "wl-paste --no-newline --type text/plain;charset=utf-8\n";

  // A tool that finds no text: "" and success.
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "[]", x11});
  EXPECT_EQ(Calls(), xclipOut);
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "[]", wayland});
  EXPECT_EQ(Calls(), wlPaste);

  test::WriteBytes(dir / "paste.txt", "from t\xC3\xA9 tool");
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "[from t\xE9 tool]", x11});
  EXPECT_EQ(Calls(), xclipOut);
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "[from t\xE9 tool]", wayland});
  EXPECT_EQ(Calls(), wlPaste);

  Check({kSetHello, "\"done\"", "[done]", x11});
  EXPECT_EQ(Calls(), "xclip -selection clipboard -i\n");
  EXPECT_EQ(test::ReadBytes(dir / "copied.txt"), "h\xC3\xA9llo");
  Check({"$ZOP:CLIPBOARD:SET_TEXT(\"to wl\")$\n", "\"done\"", "[done]", wayland});
  EXPECT_EQ(Calls(), "wl-copy --type text/plain;charset=utf-8\n");
  EXPECT_EQ(test::ReadBytes(dir / "copied.txt"), "to wl");

  // A tool that cannot be started, and one that fails while its display answers.
  const std::string missing = "PATH=" + Quote(dir / "empty") + " DISPLAY=" + xServer.Name();
  const std::string notStarted =
      "Fatal error: The clipboard tool xclip can not be started: No such file or directory\n";
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "", missing, "ERR_EXEC_ENVIRON_FATAL_1", notStarted});
  Check({kSetHello, "\"\"", "", missing, "ERR_EXEC_ENVIRON_FATAL_1", notStarted});
  test::WriteBytes(dir / "fail", "");
  Check({kSetHello, "\"\"", "", wayland, "ERR_EXEC_ENVIRON_FATAL_1",
         "Fatal error: The clipboard tool wl-copy fails: it ended with exit code 3\n"});
}

// A display without a server: GET_TEXT fails as SET_TEXT does, naming the display and
// where its server was looked for, though the tools alone cannot tell that from an empty
// clipboard.
TEST_F(ZopGenClipboardTools, DisplayWithoutServerFails) {
  const test::FakeX11Display nobody(false);
  ASSERT_FALSE(nobody.Name().empty());
  const std::string x11 = Path() + " DISPLAY=" + nobody.Name();
  const std::string wayland = Path() + " WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR=" + Quote(dir.path());
  const std::string x11Message = "Fatal error: The clipboard of display " + nobody.Name() + " can not be reached at " +
                                 nobody.SocketPath() + ": No such file or directory\n";
  const std::string waylandMessage = "Fatal error: The clipboard of display wayland-9 can not be reached at " +
                                     dir / "wayland-9" + ": No such file or directory\n";
  const std::string noRuntimeFolder =
      "Fatal error: The clipboard of display wayland-9 can not be reached: XDG_RUNTIME_DIR is not set\n";
  // The copying tools fail here as the real ones do without a server.
  test::WriteBytes(dir / "fail", "");
  const Row rows[] = {
      {"", "ZOP:CLIPBOARD:GET_TEXT()", "", x11, "ERR_EXEC_ENVIRON_FATAL_1", x11Message},
      {kSetHello, "\"\"", "", x11, "ERR_EXEC_ENVIRON_FATAL_1", x11Message},
      {"", "ZOP:CLIPBOARD:GET_TEXT()", "", wayland, "ERR_EXEC_ENVIRON_FATAL_1", waylandMessage},
      {kSetHello, "\"\"", "", wayland, "ERR_EXEC_ENVIRON_FATAL_1", waylandMessage},
      {"", "ZOP:CLIPBOARD:GET_TEXT()", "", Path() + " WAYLAND_DISPLAY=wayland-9", "ERR_EXEC_ENVIRON_FATAL_1",
       noRuntimeFolder},
  };
  for (const Row& row : rows)
    Check(row);
  // Text from the tool is taken as it comes, whatever the probe would say.
  test::WriteBytes(dir / "paste.txt", "t");
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "[t]", x11});
}

// A tool that does not answer is given up after a while: the command fails.
TEST_F(ZopGenClipboardTools, SilentToolIsGivenUp) {
  test::WriteBytes(dir / "hang", "");
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "", Path() + " DISPLAY=:77", "ERR_EXEC_ENVIRON_FATAL_1",
         "Fatal error: The clipboard tool xclip gives no answer within 5 seconds\n"});
  EXPECT_EQ(Calls(), "xclip -selection clipboard -t UTF8_STRING -o\n");
}

// A real X server: the text of another program comes in, and the text set stays on the
// clipboard after zopGen has ended.
TEST_F(ZopGenClipboard, XServerClipboardOutlivesTheRun) {
  if (test::RunShell("command -v xvfb-run && command -v xclip").exitCode != 0)
    GTEST_SKIP() << "xvfb-run or xclip is missing";
  WriteScript(Body({"", "ZOP:CLIPBOARD:GET_TEXT()", ""}) + "$ZOP:CLIPBOARD:SET_TEXT(\"to X\")$\n");
  const std::string session = "printf 'from X' | xclip -selection clipboard -i >/dev/null 2>&1 && " +
                              ZopGenCommand("") + " && xclip -selection clipboard -o >after.txt";
  const ProgramResult run = test::RunShell("cd " + Quote(dir.path()) + " && " + kCleanEnvironment +
                                           " xvfb-run -a sh -c " + Quote(session));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "[from X]") << run.output;
  EXPECT_EQ(test::ReadBytes(dir / "after.txt"), "to X") << run.output;
}

// The real xclip: an empty clipboard of a running server is no text; a display without a
// server fails.
TEST_F(ZopGenClipboard, XServerEmptyClipboardAndNoServer) {
  if (test::RunShell("command -v xvfb-run && command -v xclip").exitCode != 0)
    GTEST_SKIP() << "xvfb-run or xclip is missing";
  WriteScript(Body({"", "ZOP:CLIPBOARD:GET_TEXT()", ""}));
  const ProgramResult run = test::RunShell("cd " + Quote(dir.path()) + " && " + kCleanEnvironment +
                                           " xvfb-run -a sh -c " + Quote(ZopGenCommand("")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "[]") << run.output;

  const test::FakeX11Display nobody(false);
  ASSERT_FALSE(nobody.Name().empty());
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "", "DISPLAY=" + nobody.Name(), "ERR_EXEC_ENVIRON_FATAL_1",
         "Fatal error: The clipboard of display " + nobody.Name() + " can not be reached"});
}

} // namespace
} // namespace zop
