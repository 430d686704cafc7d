#include "foundation/TextFileRead.h"
#include "tests/foundation/RecordingReporter.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace zop {
namespace {

using test::RecordingReporter;
using test::ReporterCall;
using test::StatCall;

class TextFileRead : public test::TextFileFixture {
protected:
  // Reads bytes through a file of their own.
  std::wstring Read(const std::string& bytes, TextEncoding* encoding = nullptr,
                    bool* mark = nullptr) {
    std::string path = dir / "in.txt";
    test::WriteBytes(path, bytes);
    CTextFileRead reader(dir.wide("in.txt"));
    std::wstring text;
    int status = 5;
    EXPECT_TRUE(reader.ReadAll(text, status, nullptr));
    EXPECT_EQ(status, 0);
    if (encoding)
      *encoding = reader.GetEncoding();
    if (mark)
      *mark = reader.HasByteOrderMark();
    return text;
  }

  test::TempDir dir;
};

TEST_F(TextFileRead, DetectsEncodingAndDecodes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::wstring text;
    TextEncoding encoding;
    bool mark;
  };
  const Case cases[] = {
      {"UTF-16LE mark", std::string("\xFF\xFE\x41\x00", 4), L"A", TextEncoding::Utf16LE, true},
      {"UTF-16BE mark", std::string("\xFE\xFF\x00\x41", 4), L"A", TextEncoding::Utf16BE, true},
      {"UTF-8 mark", "\xEF\xBB\xBF\x41", L"A", TextEncoding::Utf8, true},
      {"broken UTF-8 mark", "\xEF\xBB\x41", L"\u00EF\u00BBA", TextEncoding::Ansi, false},
      {"UTF-16LE guessed", std::string("a\0b\0c\0", 6), L"abc", TextEncoding::Utf16LE, false},
      {"UTF-16BE guessed", std::string("\0a\0b\0c", 6), L"abc", TextEncoding::Utf16BE, false},
      {"UTF-8 guessed", "caf\xC3\xA9 \xE2\x82\xAC", L"caf\u00E9 \u20AC", TextEncoding::Utf8, false},
      {"ASCII stays ANSI", "plain", L"plain", TextEncoding::Ansi, false},
      {"ANSI byte", "\x80", L"\u20AC", TextEncoding::Ansi, false},
      {"ANSI text", "caf\xE9", L"caf\u00E9", TextEncoding::Ansi, false},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", L"\xD83D\xDE00", TextEncoding::Utf8, false},
      {"four bytes with mark", "\xEF\xBB\xBFx\xF0\x9F\x98\x80y", L"x\xD83D\xDE00y",
       TextEncoding::Utf8, true},
      // A broken four-byte sequence gives one replacement character per byte.
      {"broken four-byte", "\xEF\xBB\xBF\xF0\x9F\x98z", L"\xFFFD\xFFFD\xFFFDz", TextEncoding::Utf8,
       true},
      {"four-byte cut off", "\xEF\xBB\xBF\xF0\x9F", L"\xFFFD\xFFFD", TextEncoding::Utf8, true},
      // A broken shorter sequence keeps the byte that broke it, a line end above all.
      {"broken three-byte", "\xEF\xBB\xBF" "caf\xE9\r\nx", L"caf\xFFFD\r\nx", TextEncoding::Utf8, true},
      {"broken two-byte", "\xEF\xBB\xBF\xC3(", L"\xFFFD(", TextEncoding::Utf8, true},
      {"two-byte cut off", "\xEF\xBB\xBF" "a\xC3", L"a", TextEncoding::Utf8, true},
      {"odd UTF-16 length", std::string("\xFF\xFE\x41\x00\x42", 5), L"A", TextEncoding::Utf16LE, true},
      {"CR CR LF", "a\r\r\nb", L"a\r\nb", TextEncoding::Ansi, false},
      {"three CRs", "\r\r\r\n", L"\r\r\n", TextEncoding::Ansi, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEncoding encoding;
    bool mark;
    EXPECT_EQ(Read(c.bytes, &encoding, &mark), c.text);
    EXPECT_EQ(encoding, c.encoding);
    EXPECT_EQ(mark, c.mark);
  }
}

TEST_F(TextFileRead, DecodesAcrossBufferBoundaries) {
  // Multi-byte characters straddle every 2048-byte refill.
  std::string bytes = "\xEF\xBB\xBF";
  std::wstring expected;
  for (int i = 0; i < 3000; ++i) {
    bytes += "\xE2\x82\xAC\xF0\x9F\x98\x80x";
    expected += L"\u20AC\xD83D\xDE00x";
  }
  EXPECT_EQ(Read(bytes), expected);
}

TEST_F(TextFileRead, EmptyAndMissingFilesUnderEachPolicy) {
  test::WriteBytes(dir / "empty.txt", "");
  const std::wstring empty = dir.wide("empty.txt");
  const std::wstring missing = dir.wide("missing.txt");

  RecordingReporter reporter;
  std::wstring text = L"junk";
  int status = 7;
  // The reporter hears the path in forward-slash form even when given with backslashes.
  std::wstring backslashed = empty;
  std::replace(backslashed.begin(), backslashed.end(), L'/', L'\\');
  EXPECT_FALSE(CTextFileRead(backslashed).ReadAll(text, status, &reporter));
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(CTextFileRead(missing).ReadAll(text, status, &reporter));
  EXPECT_EQ(reporter.calls, (std::vector<ReporterCall>{{"ReportFileFailure", static_cast<int>(TextFileFailure::Empty), empty},
                                                       {"CheckFileAccess", 0, missing}}));
  EXPECT_TRUE(stats.empty());

  for (TextFilePolicy policy : {TextFilePolicy::Editor, TextFilePolicy::Clip}) {
    SetPolicy(policy);
    text = L"junk";
    EXPECT_TRUE(CTextFileRead(empty).ReadAll(text, status, &reporter));
    EXPECT_EQ(text, L"");
  }
  EXPECT_EQ(reporter.calls.size(), 2u);
}

TEST_F(TextFileRead, FolderIsNoTextFile) {
  RecordingReporter reporter;
  std::wstring text;
  int status = 0;
  EXPECT_FALSE(CTextFileRead(dir.wide()).ReadAll(text, status, &reporter));
  ASSERT_EQ(reporter.calls.size(), 1u);
  EXPECT_EQ(reporter.calls[0].what, "CheckFileAccess");
}

TEST_F(TextFileRead, StatisticsNameEachReadersOwnPath) {
  test::WriteBytes(dir / "a.txt", "a");
  test::WriteBytes(dir / "b.txt", "b");
  CTextFileRead first(dir.wide("a.txt"));
  CTextFileRead second(dir.wide("b.txt")); // constructed before the first one reads
  std::wstring text;
  int status;
  ASSERT_TRUE(first.ReadAll(text, status, nullptr));
  ASSERT_TRUE(second.ReadAll(text, status, nullptr));
  EXPECT_EQ(stats, (std::vector<StatCall>{{AccessKind::ReadFromFile, dir.wide("a.txt")},
                                          {AccessKind::ReadFromFile, dir.wide("b.txt")}}));
}

TEST_F(TextFileRead, ReadLineOfFile) {
  test::WriteBytes(dir / "lines.txt", "a\r\nb\nc");
  std::wstring line;
  EXPECT_TRUE(ReadLineOfFile(2, line, dir.wide("lines.txt")));
  EXPECT_EQ(line, L"b");
  EXPECT_FALSE(ReadLineOfFile(1, line, dir.wide("none.txt")));
  EXPECT_EQ(line, L"");
}

} // namespace
} // namespace zop
