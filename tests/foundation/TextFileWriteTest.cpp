#include "foundation/TextFileRead.h"
#include "foundation/TextFileWrite.h"
#include "platform/Process.h"
#include "tests/foundation/RecordingReporter.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <csignal>
#include <dirent.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zop {
namespace {

using test::RecordingReporter;
using test::ReporterCall;
using test::StatCall;

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
  case TextEncoding::Ansi: return "Ansi";
  case TextEncoding::Utf8: return "Utf8";
  case TextEncoding::Utf16LE: return "Utf16LE";
  case TextEncoding::Utf16BE: return "Utf16BE";
  }
  return "?";
}

class TextFileWrite : public test::TextFileFixture {
protected:
  std::string Write(TextEncoding encoding, bool mark, const std::u16string& text,
                    bool* switched = nullptr) {
    bool switchedToUtf8 = true;
    CTextFileWrite writer(encoding, mark, dir.utf16("out.txt"));
    EXPECT_TRUE(writer.WriteAll(text, switchedToUtf8, nullptr));
    if (switched)
      *switched = switchedToUtf8;
    return test::ReadBytes(dir / "out.txt");
  }

  // Names in the folder, so that stray temporary files show up.
  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.path().c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
          names.push_back(e->d_name);
      ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir;
};

TEST_F(TextFileWrite, EncodesEachEncoding) {
  struct Case {
    TextEncoding encoding;
    bool mark;
    std::u16string text;
    std::string bytes;
    bool switched;
  };
  const Case cases[] = {
      {TextEncoding::Utf16LE, true, u"A", std::string("\xFF\xFE\x41\x00", 4), false},
      {TextEncoding::Utf16BE, true, u"A", std::string("\xFE\xFF\x00\x41", 4), false},
      {TextEncoding::Utf8, true, u"A", "\xEF\xBB\xBF\x41", false},
      {TextEncoding::Ansi, true, u"A", "\x41", false},
      {TextEncoding::Utf8, false, u"\u20AC\u00E9", "\xE2\x82\xAC\xC3\xA9", false},
      {TextEncoding::Utf8, false, u"\xD83D\xDE00", "\xF0\x9F\x98\x80", false},
      // An escape unit is its byte again; no other surrogate is written as UTF-8 of its own.
      {TextEncoding::Utf8, false, u"a\xDCFF\xDC80" u"b", "a\xFF\x80" "b", false},
      {TextEncoding::Utf8, false, u"\xD800x", "\xEF\xBF\xBDx", false},
      {TextEncoding::Utf8, false, u"x\xDBFF", "x\xEF\xBF\xBD", false},
      {TextEncoding::Utf8, false, u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
      {TextEncoding::Utf8, false, u"\xDC7F\xDD00", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
      // An ANSI text with an escape unit does not fit the code page: UTF-8, the byte kept.
      {TextEncoding::Ansi, false, u"\u00E9\xDCFF", "\xC3\xA9\xFF", true},
      {TextEncoding::Utf16LE, false, u"\xDCFF", std::string("\xFF\xDC", 2), false},
      {TextEncoding::Ansi, false, u"\u00E9\u20AC", "\xE9\x80", false},
      {TextEncoding::Ansi, true, u"\u0100x", "\xC4\x80x", true},
      {TextEncoding::Utf16BE, false, u"\xD83D\xDE00", std::string("\xD8\x3D\xDE\x00", 4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EncodingName(c.encoding));
    bool switched;
    EXPECT_EQ(Write(c.encoding, c.mark, c.text, &switched), c.bytes);
    EXPECT_EQ(switched, c.switched);
  }
}

// Runs of ASCII go out a block at a time: whatever ends one is found at every place, and
// a text the code page cannot hold switches to UTF-8 wherever its first such unit stands.
TEST_F(TextFileWrite, OddUnitAtEveryPlace) {
  struct Case {
    TextEncoding encoding;
    char16_t unit;
    std::string bytes;
    bool switched;
  };
  const Case cases[] = {
      {TextEncoding::Ansi, u'\u20AC', "\x80", false},
      {TextEncoding::Ansi, u'\u00E9', "\xE9", false},
      {TextEncoding::Ansi, u'\u0100', "\xC4\x80", true},
      {TextEncoding::Utf8, u'\u00E9', "\xC3\xA9", false},
  };
  for (const Case& c : cases) {
    for (std::size_t place = 0; place <= 40; ++place) {
      SCOPED_TRACE(testing::Message() << EncodingName(c.encoding) << " " << int(c.unit) << " at " << place);
      std::u16string text(40, u'x');
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(place), c.unit);
      // A text the code page holds but for a unit at its far end is still written whole.
      if (c.switched)
        text += u'\u00E9';
      std::string expected = std::string(place, 'x') + c.bytes + std::string(40 - place, 'x');
      if (c.switched)
        expected += "\xC3\xA9";
      bool switched;
      ASSERT_EQ(Write(c.encoding, false, text, &switched), expected);
      ASSERT_EQ(switched, c.switched);
    }
  }
}

// An ASCII text longer than the write buffer, ending off a block.
TEST_F(TextFileWrite, LongAsciiTextCrossesTheBuffer) {
  std::u16string text;
  std::string bytes;
  for (int i = 0; i < 3 * 64 * 1024 / 10 + 7; ++i) {
    text += u"line " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"\r\n";
    bytes += "line " + std::string(1, static_cast<char>('0' + i % 10)) + "\r\n";
  }
  for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf8}) {
    SCOPED_TRACE(EncodingName(encoding));
    EXPECT_EQ(Write(encoding, false, text), bytes);
  }
}

