// Bytes that are no UTF-8 pass every edge of the process unchanged: in through the
// environment, a folder listing or the clipboard file, out as a file name, the clipboard
// file or a child program's argument.
#include "platform/ChildProcess.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 0xF];
    out += ' ';
  }
  return out;
}

// Stray bytes, an encoded surrogate, a cut-off sequence, an overlong form, a value above
// U+10FFFF, each next to valid text; none holds '/' or a zero byte, so each is a file name.
const std::string kRows[] = {
    "bad \xFF\xFE end", "x\xED\xB3\xBF", "caf\xC3\xA9\xC3", "\xE0\x80\x80.txt", "\xF4\x90\x80\x80\xF0\x9F\x98\x80",
};

TEST(UndecodableBytes, EnvironmentValueComesInUnchanged) {
  constexpr char kName[] = "ZOP_TEST_UNDECODABLE";
  for (const std::string& bytes : kRows) {
    SCOPED_TRACE(Hex(bytes));
    ASSERT_EQ(::setenv(kName, bytes.c_str(), 1), 0);
    std::u16string value;
    ASSERT_TRUE(FindEnvironmentVariable(u"ZOP_TEST_UNDECODABLE", value));
    EXPECT_EQ(Utf16ToUtf8(value), bytes);
  }
  ::unsetenv(kName);
}

// A name read from the folder names the same file again.
TEST(UndecodableBytes, FileNameGoesBackToTheSameFile) {
  for (const std::string& bytes : kRows) {
    SCOPED_TRACE(Hex(bytes));
    test::TempDir dir;
    test::WriteBytes(dir / bytes, "x");
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(dir.utf16(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ToNativePath(dir.utf16() + u"/" + entries[0].name), dir / bytes);
    EXPECT_TRUE(StatPath(dir.utf16() + u"/" + entries[0].name).isRegular);
  }
}

TEST(UndecodableBytes, ClipboardFileKeepsTheBytes) {
  test::TempDir dir;
  const ClipboardBackend backend{ClipboardBackendKind::File, dir.utf16("clip.txt"), u"", u""};
  for (const std::string& bytes : kRows) {
    SCOPED_TRACE(Hex(bytes));
    test::WriteBytes(dir / "clip.txt", bytes);
    const ClipboardRead read = ReadClipboardText(backend);
    ASSERT_EQ(read.status, ClipboardStatus::Text);
    ASSERT_FALSE(WriteClipboardText(backend, read.text));
    EXPECT_EQ(test::ReadBytes(dir / "clip.txt"), bytes);
  }
}

TEST(UndecodableBytes, ChildProgramGetsTheArgumentUnchanged) {
  test::TempDir dir;
  for (const std::string& bytes : kRows) {
    SCOPED_TRACE(Hex(bytes));
    ChildStreamFile output = ChildStreamFile::CreateForWriting(dir.utf16("out.txt"));
    ASSERT_TRUE(output.IsOpen());
    ChildProgram program;
    program.path = u"printf";
    program.searchPath = true;
    program.arguments = {u"%s", Utf8ToUtf16(bytes)};
    program.output = output.Descriptor();
    const ChildStart start = StartChildProcess(program);
    ASSERT_GE(start.pid, 0) << start.error;
    EXPECT_EQ(WaitForChildProcess(start.pid).exitCode, 0u);
    EXPECT_EQ(test::ReadBytes(dir / "out.txt"), bytes);
  }
}

} // namespace
} // namespace zop
