// The file-path built-ins: every part of a table of paths, relative paths, and through
// the dispatcher what their operands may be.
#include "patterns/CommandKind.h"
#include "patterns/PathBuiltins.h"
#include "runtime/MessageIds.h"
#include "tests/patterns/BuiltinCallFixture.h"
#include "tests/support/Text.h"
#include "variables/ElementaryVariables.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::Bound;
using test::Number;
using test::Text;

using K = CommandKind;

// A trailing separator decides what the last component is. For
// cmd_static_file_path_drive_dir_no_last_dir, "C:/proj/src/main.zop" loses main.zop and gives
// "C:/proj/src/", while "C:/proj/src/" loses src and gives "C:/proj/". The row with "src/src/"
// shows that only the final component goes, not an equal one before it.
TEST(GetFilePathPart, Table) {
  const std::u16string longName(300, u'n');
  struct Case {
    std::u16string path;
    K kind;
    std::u16string expected;
  } cases[] = {
      {u"C:/proj/src/main.zop", K::cmd_static_file_path_no_drive, u"/proj/src/main.zop"},
      {u"C:/proj/src/main.zop", K::cmd_static_file_path_drive_and_dir, u"C:/proj/src/"},
      {u"C:/proj/src/main.zop", K::cmd_static_file_path_drive_dir_no_last_dir, u"C:/proj/src/"},
      {u"C:/proj/src/main.zop", K::md_static_file_last_dir, u"main.zop"},
      {u"C:/proj/src/main.zop", K::cmd_static_file_name, u"main"},
      {u"C:/proj/src/main.zop", K::cmd_static_file_ext, u".zop"},
      {u"C:/proj/src/main.zop", K::cmd_static_file_name_ext, u"main.zop"},
      {u"C:/proj/src/main.zop", K::cmd_static_file_drive, u"C:"},
      {u"C:/proj/src/", K::cmd_static_file_path_drive_dir_no_last_dir, u"C:/proj/"},
      {u"C:/proj/src/", K::md_static_file_last_dir, u"src"},
      {u"C:/proj/src/src/", K::cmd_static_file_path_drive_dir_no_last_dir, u"C:/proj/src/"},
      {u"C:\\a\\\\b\\c.txt", K::cmd_static_file_unix_slash, u"C:/a/b/c.txt"},
      {u"C:/a//b", K::cmd_static_file_dos_backslash, u"C:\\a\\b"},
      {u"README", K::cmd_static_file_ext, u""},
      {u"README", K::md_static_file_last_dir, u"README"},
      {u"README", K::cmd_static_file_path_drive_dir_no_last_dir, u""},
      {u"/home/u/x.txt", K::cmd_static_file_drive, u""},
      {u"/home/u/x.txt", K::cmd_static_file_path_no_drive, u"/home/u/x.txt"},
      {u"/home/u/x.txt", K::cmd_static_file_path_drive_and_dir, u"/home/u/"},
      // Separators stay as written; a colon ends a component as a separator does.
      {u"C:\\a\\b.c\\d", K::cmd_static_file_path_no_drive, u"\\a\\b.c\\d"},
      {u"C:\\a\\b.c\\d", K::cmd_static_file_ext, u""},
      {u"C:x.txt", K::cmd_static_file_path_drive_dir_no_last_dir, u"C:"},
      {u"C:", K::md_static_file_last_dir, u"C:"},
      {u"1:/x", K::cmd_static_file_drive, u""}, // a drive is a letter
      {u"C:/" + longName + u".txt", K::cmd_static_file_name, longName}, // no length limit
      {u"C:/" + longName + u"/", K::md_static_file_last_dir, longName},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The kind's number is
  // printed with the path because several rows share the same path.
  for (const Case& c : cases)
    EXPECT_EQ(GetFilePathPart(c.kind, c.path), c.expected) << ToInt(c.kind) << " " << test::Utf8(c.path);
}

// A last component with a dot counts as a file and one without as a directory. So the base
// "C:/a/b/main.zop" stands for "C:/a/b/", from which "C:/a/c/x.txt" is one step up: "../c/x.txt".
// The target "C:/a/b/out" gains a closing slash, "./out/". With different drives no relative form
// exists and the target itself comes back.
TEST(MakeRelativePath, Table) {
  struct Case {
    std::u16string base, target, expected;
  } cases[] = {
      {u"C:/a/b/main.zop", u"C:/a/c/x.txt", u"../c/x.txt"},
      {u"C:/a/b/", u"C:/a/b/out", u"./out/"},
      {u"C:/a/b/c/", u"C:/a/", u"../../"},
      {u"C:/a", u"c:/A", u"."},
      {u"D:/x", u"C:/y/z.txt", u"C:/y/z.txt"},
      {u"D:\\x", u"C:\\y\\\\z.txt", u"C:/y/z.txt"}, // the target in forward-slash form
      {u"C:/a/data.old", u"C:/a/x", u"./x/"},
      {u"/home/u/p/main.zop", u"/home/u/q/x.txt", u"../q/x.txt"},
      {u"C:\\A\\B\\", u"c:/a/b/Sub/F.TXT", u"./Sub/F.TXT"}, // components compared ignoring case
      {u"C:/a/b", u"C:/a/b/", u"./"},
  };
  // The expected text alone does not identify a row, since the result depends on both paths, so a
  // failure prints base and target together.
  for (const Case& c : cases)
    EXPECT_EQ(MakeRelativePath(c.base, c.target), c.expected) << test::Utf8(c.base + u" -> " + c.target);
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class PathBuiltins : public test::BuiltinCallFixture {};

TEST_F(PathBuiltins, OperandsThroughTheDispatcher) {
  // The path is held in a declared variable, so the first run covers an operand bound to a
  // variable, and the later ones cover literal operands.
  CVariableZOPStream& path = Declare<CVariableZOPStream>(u"p", u"C:/w/main.zop");
  ASSERT_TRUE(Run(K::cmd_static_file_name_ext, {Bound(path)}));
  // The fixture's result holds the outcome of the latest run, so it has to be read before the next
  // call to Run.
  EXPECT_EQ(result.text, u"main.zop");
  // The second operand of FILE_REL_PATH is a text operand: a number is taken as written.
  ASSERT_TRUE(Run(K::cmd_static_file_path_relative, {Text(u"/a/b/"), Number(u"7")}));
  // "7" has no root in common with "/a/b/", so the target comes back unchanged; the point is that
  // a number gets this far without being refused.
  EXPECT_EQ(result.text, u"7");
  EXPECT_EQ(Errors(), 0);

  // Two ways to be refused: a wrong number of operands gives ERR_DECL_SCRIPT_MACRO_2, and an
  // operand of the wrong kind gives ERR_DECL_SCRIPT_MACRO_3. The last row passes the right count,
  // one, so only the number's kind can be at fault.
  struct Case {
    K kind;
    std::vector<PatternOperand> operands;
    int id;
  } failing[] = {
      {K::cmd_static_file_name, {}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {K::cmd_static_file_name, {Text(u"a"), Text(u"b")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {K::cmd_static_file_path_relative, {Text(u"a")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {K::cmd_static_file_drive, {Number(u"7")}, msg::ERR_DECL_SCRIPT_MACRO_3},
  };
  for (const Case& c : failing) {
    // The error count keeps growing from row to row, so each row is measured against the count
    // just before its own run.
    const int errors = Errors();
    EXPECT_FALSE(Run(c.kind, c.operands)) << ToInt(c.kind) << " " << c.operands.size();
    EXPECT_EQ(LastId(), c.id);
    // Exactly one more: a refusal must neither stay silent nor be reported twice.
    EXPECT_EQ(Errors(), errors + 1);
  }
}

// Unlike a wrong count or kind of operand, an empty path makes the call return false while the
// error count stays at zero and nothing is printed.
TEST_F(PathBuiltins, AnEmptyPathFailsWithoutAMessage) {
  CVariableZOPStream& empty = Declare<CVariableZOPStream>(u"e", u"");
  // Reads what the declaration may have printed, so that the comparison with an empty output at
  // the end concerns the runs alone.
  Output();
  // The same empty value reaches the built-in by two routes, through a variable and as a literal.
  const std::vector<PatternOperand> cases[] = {{Bound(empty)}, {Text(u"")}};
  for (const std::vector<PatternOperand>& operands : cases)
    EXPECT_FALSE(Run(K::cmd_static_file_ext, operands));
  // For the relative path either operand being empty is enough to fail, so each is tried empty
  // with the other one valid.
  EXPECT_FALSE(Run(K::cmd_static_file_path_relative, {Text(u"C:/a"), Text(u"")}));
  EXPECT_FALSE(Run(K::cmd_static_file_path_relative, {Text(u""), Text(u"C:/a")}));
  // Checked once, after four failing runs: a failure must not leave a partial path behind as the
  // result.
  EXPECT_EQ(result.text, u"");
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Output(), "");
}

} // namespace
} // namespace zop