TEST_F(TextFileWrite, EveryEncodingRoundTrips) {
  // Long enough to cross several buffer refills.
  std::u16string unicode, ansi;
  for (int i = 0; i < 20000; ++i) {
    unicode += u"\u4E2D\u00E9\xD83D\xDE00 line\r\n";
    // E9 80 followed by a blank is no UTF-8, so the reader keeps the file ANSI.
    ansi += u"\u00E9\u20AC \u0081 line\r\n";
  }
  for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE,
                                TextEncoding::Utf16BE}) {
    for (bool mark : {false, true}) {
      SCOPED_TRACE(std::string(EncodingName(encoding)) + (mark ? " with mark" : ""));
      const std::u16string& text = encoding == TextEncoding::Ansi ? ansi : unicode;
      Write(encoding, mark, text);
      std::u16string back;
      int status;
      CTextFileRead reader(dir.utf16("out.txt"));
      ASSERT_TRUE(reader.ReadAll(back, status, nullptr));
      EXPECT_EQ(back, text);
      EXPECT_EQ(reader.GetEncoding(), encoding);
    }
  }
}

// A UTF-8 file with bytes that are no UTF-8, read and written again in the encoding it was
// read in, has the same bytes: none is replaced and none becomes an encoded surrogate.
TEST_F(TextFileWrite, UndecodableBytesComeBackUnchanged) {
  std::string repeated = "\xEF\xBB\xBF";
  for (int i = 0; i < 3000; ++i)
    repeated += "\xC3\xA9 \xED\xB3\xBF\xE2\x82\r\n";
  const std::string cases[] = {
      "\xEF\xBB\xBF" "bad \xFF\xFE end",
      "\xEF\xBB\xBF" "\xF0\x9F\x98z \xC3(\xE2\x82\r\n\x80\xC3",
      "caf\xC3\xA9 \xED\xB3\xBF \xED\xA0\x80",
      "\xC3\xA9 \xE0\x80\x80 \xF4\x90\x80\x80 \xF0\x8F\xBF\xBF",
      "\xC3\xA9\xE2\x82",
      repeated,
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 40));
    test::WriteBytes(dir / "in.txt", bytes);
    CTextFileRead reader(dir.utf16("in.txt"));
    std::u16string text;
    int status;
    ASSERT_TRUE(reader.ReadAll(text, status, nullptr));
    ASSERT_EQ(reader.GetEncoding(), TextEncoding::Utf8);
    EXPECT_EQ(Write(TextEncoding::Utf8, reader.HasByteOrderMark(), text), bytes);
  }
}

TEST_F(TextFileWrite, StatisticsNameTheWritersOwnPath) {
  test::WriteBytes(dir / "in.txt", "x");
  CTextFileRead reader(dir.utf16("in.txt")); // stays open meanwhile
  bool switched;
  CTextFileWrite writer(TextEncoding::Utf8, false, dir.utf16("out.txt"));
  ASSERT_TRUE(writer.WriteAll(u"text", switched, nullptr));
  EXPECT_EQ(stats, (std::vector<StatCall>{{AccessKind::WriteToFile, dir.utf16("out.txt")}}));
}

