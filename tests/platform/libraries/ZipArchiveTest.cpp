#include "platform/libraries/ZipArchive.h"
#include "platform/libraries/ZipLibrary.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace zop {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Runs a python3 program with the archive path as its argument; its output.
std::string Python(const TempDir& dir, const std::string& archive, const std::string& code) {
  WriteBytes(dir / "script.py", "import sys, zipfile\npath = sys.argv[1]\n" + code);
  const test::ProgramResult run =
      test::RunShell("python3 " + test::Quote(dir / "script.py") + " " + test::Quote(archive));
  EXPECT_EQ(run.exitCode, 0) << code;
  return run.output;
}

// Each member as "name=repr(bytes)" in stored order, then testzip's verdict.
const char kDump[] = "with zipfile.ZipFile(path) as z:\n"
                     "    for i in z.infolist(): print(i.filename + '=' + repr(z.read(i)))\n"
                     "    print('testzip', z.testzip())\n";

// data/data.zip: the members a script meets, plus names that must never reach a path.
class ZipArchiveTest : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directory(dir.path() + "/data");
    Python(dir, archive,
           "with zipfile.ZipFile(path, 'w') as z:\n"
           "    z.writestr('a.txt', 'alpha\\n', zipfile.ZIP_DEFLATED)\n"
           "    z.writestr('docs/readme.txt', 'read me\\n')\n"
           "    z.writestr('sub/B.TXT', 'beta\\n')\n"
           "    z.writestr('z.dat', bytes(range(256)) + b'\\r\\r\\n', zipfile.ZIP_DEFLATED)\n"
           "    z.writestr('Zebra.txt', 'Z')\n"
           "    z.writestr('empty/', '')\n"
           "    z.writestr('win\\\\back.txt', 'back')\n"
           "    z.writestr('\\u00fc.txt', 'u')\n"
           "    z.writestr('../evil.txt', 'x')\n"
           "    z.writestr('/abs.txt', 'y')\n"
           "    z.writestr('C:drive.txt', 'c')\n"
           "    z.writestr('a/../b.txt', 'd')\n");
  }

  TempDir dir;
  std::string archive = dir / "data/data.zip";
  ZipArchive zip{dir.utf16("data/data.zip")};
};

TEST_F(ZipArchiveTest, ArchivesAreTheFilesLibzipOpensWhateverTheirName) {
  std::filesystem::copy_file(archive, dir / "data.jar");
  WriteBytes(dir / "empty.zip", "");
  WriteBytes(dir / "notes.zip", "PK but no archive\n");
  const struct Case {
    std::string name;
    bool archive;
  } cases[] = {{"data/data.zip", true}, {"data.jar", true},  {"empty.zip", false},
               {"notes.zip", false},    {"data", false},     {"none.zip", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZipArchive::IsArchive(dir.utf16(c.name)), c.archive);
  }
}

TEST_F(ZipArchiveTest, ListingWalksFoldersInByteOrderAndSkipsRefusedNames) {
  const ZipListing listing = zip.List();
  ASSERT_TRUE(listing.result.ok()) << listing.result.detail;
  std::string shown;
  for (const ZipEntry& entry : listing.entries)
    shown += test::Utf8(entry.name) + (entry.isFolder ? "/ " : " ");
  EXPECT_EQ(shown, "Zebra.txt a.txt docs/ docs/readme.txt empty/ sub/ sub/B.TXT win/ win/back.txt "
                   "z.dat \xC3\xBC.txt ");
}

