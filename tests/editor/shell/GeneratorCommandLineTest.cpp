#include "editor/shell/GeneratorCommandLine.h"
#include "foundation/CommandLineArguments.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace zop {
namespace {

using Argv = std::vector<std::u16string>;

// The command line as text and as the split hands it to the program.
TEST(GeneratorCommandLine, RunKindsTable) {
  const std::u16string P = u"/opt/z/", H = u"0000002A";
  const auto file = [](RunKind kind, std::u16string templateScript = u"") {
    GeneratorRun run;
    run.script = u"/w/s.zop";
    run.runKind = kind;
    run.templateScript = std::move(templateScript);
    run.drive = u"";
    run.folder = u"/w/new\\";
    run.name = u"n";
    run.extension = u".zop";
    return run;
  };
  const auto script = [](std::u16string path, std::u16string extra = u"", int kind = 0) {
    GeneratorRun run;
    run.script = std::move(path);
    run.extraArguments = std::move(extra);
    run.runKind = static_cast<RunKind>(kind);
    return run;
  };
  const Argv fileTail = {u"FILE_PATH=/w/new/", u"FILE_NAME=n", u"FILE_EXT=.zop", u"-zop_overwrite=yes",
                         u"-zop_handle_generation=0000002A", u"-zop_hidden=no"};
  const auto withTail = [&](Argv head) {
    head.insert(head.end(), fileTail.begin(), fileTail.end());
    return head;
  };
  struct Case {
    const char* what;
    GeneratorRun run;
    std::u16string text; // empty: not compared
    Argv argv;
  } cases[] = {
      {"kind 0", script(u"/w/s.zop"),
       u"\"/opt/z/zopGen\" \"/w/s.zop\" -zop_overwrite=yes -zop_handle_generation=0000002A",
       {u"/opt/z/zopGen", u"/w/s.zop", u"-zop_overwrite=yes", u"-zop_handle_generation=0000002A"}},
      {"kind 0, extra", script(u"/w/s.zop", u"TEST=no"),
       u"\"/opt/z/zopGen\" \"/w/s.zop\" TEST=no -zop_overwrite=yes -zop_handle_generation=0000002A",
       {u"/opt/z/zopGen", u"/w/s.zop", u"TEST=no", u"-zop_overwrite=yes", u"-zop_handle_generation=0000002A"}},
      {"kind 0 keeps backslashes", script(u"C:\\w\\s.zop"),
       u"\"/opt/z/zopGen\" \"C:\\w\\s.zop\" -zop_overwrite=yes -zop_handle_generation=0000002A",
       {u"/opt/z/zopGen", u"C:\\w\\s.zop", u"-zop_overwrite=yes", u"-zop_handle_generation=0000002A"}},
      {"kind 5 is kind 0", script(u"/w/s.zop", u"", 5),
       u"\"/opt/z/zopGen\" \"/w/s.zop\" -zop_overwrite=yes -zop_handle_generation=0000002A",
       {u"/opt/z/zopGen", u"/w/s.zop", u"-zop_overwrite=yes", u"-zop_handle_generation=0000002A"}},
      {"kind 1", file(RunKind::NewFile),
       u"\"/opt/z/zopGen\" \"/opt/z/_1/_1.zop\" FILE_PATH=\"/w/new/\" FILE_NAME=\"n\" FILE_EXT=\".zop\" "
       u"-zop_overwrite=yes -zop_handle_generation=0000002A -zop_hidden=no",
       withTail({u"/opt/z/zopGen", u"/opt/z/_1/_1.zop"})},
      {"kind 2", file(RunKind::NewEmptyProject), u"", withTail({u"/opt/z/zopGen", u"/opt/z/_0/_0.zop"})},
      {"kind 3", file(RunKind::ProjectTemplate, u"C:\\t\\x.zop"), u"",
       withTail({u"/opt/z/zopGen", u"C:/t/x.zop"})},
      {"kind 4", file(RunKind::RobotTemplate, u"C:\\t\\x.zop"), u"", withTail({u"/opt/z/zopGen", u"C:/t/x.zop"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string text = BuildGeneratorCommandLine(P, c.run, H);
    if (!c.text.empty()) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(SplitWindowsArguments(text), c.argv) << text;
  }
}

TEST(GeneratorCommandLine, RunHandlesAreEightUpperCaseHexDigits) {
  const std::wregex form(L"^[0-9A-F]{8}$");
  for (const unsigned serial : {0u, 1u, 0xABCDEF12u, 0xFFFFFFFFu}) {
    const std::u16string handle = FormatRunHandle(serial);
    EXPECT_TRUE(std::regex_match(std::wstring(handle.begin(), handle.end()), form)) << handle;
  }
  EXPECT_EQ(FormatRunHandle(0xABCDEF12u), u"ABCDEF12");
  EXPECT_NE(FormatRunHandle(1), FormatRunHandle(2));
}

} // namespace
} // namespace zop
