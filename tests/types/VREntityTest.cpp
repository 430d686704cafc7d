#include "runtime/MessageIds.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/TypeSchema.h"
#include "types/VREntity.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zop {
namespace {

using test::LoggingVariable;

class Entity : public test::MessageFixture {
protected:
  std::vector<int> Ids() {
    std::vector<int> ids;
    std::string text = Output();
    for (std::size_t at = 0; (at = text.find("ERR_EXEC_SCRIPT_FILE_", at)) != std::string::npos;) {
      at += 21;
      ids.push_back(-700400 - std::stoi(text.substr(at)));
    }
    return ids;
  }
};

TEST_F(Entity, FreshAndCopied) {
  CVREntity first;
  CVREntity second;
  EXPECT_EQ(first.GetEntityKind(), EntityKind::Unknown);
  EXPECT_EQ(first.GetName(), u"");
  EXPECT_EQ(first.GetSourceName(), u"");
  EXPECT_EQ(first.GetCurrentSourceName(), u"");
  EXPECT_EQ(first.GetSourceLine(1), u"");
  EXPECT_FALSE(first.IsScriptEntity());
  EXPECT_NE(first.GetUniqueId(), second.GetUniqueId());
  second = first;
  EXPECT_EQ(first.GetUniqueId(), second.GetUniqueId());
}

TEST_F(Entity, CopiesShareVariablesAndFreeThemOnce) {
  std::vector<std::u16string> log;
  {
    CTypeSchema original;
    for (const char16_t* name : {u"a", u"b", u"c"})
      original.GetVariables().Add(original.GetVariables().MakeQualifiedKey(name),
                                  std::make_unique<LoggingVariable>(name, log));
    CTypeSchema copy;
    copy = original;
    EXPECT_EQ(copy.GetVariables().GetEntryCount(), 3u);
    original.Clear();
    EXPECT_TRUE(log.empty()); // the copy still holds them
    copy.Clear();
  }
  EXPECT_EQ(log, (std::vector<std::u16string>{u"release a", u"delete a", u"release b", u"delete b",
                                            u"release c", u"delete c"}));
}

TEST_F(Entity, FileErrors) {
  test::TempDir dir;
  CVREntity schema;

  schema.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_13, dir.utf16("x.txt"));
  EXPECT_TRUE(Ids().empty());

  schema.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_1, dir.utf16("nodir/x.txt"));
  std::string text = Output();
  EXPECT_NE(text.find("ERR_EXEC_SCRIPT_FILE_1\n"), std::string::npos);
  EXPECT_NE(text.find("Directory " + dir.path() + "/nodir does not exist"), std::string::npos);
  EXPECT_EQ(Errors(), 2);

  test::WriteBytes(dir / "b?.txt", "x");
  schema.CheckFileAccess(dir.utf16("b?.txt"));
  EXPECT_NE(Output().find("contains invalid character '?'"), std::string::npos);

  test::WriteBytes(dir / "locked.txt", "x");
  ::chmod((dir / "locked.txt").c_str(), 0);
  schema.CheckFileAccess(dir.utf16("locked.txt"));
  EXPECT_EQ(Ids(), std::vector<int>{msg::ERR_EXEC_SCRIPT_FILE_15});

  test::WriteBytes(dir / "writeonly.txt", "x");
  ::chmod((dir / "writeonly.txt").c_str(), 0200);
  schema.CheckFileAccess(dir.utf16("writeonly.txt"));
  EXPECT_TRUE(Ids().empty());

  schema.CheckFileAccess(dir.utf16("missing.txt"));
  EXPECT_EQ(Ids(), std::vector<int>{msg::ERR_EXEC_SCRIPT_FILE_1});

  // A folder is no file to read.
  schema.CheckFileAccess(dir.utf16());
  text = Output();
  EXPECT_NE(text.find("ERR_EXEC_SCRIPT_FILE_15\nFile " + dir.path() + " can not be read"), std::string::npos) << text;
}

// The text-file classes name their failures; the entity reports each with its message.
TEST_F(Entity, TextFileFailuresBecomeTheirMessages) {
  test::TempDir dir;
  CVREntity schema;
  CTextFileReporter& reporter = schema;
  const struct {
    TextFileFailure failure;
    int error;
    int id;
    std::string text;
  } cases[] = {
      {TextFileFailure::Empty, 0, msg::ERR_EXEC_SCRIPT_FILE_8, "is empty\n"},
      {TextFileFailure::Unreadable, 0, msg::ERR_EXEC_SCRIPT_FILE_11, "fails, because of less memory or buffers\n"},
      {TextFileFailure::Unreadable, EIO, msg::ERR_EXEC_SCRIPT_FILE_11, "fails: Input/output error\n"},
      {TextFileFailure::WriteFailed, ENOSPC, msg::ERR_EXEC_SCRIPT_FILE_12, "fails: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    reporter.ReportFileFailure(c.failure, dir.utf16("x.txt"), c.error);
    const std::string text = Output();
    EXPECT_NE(text.find(dir.path() + "/x.txt " + c.text), std::string::npos) << text;
    EXPECT_NE(text.find("ERR_EXEC_SCRIPT_FILE_" + std::to_string(-c.id - 700400) + "\n"), std::string::npos) << text;
  }
}

// An open the system refused says why, with the message of a file that cannot be read;
// a missing file stays one that cannot be found.
TEST_F(Entity, RefusedReadNamesTheSystemsReason) {
  test::TempDir dir;
  CVREntity schema;
  schema.CheckFileAccess(dir.utf16("closed/a.txt"), EACCES);
  std::string text = Output();
  EXPECT_NE(text.find("ERR_EXEC_SCRIPT_FILE_15\nFile " + dir.path() + "/closed/a.txt can not be read: Permission denied\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(Errors(), 1);

  schema.CheckFileAccess(dir.utf16("missing.txt"), ENOENT);
  EXPECT_EQ(Ids(), std::vector<int>{msg::ERR_EXEC_SCRIPT_FILE_1});
}

} // namespace
} // namespace zop