TEST(ZipArchive, RefusedNamesAreAbsoluteOrClimbOut) {
  const struct Case {
    std::u16string name;
    bool refused;
  } cases[] = {{u"../evil.txt", true}, {u"/abs.txt", true},   {u"\\abs.txt", true},
               {u"C:drive.txt", true}, {u"a/../b.txt", true}, {u"a\\..\\b", true},
               {u"a/..", true},        {u"..", true},         {u"a/..b/c..", false},
               {u"docs/readme.txt", false}, {u"1:x", false},  {u"x:y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Utf8(c.name));
    EXPECT_EQ(ZipArchive::IsRefusedName(c.name), c.refused);
  }
}

TEST_F(ZipArchiveTest, LookupTakesTheExactNameElseTheOneEqualInAsciiCase) {
  const struct Case {
    std::u16string wanted;
    ZipStatus status;
    std::u16string found;
  } cases[] = {
      {u"docs/readme.txt", ZipStatus::Done, u"docs/readme.txt"},
      {u"DOCS\\README.TXT", ZipStatus::Done, u"docs/readme.txt"},
      {u"sub/b.txt", ZipStatus::Done, u"sub/B.TXT"},
      {u"win/back.txt", ZipStatus::Done, u"win/back.txt"},
      {u"\u00fc.txt", ZipStatus::Done, u"\u00fc.txt"},
      {u"\u00dc.txt", ZipStatus::MissingMember, u""}, // only ASCII letters fold
      {u"docs", ZipStatus::MissingMember, u""},
      {u"empty/", ZipStatus::MissingMember, u""},
      {u"nope.txt", ZipStatus::MissingMember, u""},
      {u"../evil.txt", ZipStatus::RefusedName, u""},
      {u"/abs.txt", ZipStatus::RefusedName, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Utf8(c.wanted));
    const ZipLookup lookup = zip.Find(c.wanted);
    EXPECT_EQ(lookup.result.status, c.status);
    EXPECT_EQ(lookup.name, c.found);
  }
}

TEST_F(ZipArchiveTest, TwoNamesEqualInCaseLeaveOnlyTheExactOne) {
  Python(dir, dir / "two.zip",
         "with zipfile.ZipFile(path, 'w') as z:\n"
         "    z.writestr('x.txt', 'lower')\n"
         "    z.writestr('X.TXT', 'upper')\n");
  ZipArchive two(dir.utf16("two.zip"));
  EXPECT_EQ(two.Find(u"X.TXT").name, u"X.TXT");
  EXPECT_EQ(two.Find(u"X.txt").result.status, ZipStatus::MissingMember);
}

TEST_F(ZipArchiveTest, ExtractWritesTheMemberBytesToANewPrivateFile) {
  const struct Case {
    std::u16string member;
    std::string bytes;
  } cases[] = {
      {u"z.dat", [] {
         std::string all;
         for (int b = 0; b < 256; ++b)
           all += static_cast<char>(b);
         return all + "\r\r\n";
       }()},
      {u"a.txt", "alpha\n"},
      {u"SUB/b.txt", "beta\n"},
      {u"win\\back.txt", "back"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Utf8(c.member));
    const std::string target = dir / ("out" + std::to_string(++n));
    const ZipResult result = zip.Extract(c.member, Utf8ToUtf16(target));
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(ReadBytes(target), c.bytes);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
}

TEST_F(ZipArchiveTest, ExtractFailuresLeaveNoFileAndTouchNoExistingOne) {
  WriteBytes(dir / "taken", "keep");
  const struct Case {
    std::u16string member;
    std::string target;
    ZipStatus status;
  } cases[] = {
      {u"nope.txt", "out", ZipStatus::MissingMember},
      {u"docs", "out", ZipStatus::MissingMember},
      {u"../evil.txt", "out", ZipStatus::RefusedName},
      {u"a.txt", "taken", ZipStatus::Failed},
      {u"a.txt", "no/folder/out", ZipStatus::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Utf8(c.member) + " -> " + c.target);
    EXPECT_EQ(zip.Extract(c.member, dir.utf16(c.target)).status, c.status);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  }
  EXPECT_EQ(ReadBytes(dir / "taken"), "keep");
  EXPECT_FALSE(std::filesystem::exists(dir / "evil.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/../evil.txt"));
}

TEST_F(ZipArchiveTest, ACorruptMemberFailsTheExtraction) {
  Python(dir, dir / "bad.zip",
         "with zipfile.ZipFile(path, 'w') as z:\n"
         "    z.writestr('m.txt', 'hello world')\n"
         "data = open(path, 'rb').read().replace(b'hello world', b'jello world')\n"
         "open(path, 'wb').write(data)\n");
  const ZipResult result = ZipArchive(dir.utf16("bad.zip")).Extract(u"m.txt", dir.utf16("out"));
  EXPECT_EQ(result.status, ZipStatus::Failed);
  EXPECT_FALSE(result.detail.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

TEST_F(ZipArchiveTest, AddReplacesOrAddsAMemberAndLeavesTheRestAlone) {
  ::chmod(archive.c_str(), 0644);
  const std::string before = Python(dir, archive, kDump);
  WriteBytes(dir / "text", "READ ME\n");
  for (const std::u16string member :
       {u"docs/readme.txt", u"new\\n.txt", u"SUB/b.txt", u"neu/\u00e4.txt"}) {
    SCOPED_TRACE(test::Utf8(member));
    const ZipResult result = zip.Add(member, dir.utf16("text"));
    ASSERT_TRUE(result.ok()) << result.detail;
  }

  std::string expected = before;
  auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("docs/readme.txt=b'read me\\n'", "docs/readme.txt=b'READ ME\\n'");
  replace("sub/B.TXT=b'beta\\n'", "sub/B.TXT=b'READ ME\\n'");
  replace("testzip None", "new/n.txt=b'READ ME\\n'\nneu/\xC3\xA4.txt=b'READ ME\\n'\ntestzip None");
  EXPECT_EQ(Python(dir, archive, kDump), expected);

  // The archive keeps its mode, and no temporary file stays beside it.
  struct stat st;
  ASSERT_EQ(::stat(archive.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"data.zip"});
}

TEST_F(ZipArchiveTest, RefusedOrFailedWritesLeaveTheArchiveUnchanged) {
  WriteBytes(dir / "text", "new\n");
  WriteBytes(dir / "notes.txt", "not an archive\n");
  const struct Case {
    std::string archive;
    std::u16string member;
    std::string source;
    mode_t mode;
    ZipStatus status;
  } cases[] = {
      {"data/data.zip", u"a.txt", "text", 0444, ZipStatus::ReadOnly},
      {"data/data.zip", u"../evil.txt", "text", 0644, ZipStatus::RefusedName},
      {"data/data.zip", u"C:x.txt", "text", 0644, ZipStatus::RefusedName},
      {"data/data.zip", u"dir/", "text", 0644, ZipStatus::RefusedName},
      {"data/data.zip", u"a.txt", "missing-source", 0644, ZipStatus::Failed},
      {"notes.txt", u"a.txt", "text", 0644, ZipStatus::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive + " " + test::Utf8(c.member) + " " + c.source);
    const std::string path = dir / c.archive;
    ::chmod(path.c_str(), c.mode);
    const std::string before = ReadBytes(path);
    EXPECT_EQ(ZipArchive(dir.utf16(c.archive)).Add(c.member, dir.utf16(c.source)).status, c.status);
    EXPECT_EQ(ReadBytes(path), before);
    ::chmod(path.c_str(), 0644);
  }
  EXPECT_EQ(ZipArchive(dir.utf16("none.zip")).Add(u"a.txt", dir.utf16("text")).status,
            ZipStatus::Failed);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.zip"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"data.zip"});
}

TEST_F(ZipArchiveTest, ListingANonArchiveFails) {
  WriteBytes(dir / "notes.txt", "text\n");
  for (const char* name : {"notes.txt", "none.zip"}) {
    SCOPED_TRACE(name);
    const ZipListing listing = ZipArchive(dir.utf16(name)).List();
    EXPECT_EQ(listing.result.status, ZipStatus::Failed);
    EXPECT_FALSE(listing.result.detail.empty());
    EXPECT_TRUE(listing.entries.empty());
  }
}

// Without libzip no file is an archive, and every operation fails naming the reason while
// the archive on disk stays as it was.
TEST_F(ZipArchiveTest, WithoutLibzipNothingIsAnArchiveAndEachOperationFailsWithTheReason) {
  const ZipLibrary missing("libzop-no-such-zip.so.4");
  ASSERT_FALSE(missing.loaded());
  EXPECT_FALSE(ZipArchive::IsArchive(dir.utf16("data/data.zip"), &missing));
  WriteBytes(dir / "text", "new\n");
  const std::string before = ReadBytes(archive);
  const ZipArchive unusable(dir.utf16("data/data.zip"), &missing);
  const ZipListing listing = unusable.List();
  EXPECT_TRUE(listing.entries.empty());
  const struct Case {
    const char* operation;
    ZipResult result;
  } cases[] = {{"List", listing.result},
               {"Find", unusable.Find(u"a.txt").result},
               {"Extract", unusable.Extract(u"a.txt", dir.utf16("out"))},
               {"Add", unusable.Add(u"a.txt", dir.utf16("text"))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    EXPECT_EQ(c.result.status, ZipStatus::Failed);
    EXPECT_NE(test::Utf8(c.result.detail).find("libzop-no-such-zip.so.4"), std::string::npos)
        << test::Utf8(c.result.detail);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  EXPECT_EQ(ReadBytes(archive), before);
}

} // namespace
} // namespace zop
