#include "editor/shell/FileMessages.h"
#include "tests/editor/shell/FileMessageRecorder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

using Texts = std::vector<std::u16string>;

class FileMessagesTest : public testing::Test {
protected:
  FileMessageContext Context() { return {sink_, CLanguageTexts::BuiltIn()}; }
  const Texts& Shown() const { return sink_.texts; }

  test::TempDir dir_;
  test::FileMessageRecorder sink_;
};

const std::u16string kRenameFailed = u"Die Datei %1 kann nicht umbenannt werden.";

std::u16string With(std::u16string text, const std::u16string& path) {
  return text.replace(text.find(u"%1"), 2, path);
}

TEST_F(FileMessagesTest, RenameFileNeverReplacesAndNamesTheOldPath) {
  struct Case {
    const char* name;
    std::string newName;
    bool renamed;
  };
  const Case cases[] = {
      {"into the same folder", "new.txt", true},
      {"into a missing folder", "missing/new.txt", false},
      {"onto an existing file", "other.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(dir_ / "old.txt", "old");
    test::WriteBytes(dir_ / "other.txt", "other");
    sink_.texts.clear();

    const std::u16string oldPath = dir_.utf16("old.txt");
    EXPECT_EQ(RenameFile(oldPath, dir_.utf16(c.newName), Context()), c.renamed);
    EXPECT_EQ(Shown(), c.renamed ? Texts{} : Texts{With(kRenameFailed, oldPath)});
    EXPECT_EQ(std::filesystem::exists(dir_ / "old.txt"), !c.renamed);
    EXPECT_EQ(test::ReadBytes(dir_ / "other.txt"), "other");
    if (c.renamed) {
      EXPECT_EQ(test::ReadBytes(dir_ / c.newName), "old");
      std::filesystem::remove(dir_ / c.newName);
    }
  }
  EXPECT_EQ(sink_.types, std::vector<MessageBoxType>(2, MessageBoxType::Ok));
}

TEST_F(FileMessagesTest, ReportFileOpenProblemNamesWhatIsMissing) {
  test::WriteBytes(dir_ / "readable.txt", "x");
  std::filesystem::create_directory(dir_ / "folder");
  struct Case {
    std::string name;
    std::u16string shown; // "" when no problem is reported
  };
  const Case cases[] = {
      {"nowhere/f.txt", u"Fehler beim \u00d6ffner einer Datei: Dieses Verzeichnis existiert nicht! \n %1"},
      {"readable.txt/f.txt", u"Fehler beim \u00d6ffner einer Datei: Dieses Verzeichnis existiert nicht! \n %1"},
      {"missing.txt", u"Fehler beim \u00d6ffner einer Datei: Diese Datei existiert nicht! \n %1"},
      {"folder", u"Fehler beim \u00d6ffner einer Datei: Dateizugriff nicht erlaubt!\n %1"},
      {"readable.txt", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.texts.clear();
    const std::u16string path = dir_.utf16(c.name);
    EXPECT_EQ(ReportFileOpenProblem(path, Context()), !c.shown.empty());
    EXPECT_EQ(Shown(), c.shown.empty() ? Texts{} : Texts{With(c.shown, path)});
  }
}

TEST_F(FileMessagesTest, CopyFileWithMessagesReportsTheFileAtFault) {
  const std::u16string missing = u"Die Datei %1 existiert nicht.";
  const std::u16string cannotOpen =
      u"Die Datei %1 kann nicht ge\u00f6ffnet werden.\nEventuell ist diese Datei von einer anderen "
      u"Applikation ge\u00f6ffnet und deshalb blockiert.";
  const std::u16string cannotCreate = u"Die Datei %1 kann nicht erstellt werden.";
  test::WriteBytes(dir_ / "source.txt", std::string(10000, 's'));
  std::filesystem::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  struct Case {
    std::string source;
    std::string target;
    std::u16string shown; // %1 is the path named last among source and target
    bool namesTarget;
  };
  const Case cases[] = {
      {"missing.txt", "target.txt", missing, false},
      {"folder", "target.txt", cannotOpen, false},
      {"pipe", "target.txt", cannotOpen, false}, // never waits for a writer
      {"source.txt", "nowhere/target.txt", cannotCreate, true},
      {"source.txt", "folder", cannotCreate, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.target);
    sink_.texts.clear();
    test::WriteBytes(dir_ / "target.txt", "old target");
    const std::u16string source = dir_.utf16(c.source);
    const std::u16string target = dir_.utf16(c.target);
    EXPECT_FALSE(CopyFileWithMessages(source, target, Context()));
    EXPECT_EQ(Shown(), Texts{With(c.shown, c.namesTarget ? target : source)});
    EXPECT_EQ(test::ReadBytes(dir_ / "target.txt"), "old target");
  }
  EXPECT_EQ(test::FolderNames(dir_.path()),
            (std::vector<std::string>{"folder", "pipe", "source.txt", "target.txt"}));
}

TEST_F(FileMessagesTest, CopyFileWithMessagesReplacesTheTargetWhole) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i)
    bytes += static_cast<char>(i * 7);
  test::WriteBytes(dir_ / "source.bin", bytes);
  test::WriteBytes(dir_ / "target.bin", "a longer old target than nothing");
  EXPECT_TRUE(CopyFileWithMessages(dir_.utf16("source.bin"), dir_.utf16("target.bin"), Context()));
  EXPECT_EQ(test::ReadBytes(dir_ / "target.bin"), bytes);
  EXPECT_TRUE(CopyFileWithMessages(dir_.utf16("source.bin"), dir_.utf16("new.bin"), Context()));
  EXPECT_EQ(test::ReadBytes(dir_ / "new.bin"), bytes);
  EXPECT_EQ(Shown(), Texts{});
}

// Writing stops at a file-size limit part-way through the copy.
TEST_F(FileMessagesTest, CopyFileWithMessagesFailingPartWayKeepsTheOldTarget) {
  test::WriteBytes(dir_ / "source.bin", std::string(200000, 'n'));
  test::WriteBytes(dir_ / "target.bin", "old target");
  const std::string source = dir_ / "source.bin";
  const std::string target = dir_ / "target.bin";
  const test::ChildResult run = test::RunInChild([&] {
    ::execl(COPY_PROGRAM_PATH, COPY_PROGRAM_PATH, source.c_str(), target.c_str(), "70000",
            static_cast<char*>(nullptr));
    return 127;
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "Die Datei " + target + " kann nicht erstellt werden.\n");
  EXPECT_EQ(test::ReadBytes(target), "old target");
  EXPECT_EQ(test::FolderNames(dir_.path()), (std::vector<std::string>{"source.bin", "target.bin"}));
}

TEST(FormatFileMessage, TakesTheLanguageTextElseTheBuiltInOne) {
  const CLanguageTexts english = CLanguageTexts::Parse("S33093\tCannot rename %1 (%1).\n");
  EXPECT_EQ(FormatFileMessage(english, 33093, u"a/b"), u"Cannot rename a/b (a/b).");
  EXPECT_EQ(FormatFileMessage(english, 33097, u"%1"), u"Die Datei %1 existiert nicht.");
}

} // namespace
} // namespace zop
