// The palette beside the program: each macro of zopClip.txt exists with its icon, and
// zopGen turns the clipboard's text as the macro's name says.
#include "clip/MacroList.h"
#include "platform/Utf8.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zop::clip {
namespace {

namespace fs = std::filesystem;

// Returns the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedPalette, EachMacroHasItsIconAndTurnsTheClipboardText) {
  const fs::path bin = fs::path(ZOPCLIP_PATH).parent_path();
  const std::vector<MacroRecord> macros = ParseMacroList(Utf8ToUtf16(Read(bin / "zopClip.txt")));
  // Has to stop the test on a mismatch: the loop runs over macros but also indexes expected, which
  // has two entries in the list's order.
  ASSERT_EQ(macros.size(), 2u);
  const std::pair<std::u16string, std::string> expected[] = {{u"Upper case", "HELLO, WORLD 1"},
                                                             {u"Lower case", "hello, world 1"}};
  test::TempDir dir;
  for (std::size_t i = 0; i < macros.size(); ++i) {
    const fs::path macro = bin / Utf16ToUtf8(macros[i].macroPath);
    SCOPED_TRACE(macro.string());
    EXPECT_EQ(macros[i].name, expected[i].first);
    ASSERT_TRUE(fs::exists(macro));
    // The extension is replaced on a copy, so macro keeps its own. file_size throws if the icon is
    // missing, which fails the test too.
    EXPECT_EQ(fs::file_size(fs::path(macro).replace_extension(".ico")), 21238u);

    const std::string clipboard = dir / "clipboard.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // zopGen starts. Writing it anew each turn gives the second macro mixed case again, not the
    // first one's capitals.
    std::ofstream(clipboard, std::ios::binary) << "Hello, World 1";
    const test::ProgramResult run =
        test::RunShell("cd " + test::Quote(dir.path()) + " && ZOP_CLIPBOARD_FILE=" + test::Quote(clipboard) + " " +
                       test::kEndHungRun + test::Quote(test::ZopGenPath()) + " " + test::Quote(macro) +
                       " TEST=no -zop_overwrite=yes </dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Read(clipboard), expected[i].second);
  }
}

} // namespace
} // namespace zop::clip
