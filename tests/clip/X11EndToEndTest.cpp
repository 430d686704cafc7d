// zopClip's hand-off on a real X server (xvfb-run, no window manager): another program's
// line edit holding "hello world" is followed, copied with XTest keys, upper-cased by the
// generator named in ZOP_ZOPGEN_EXE and pasted back. Under XDG_SESSION_TYPE=wayland the
// same action only says that it cannot follow other programs.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::Quote;

const std::string kWaylandLine =
    "message zopClip cannot follow other programs in a Wayland session. Please use an X11 session.";

const std::string kUpperMacro = "$BEGIN ZOP VERSION=\"1.0.0\"$\n"
                                "$BEGIN MAIN Upper()$\n"
                                "$copied :: STREAM = ZOP:CLIPBOARD:GET_TEXT()$\n"
                                "$upper :: STREAM = ZOP:STREAM:UPPERCASE_STREAM(copied)$\n"
                                "$ZOP:CLIPBOARD:SET_TEXT(upper)$\n"
                                "$END MAIN Upper()$\n"
                                "$END ZOP VERSION=\"1.0.0\"$\n";

class X11EndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    if (test::RunShell("command -v xvfb-run && command -v xclip").exitCode != 0)
      GTEST_SKIP() << "xvfb-run or xclip is missing";
    std::filesystem::create_directories(dir / "install/Macros/Upper");
    test::WriteBytes(dir / "install/Macros/Upper/Upper.zop", kUpperMacro);
  }

  // The driver's lines, on a display of its own.
  std::vector<std::string> Drive(const std::string& generator, const std::string& session,
                                 const std::string& expectedText) {
    const std::string command =
        "cd " + Quote(dir.path()) + " && unset WAYLAND_DISPLAY ZOP_CLIPBOARD_FILE && " +
        "XDG_SESSION_TYPE=" + session + " QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 " +
        "ZOP_ZOPGEN_EXE=" + Quote(generator) + " ZOP_INSTALL_DIR=" + Quote(dir / "install") + " " +
        Quote(HANDOFF_DRIVER_PATH) + " " + Quote(TEXT_WINDOW_PATH) + " Macros/Upper/Upper.zop " +
        Quote(expectedText) + " </dev/null";
    const test::ProgramResult run =
        test::RunShell(test::kEndHungRun + "xvfb-run -a sh -c " + Quote(command) + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = run.output.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(run.output.substr(at, end - at));
    output_ = run.output;
    return lines;
  }

  static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.rfind(prefix, 0) == 0)
        found.push_back(line);
    return found;
  }

  void ExpectUpperCased(const std::vector<std::string>& lines) {
    EXPECT_EQ(Starting(lines, "tracked"), std::vector<std::string>{"tracked yes"}) << output_;
    EXPECT_EQ(Starting(lines, "result"), std::vector<std::string>{"result done"}) << output_;
    EXPECT_EQ(Starting(lines, "message"), std::vector<std::string>{}) << output_;
    // No selection: the first Ctrl+C copies nothing, Ctrl+A and Ctrl+C take the text.
    EXPECT_EQ(Starting(lines, "window: key"),
              (std::vector<std::string>{"window: key C", "window: key A", "window: key C", "window: key V"}))
        << output_;
    const std::vector<std::string> texts = Starting(lines, "window: text");
    ASSERT_FALSE(texts.empty()) << output_;
    EXPECT_EQ(texts.back(), "window: text HELLO WORLD") << output_;
  }

  test::TempDir dir;
  std::string output_;
};

TEST_F(X11EndToEnd, TheStandInGeneratorUpperCasesTheFocusedLine) {
  ExpectUpperCased(Drive(UPPER_PROGRAM_PATH, "x11", "HELLO WORLD"));
}

TEST_F(X11EndToEnd, ZopGenRunsTheUpperMacro) {
  ExpectUpperCased(Drive(test::ZopGenPath(), "x11", "HELLO WORLD"));
}

TEST_F(X11EndToEnd, AWaylandSessionOnlySaysSo) {
  // A generator that would be started shows a start failure.
  const std::vector<std::string> lines = Drive(dir / "missing/zopGen", "wayland", "");
  EXPECT_EQ(Starting(lines, "message"), (std::vector<std::string>{kWaylandLine, kWaylandLine})) << output_;
  EXPECT_EQ(Starting(lines, "result"), std::vector<std::string>{"result done"}) << output_;
  EXPECT_EQ(Starting(lines, "window: key"), std::vector<std::string>{}) << output_;
  EXPECT_EQ(Starting(lines, "window: text"), std::vector<std::string>{}) << output_;
}

} // namespace
} // namespace zop
