#include "foundation/TextFileRead.h"
#include "tests/foundation/RecordingReporter.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zop {
namespace {

using test::RecordingReporter;
using test::ReporterCall;
using test::StatCall;

class TextFileRead : public test::TextFileFixture {
protected:
  // Reads bytes through a file of their own.
  std::u16string Read(const std::string& bytes, TextEncoding* encoding = nullptr,
                    bool* mark = nullptr) {
    std::string path = dir / "in.txt";
    test::WriteBytes(path, bytes);
    CTextFileRead reader(dir.utf16("in.txt"));
    std::u16string text;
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
    std::u16string text;
    TextEncoding encoding;
    bool mark;
  };
  const Case cases[] = {
      {"UTF-16LE mark", std::string("\xFF\xFE\x41\x00", 4), u"A", TextEncoding::Utf16LE, true},
      {"UTF-16BE mark", std::string("\xFE\xFF\x00\x41", 4), u"A", TextEncoding::Utf16BE, true},
      {"UTF-8 mark", "\xEF\xBB\xBF\x41", u"A", TextEncoding::Utf8, true},
      {"broken UTF-8 mark", "\xEF\xBB\x41", u"\u00EF\u00BBA", TextEncoding::Ansi, false},
      {"UTF-16LE guessed", std::string("a\0b\0c\0", 6), u"abc", TextEncoding::Utf16LE, false},
      {"UTF-16BE guessed", std::string("\0a\0b\0c", 6), u"abc", TextEncoding::Utf16BE, false},
      {"UTF-8 guessed", "caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC", TextEncoding::Utf8, false},
      {"ASCII stays ANSI", "plain", u"plain", TextEncoding::Ansi, false},
      {"ANSI byte", "\x80", u"\u20AC", TextEncoding::Ansi, false},
      {"ANSI text", "caf\xE9", u"caf\u00E9", TextEncoding::Ansi, false},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", TextEncoding::Utf8, false},
      {"four bytes with mark", "\xEF\xBB\xBFx\xF0\x9F\x98\x80y", u"x\xD83D\xDE00y",
       TextEncoding::Utf8, true},
      // Every byte of a broken sequence becomes its escape unit; the byte that broke it is
      // read on its own, a line end above all.
      {"broken four-byte", "\xEF\xBB\xBF\xF0\x9F\x98z", u"\xDCF0\xDC9F\xDC98z", TextEncoding::Utf8,
       true},
      {"four-byte cut off", "\xEF\xBB\xBF\xF0\x9F", u"\xDCF0\xDC9F", TextEncoding::Utf8, true},
      {"broken three-byte", "\xEF\xBB\xBF" "caf\xE9\r\nx", u"caf\xDCE9\r\nx", TextEncoding::Utf8, true},
      {"broken two-byte", "\xEF\xBB\xBF\xC3(", u"\xDCC3(", TextEncoding::Utf8, true},
      {"two-byte cut off", "\xEF\xBB\xBF" "a\xC3", u"a\xDCC3", TextEncoding::Utf8, true},
      {"stray bytes", "\xEF\xBB\xBF" "a\xFF\xFE\x80", u"a\xDCFF\xDCFE\xDC80", TextEncoding::Utf8, true},
      // Well-formed to the guess, yet no character: an encoded surrogate, an overlong form,
      // a value above U+10FFFF, a sequence cut off by the end.
      {"encoded surrogate", "\xC3\xA9\xED\xB3\xBF", u"\u00E9\xDCED\xDCB3\xDCBF", TextEncoding::Utf8, false},
      {"overlong", "\xC3\xA9\xE0\x80\x80", u"\u00E9\xDCE0\xDC80\xDC80", TextEncoding::Utf8, false},
      {"above U+10FFFF", "\xC3\xA9\xF4\x90\x80\x80", u"\u00E9\xDCF4\xDC90\xDC80\xDC80",
       TextEncoding::Utf8, false},
      {"cut off", "\xC3\xA9\xE2\x82", u"\u00E9\xDCE2\xDC82", TextEncoding::Utf8, false},
      {"odd UTF-16 length", std::string("\xFF\xFE\x41\x00\x42", 5), u"A", TextEncoding::Utf16LE, true},
      {"CR CR LF", "a\r\r\nb", u"a\r\nb", TextEncoding::Ansi, false},
      {"three CRs", "\r\r\r\n", u"\r\r\n", TextEncoding::Ansi, false},
      {"lone CRs before CR CR LF", "a\rb\r\r\r\nc\r", u"a\rb\r\r\nc\r", TextEncoding::Ansi, false},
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
  // Pieces repeated past several refills, at every offset to them: multi-byte
  // characters and broken sequences between runs of ASCII, ANSI bytes, CR CR LF.
  struct Case {
    const char* name;
    std::string head;
    std::string piece;
    std::u16string text;
  };
  const Case cases[] = {
      {"UTF-8", "\xEF\xBB\xBF", "\xE2\x82\xAC\xF0\x9F\x98\x80x", u"\u20AC\xD83D\xDE00x"},
      {"UTF-8 in ASCII", "\xEF\xBB\xBF", "abc\xC3\xA9" "defg", u"abc\u00E9defg"},
      {"broken UTF-8", "\xEF\xBB\xBF", "ab\xE2\x82z", u"ab\xDCE2\xDC82z"},
      {"ANSI", "", "ab\x80\xE9" "c", u"ab\u20AC\u00E9c"},
      {"CR CR LF", "", "abcd\r\r\n", u"abcd\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.head;
    std::u16string expected;
    for (int i = 0; i < 30000; ++i) {
      bytes += c.piece;
      expected += c.text;
    }
    EXPECT_EQ(Read(bytes), expected);
  }
}

// Runs of ASCII are taken a block at a time: whatever ends one is found at every place.
TEST_F(TextFileRead, OddByteAtEveryPlace) {
  struct Case {
    const char* name;
    std::string odd;
    std::u16string unit;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"ANSI byte", "\x80", u"\u20AC", TextEncoding::Ansi},
      {"ANSI letter", "\xE9", u"\u00E9", TextEncoding::Ansi},
      {"UTF-8 pair", "\xC3\xA9", u"\u00E9", TextEncoding::Utf8},
      {"UTF-8 triple", "\xE2\x82\xAC", u"\u20AC", TextEncoding::Utf8},
      {"zero byte", std::string(1, '\0'), std::u16string(1, u'\0'), TextEncoding::Ansi},
      {"CR CR LF", "\r\r\n", u"\r\n", TextEncoding::Ansi},
  };
  for (const Case& c : cases) {
    for (std::size_t place = 0; place <= 40; ++place) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << place);
      const std::string ascii(40, 'x');
      TextEncoding encoding;
      const std::u16string expected = std::u16string(place, u'x') + c.unit + std::u16string(40 - place, u'x');
      ASSERT_EQ(Read(ascii.substr(0, place) + c.odd + ascii.substr(place), &encoding), expected);
      ASSERT_EQ(encoding, c.encoding);
    }
  }
}