TEST_F(TextFileWrite, KeepsModeAndLinkOfTheTarget) {
  test::WriteBytes(dir / "real.txt", "old");
  ASSERT_EQ(::chmod((dir / "real.txt").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("real.txt", (dir / "link.txt").c_str()), 0);
  bool switched;
  ASSERT_TRUE(CTextFileWrite(TextEncoding::Utf8, false, dir.utf16("link.txt"))
                  .WriteAll(u"new", switched, nullptr));
  struct stat st;
  ASSERT_EQ(::lstat((dir / "link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat((dir / "real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(test::ReadBytes(dir / "real.txt"), "new");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST_F(TextFileWrite, TargetsThatCannotBeWritten) {
  test::WriteBytes(dir / "readonly.txt", "old");
  ASSERT_EQ(::chmod((dir / "readonly.txt").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir((dir / "folder").c_str(), 0755), 0);
  // A folder without write bits is read-only for root too.
  ASSERT_EQ(::mkdir((dir / "locked").c_str(), 0755), 0);
  test::WriteBytes(dir / "locked/old.txt", "old");
  ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
  const struct {
    std::u16string target;
    int error;
  } cases[] = {
      {dir.utf16("readonly.txt"), EACCES},   {dir.utf16("missing/out.txt"), ENOENT},
      {dir.utf16("folder"), EISDIR},         {dir.utf16("locked/new.txt"), EACCES},
      {dir.utf16("locked/old.txt"), EACCES}, {dir.utf16(std::string(256, 'n')), ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target.begin(), c.target.end()));
    RecordingReporter reporter;
    bool switched;
    EXPECT_FALSE(CTextFileWrite(TextEncoding::Utf8, false, c.target).WriteAll(u"new", switched, &reporter));
    EXPECT_EQ(reporter.calls, (std::vector<ReporterCall>{{"OpenOutputFile", c.error, c.target}}));
  }
  EXPECT_EQ(test::ReadBytes(dir / "readonly.txt"), "old");
  EXPECT_EQ(test::ReadBytes(dir / "locked/old.txt"), "old");
  ::chmod((dir / "locked").c_str(), 0755);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"folder", "locked", "readonly.txt"}));
  EXPECT_TRUE(stats.empty());
}

// The temporary name does not grow with the target's, so the longest names are written.
TEST_F(TextFileWrite, LongestFileNames) {
  for (std::size_t length : {237u, 238u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'x');
    test::WriteBytes(dir / name, "old");
    bool switched;
    EXPECT_TRUE(CTextFileWrite(TextEncoding::Utf8, false, dir.utf16(name)).WriteAll(u"new", switched, nullptr));
    EXPECT_EQ(test::ReadBytes(dir / name), "new");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{name});
    ::unlink((dir / name).c_str());
  }
}

TEST_F(TextFileWrite, FailedWriteLeavesTheOldFile) {
  test::WriteBytes(dir / "out.txt", "old");
  // The child runs with a small file-size limit, so the write fails part-way.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    RecordingReporter reporter;
    bool statsCalled = false;
    TextFileSettings settings = TheTextFileSettings();
    settings.fileStat = [&](AccessKind, const std::u16string&) { statsCalled = true; };
    InstallTextFileSettings(std::move(settings));
    bool switched;
    bool ok = CTextFileWrite(TextEncoding::Utf8, false, dir.utf16("out.txt"))
                  .WriteAll(std::u16string(10000, u'x'), switched, &reporter);
    bool reported = reporter.calls == std::vector<ReporterCall>{
                                          {"ReportFileFailure", static_cast<int>(TextFileFailure::WriteFailed), dir.utf16("out.txt"), EFBIG}};
    ::_exit(!ok && reported && !statsCalled ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "old");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"out.txt"}));
}

// SIGINT or SIGTERM while a file is written removes its temporary file and ends the
// process as the signal does; the target keeps its old content.
TEST_F(TextFileWrite, InterruptRemovesTheTemporaryFile) {
  for (int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    test::WriteBytes(dir / "out.txt", "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      InstallInterruptCleanup();
      CTextFileWrite writer(TextEncoding::Utf8, false, dir.utf16("out.txt"));
      if (::write(ready[1], "r", 1) != 1)
        ::_exit(2);
      for (;;)
        ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    const std::vector<std::string> during = FolderNames();
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].size(), 20u) << during[0]; // ".zop" + 12 hex digits + ".tmp"
    ASSERT_EQ(::kill(child, signalNumber), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "old");
  }
}

TEST_F(TextFileWrite, DeviceTargetIsWrittenInPlace) {
  RecordingReporter reporter;
  bool switched;
  EXPECT_FALSE(CTextFileWrite(TextEncoding::Utf8, false, u"/dev/full")
                   .WriteAll(u"text", switched, &reporter));
  EXPECT_EQ(reporter.calls, (std::vector<ReporterCall>{{"ReportFileFailure", static_cast<int>(TextFileFailure::WriteFailed), u"/dev/full", ENOSPC}}));
  struct stat st;
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(stats.empty());

  EXPECT_EQ(Write(TextEncoding::Utf8, false, u"next"), "next");
}

// After a cancel request the writer neither writes nor reports; its temporary file goes.
TEST_F(TextFileWrite, CanceledRunWritesNothing) {
  test::WriteBytes(dir / "out.txt", "old");
  CTextFileWrite writer(TextEncoding::Utf8, false, dir.utf16("out.txt"));
  CTextFileWrite fresh(TextEncoding::Utf8, false, dir.utf16("fresh.txt"));
  cancelled = true;
  RecordingReporter reporter;
  bool switched;
  EXPECT_FALSE(writer.WriteAll(u"new", switched, &reporter));
  EXPECT_FALSE(fresh.WriteAll(u"new", switched, &reporter));
  cancelled = false;
  EXPECT_TRUE(reporter.calls.empty());
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "old");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"out.txt"}));
  EXPECT_TRUE(stats.empty());
}

TEST_F(TextFileWrite, AbandonedWriterKeepsTheTarget) {
  test::WriteBytes(dir / "out.txt", "old");
  {
    CTextFileWrite writer(TextEncoding::Utf8, false, dir.utf16("out.txt"));
  }
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "old");
  {
    CTextFileWrite writer(TextEncoding::Utf8, false, dir.utf16("out.txt"));
    writer.Close(); // an explicit close puts the (empty) text in place
  }
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "");
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"out.txt"}));
}

} // namespace
} // namespace zop
