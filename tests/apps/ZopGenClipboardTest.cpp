// zopGen moving text through the clipboard: "zopGen m.zop -zop_overwrite=yes", each row
// running its setup lines, assigning one call to the STREAM r and writing "[r]" into
// out.txt, or failing with one message. The back end comes from the row's environment:
// a clipboard file, fake xclip / wl-clipboard tools, or a real X server under xvfb-run.
#include "tests/support/CallRows.h"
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
  const std::string internalError = "Fatal error: Internal error. ";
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
      {"", "ZOP:CLIPBOARD:GET_TEXT()", "", "", "ERR_EXEC_ENVIRON_FATAL_1", internalError},
      {kSetHello, "\"\"", "", "", "ERR_EXEC_ENVIRON_FATAL_1", internalError},
  };
  for (const Row& row : rows)
    Check(row);
  EXPECT_EQ(test::ReadBytes(dir / "zop-clipboard.txt"), "h\xC3\xA9llo");
}

// Stand-ins for xclip, wl-paste and wl-copy: each logs its arguments; the pasting ones
// print paste.txt or fail when there is none (or never end when there is a file "hang"),
// the copying ones keep their input.
class ZopGenClipboardTools : public ZopGenClipboard {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "empty");
    const std::string log = "printf '%s\\n' \"${0##*/} $*\" >>" + Quote(dir / "calls.txt") + "\n";
    const std::string paste = "[ -f " + Quote(dir / "hang") + " ] && exec sleep 600\n[ -f " + Quote(dir / "paste.txt") +
                              " ] || exit 1\ncat " + Quote(dir / "paste.txt") + "\n";
    const std::string copy = "cat >" + Quote(dir / "copied.txt") + "\n";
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

TEST_F(ZopGenClipboardTools, DisplayChoosesTheTool) {
  const std::string x11 = Path() + " DISPLAY=:77";
  const std::string wayland = Path() + " DISPLAY=:77 WAYLAND_DISPLAY=wayland-77";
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

  // A tool that cannot be started fails the command without a message of its own.
  const std::string missing = "PATH=" + Quote(dir / "empty") + " DISPLAY=:77";
  const std::string internalError = "Fatal error: Internal error. ";
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "", missing, "ERR_EXEC_ENVIRON_FATAL_1", internalError});
  Check({kSetHello, "\"\"", "", missing, "ERR_EXEC_ENVIRON_FATAL_1", internalError});
}

// A tool that does not answer is given up after a while: the command fails.
TEST_F(ZopGenClipboardTools, SilentToolIsGivenUp) {
  test::WriteBytes(dir / "hang", "");
  Check({"", "ZOP:CLIPBOARD:GET_TEXT()", "", Path() + " DISPLAY=:77", "ERR_EXEC_ENVIRON_FATAL_1",
         "Fatal error: Internal error. "});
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

} // namespace
} // namespace zop