// The guess reads the file in blocks of 64 KiB; what decides it may lie in any of them,
// a character may straddle two.
TEST_F(TextFileRead, GuessCoversTheWholeFile) {
  const std::string ascii(65535, 'a');
  std::string utf16;
  for (int i = 0; i < 40000; ++i)
    utf16 += std::string("a\0", 2);
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::size_t size;
  };
  const Case cases[] = {
      {"UTF-8 across blocks", ascii + "\xC3\xA9", TextEncoding::Utf8, 65536},
      {"UTF-8 in a later block", ascii + ascii + "\xE2\x82\xAC", TextEncoding::Utf8, 131071},
      {"broken UTF-8 in a later block", ascii + ascii + "\xC3(", TextEncoding::Ansi, 131072},
      {"UTF-16LE over blocks", utf16, TextEncoding::Utf16LE, 40000},
      {"UTF-16BE over blocks", std::string(1, '\0') + utf16.substr(0, utf16.size() - 1), TextEncoding::Utf16BE, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEncoding encoding;
    EXPECT_EQ(Read(c.bytes, &encoding).size(), c.size);
    EXPECT_EQ(encoding, c.encoding);
  }
}

TEST_F(TextFileRead, EmptyAndMissingFilesUnderEachPolicy) {
  test::WriteBytes(dir / "empty.txt", "");
  const std::u16string empty = dir.utf16("empty.txt");
  const std::u16string missing = dir.utf16("missing.txt");

  RecordingReporter reporter;
  std::u16string text = u"junk";
  int status = 7;
  // The reporter hears the path in forward-slash form even when given with backslashes.
  std::u16string backslashed = empty;
  std::replace(backslashed.begin(), backslashed.end(), u'/', u'\\');
  EXPECT_FALSE(CTextFileRead(backslashed).ReadAll(text, status, &reporter));
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(CTextFileRead(missing).ReadAll(text, status, &reporter));
  EXPECT_EQ(reporter.calls, (std::vector<ReporterCall>{{"ReportFileFailure", static_cast<int>(TextFileFailure::Empty), empty},
                                                       {"CheckFileAccess", 0, missing, ENOENT}}));
  EXPECT_TRUE(stats.empty());

  for (TextFilePolicy policy : {TextFilePolicy::Editor, TextFilePolicy::Clip}) {
    SetPolicy(policy);
    text = u"junk";
    EXPECT_TRUE(CTextFileRead(empty).ReadAll(text, status, &reporter));
    EXPECT_EQ(text, u"");
  }
  EXPECT_EQ(reporter.calls.size(), 2u);
}

