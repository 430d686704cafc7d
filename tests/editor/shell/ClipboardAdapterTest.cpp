#include "editor/shell/ClipboardAdapter.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zop {
namespace {

const std::u16string kText = u"\u00e4\u20ac\U0001F600";

TEST(ClipboardAdapterTest, SharesTheLayersFileWithZopGen) {
  test::TempDir dir;
  test::ScopedEnvironment environment;
  environment.Set("ZOP_CLIPBOARD_FILE", dir / "clipboard.txt");

  EXPECT_TRUE(SetClipboardTextChecked(kText));
  const ClipboardRead read = ReadClipboardText();
  EXPECT_EQ(read.status, ClipboardStatus::Text);
  EXPECT_EQ(read.text, kText);
  EXPECT_EQ(test::ReadBytes(dir / "clipboard.txt"), "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");

  SetClipboardText(u"second");
  EXPECT_EQ(ReadClipboardText().text, u"second");
}

TEST(ClipboardAdapterTest, FailsWithoutAClipboardOrWithAFolderAsItsFile) {
  test::TempDir dir;
  test::ScopedEnvironment environment;
  environment.Set("ZOP_CLIPBOARD_FILE", dir.path());
  EXPECT_FALSE(SetClipboardTextChecked(kText));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));

  EXPECT_EQ(CClipboardAdapter(ClipboardBackend{}).SetText(kText).kind, ClipboardFailure::NoClipboard);
}

// zopEdit owns the X11 selection through Qt; another process reads it while zopEdit runs.
TEST(ClipboardAdapterTest, AnotherProcessReadsWhatZopEditSetOnX11) {
  if (test::RunShell("command -v xvfb-run && command -v xclip").exitCode != 0)
    GTEST_SKIP() << "xvfb-run or xclip is missing";
  test::TempDir dir;
  const std::string text = Utf16ToUtf8(kText);
  // The owner keeps its standard input, the fifo "stop", open until the shell closes it.
  const std::string session =
      "cd " + test::Quote(dir.path()) + " && mkfifo ready stop && "
      "unset WAYLAND_DISPLAY ZOP_CLIPBOARD_FILE && "
      "{ QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 " + test::Quote(CLIPBOARD_OWNER_PATH) + " " +
      test::Quote(text) + " <stop >ready & } && exec 3>stop && read state <ready && echo \"$state\" >state.txt && "
      "timeout 20 xclip -selection clipboard -t UTF8_STRING -o >got.txt; exec 3>&-; wait";
  const test::ProgramResult run =
      test::RunShell(test::kEndHungRun + "xvfb-run -a sh -c " + test::Quote(session) + " 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(test::ReadBytes(dir / "state.txt"), "set\n");
  EXPECT_EQ(test::ReadBytes(dir / "got.txt"), text);
}

} // namespace
} // namespace zop