// Pipes and devices are refused as they are opened, under every policy.
TEST_F(TextFileRead, OnlyRegularFilesAreText) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // Held open for writing, so that no open of the pipe can wait for a writer.
  const int writer = ::open((dir / "fifo").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  for (TextFilePolicy policy : {TextFilePolicy::Generator, TextFilePolicy::Editor, TextFilePolicy::Clip}) {
    SetPolicy(policy);
    for (const std::u16string& path : {dir.utf16("fifo"), std::u16string(u"/dev/zero")}) {
      SCOPED_TRACE(Utf16ToUtf8(path));
      RecordingReporter reporter;
      std::u16string text;
      int status = 0;
      EXPECT_FALSE(CTextFileRead(path).ReadAll(text, status, &reporter));
      EXPECT_EQ(reporter.calls, (std::vector<ReporterCall>{{"CheckFileAccess", 0, path}}));
    }
  }
  ::close(writer);
}

TEST_F(TextFileRead, FolderIsNoTextFile) {
  RecordingReporter reporter;
  std::u16string text;
  int status = 0;
  EXPECT_FALSE(CTextFileRead(dir.utf16()).ReadAll(text, status, &reporter));
  EXPECT_EQ(reporter.calls, (std::vector<ReporterCall>{{"CheckFileAccess", 0, dir.utf16(), EISDIR}}));
}

// A file the system refuses to open hands its error to the reporter. Root reads past
// permission bits, so the reader runs as "nobody" in a child process.
TEST_F(TextFileRead, RefusedOpenGivesTheSystemsError) {
  test::WriteBytes(dir / "secret.txt", "x");
  ASSERT_EQ(::chmod((dir / "secret.txt").c_str(), 0600), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::u16string path = dir.utf16("secret.txt");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(2);
    RecordingReporter reporter;
    std::u16string text;
    int status = 0;
    const bool read = CTextFileRead(path).ReadAll(text, status, &reporter);
    ::_exit(!read && reporter.calls == std::vector<ReporterCall>{{"CheckFileAccess", 0, path, EACCES}} ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2)
    GTEST_SKIP() << "cannot become the user nobody here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(TextFileRead, StatisticsNameEachReadersOwnPath) {
  test::WriteBytes(dir / "a.txt", "a");
  test::WriteBytes(dir / "b.txt", "b");
  CTextFileRead first(dir.utf16("a.txt"));
  CTextFileRead second(dir.utf16("b.txt")); // constructed before the first one reads
  std::u16string text;
  int status;
  ASSERT_TRUE(first.ReadAll(text, status, nullptr));
  ASSERT_TRUE(second.ReadAll(text, status, nullptr));
  EXPECT_EQ(stats, (std::vector<StatCall>{{AccessKind::ReadFromFile, dir.utf16("a.txt")},
                                          {AccessKind::ReadFromFile, dir.utf16("b.txt")}}));
}

TEST_F(TextFileRead, ReadLineOfFile) {
  test::WriteBytes(dir / "lines.txt", "a\r\nb\nc");
  std::u16string line;
  EXPECT_TRUE(ReadLineOfFile(2, line, dir.utf16("lines.txt")));
  EXPECT_EQ(line, u"b");
  EXPECT_FALSE(ReadLineOfFile(1, line, dir.utf16("none.txt")));
  EXPECT_EQ(line, u"");
}

} // namespace
} // namespace zop
