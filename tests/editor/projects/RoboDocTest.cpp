#include "editor/projects/RoboDoc.h"
#include "foundation/CommandLineArguments.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zop {
namespace {

ROBOCONFIGURATION Configuration(std::vector<ROBOARGUMENT> arguments) {
  ROBOCONFIGURATION configuration;
  configuration.name = u"c";
  configuration.active = u"yes";
  configuration.arguments = std::move(arguments);
  return configuration;
}

// Values reach zopGen as written once the command line is split by the Windows rules,
// also with quotes inside or a backslash at the end.
TEST(CRoboDoc, ArgumentStringQuotesEachValueForTheSplit) {
  const CRoboDoc robot;
  const std::u16string text = robot.BuildArgumentString(
      Configuration({{u"OUT", u"/p/out"}, {u"TITLE", u"Tom & Jerry \"1\""}, {u"B", u"C:\\d\\"}}), u"/r");
  EXPECT_EQ(text, u"OUT=\"/p/out\" TITLE=\"Tom & Jerry \\\"1\\\"\" B=\"C:\\d\\\\\"");
  EXPECT_EQ(SplitWindowsArguments(text),
            (std::vector<std::u16string>{u"OUT=/p/out", u"TITLE=Tom & Jerry \"1\"", u"B=C:\\d\\"}));

  EXPECT_EQ(robot.BuildArgumentString(Configuration({{u"D", u"%CD%/a;%CD%"}, {u"E", u""}}), u"/r/x"),
            u"D=\"/r/x/a;/r/x\" E=\"\"");
  EXPECT_EQ(robot.BuildArgumentString(Configuration({}), u"/r"), u"");
}

TEST(CRoboDoc, ReadsTheMainPathAndTheFirstActiveConfiguration) {
  test::TempDir dir;
  test::WriteBytes(dir / "r.zopRobo",
                   "<?xml version = \"1.0\" encoding = \"Windows - 1252\"?>\r\n"
                   "<zopRobo version = \"1.0.0\" name = \"r\">\r\n"
                   "\t<main name = \"m\" path = \"sub/m.zop\"/>\r\n"
                   "\t<config name = \"off\" cycletime = \"0\" active = \"no\">\r\n"
                   "\t\t<argument name = \"a\" value = \"0\"/>\r\n"
                   "\t</config>\r\n"
                   "\t<config name = \"first\" cycletime = \"0\" active = \"yes\">\r\n"
                   "\t\t<argument name = \"a\" value = \"1\"/>\r\n"
                   "\t</config>\r\n"
                   "\t<config name = \"second\" cycletime = \"0\" active = \"yes\"/>\r\n"
                   "\t<argument name = \"b\" value = \"2\"/>\r\n"
                   "</zopRobo>");
  CRoboDoc robot;
  ASSERT_TRUE(robot.OnOpenDocument(dir.utf16("r.zopRobo")));
  EXPECT_EQ(robot.GetMainScriptPath(), dir.utf16("sub/m.zop"));
  const auto active = robot.GetActiveConfiguration();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->name, u"first");
  ASSERT_EQ(active->arguments.size(), 1u);
  EXPECT_EQ(active->arguments[0].value, u"1");
  // An argument after a configuration, at its level, belongs to it.
  ASSERT_EQ(robot.Configurations().size(), 3u);
  EXPECT_EQ(robot.Configurations()[2].arguments.size(), 1u);

  test::WriteBytes(dir / "none.zopRobo", "<zopRobo><main path=\"m.zop\"/><config name=\"c\"/></zopRobo>");
  ASSERT_TRUE(robot.OnOpenDocument(dir.utf16("none.zopRobo")));
  EXPECT_FALSE(robot.GetActiveConfiguration()) << "a configuration without active is not active";

  for (const char* text : {"<zopRobo><argument name=\"a\" value=\"1\"/><config name=\"c\"/></zopRobo>", "no xml <"}) {
    test::WriteBytes(dir / "bad.zopRobo", text);
    EXPECT_FALSE(robot.OnOpenDocument(dir.utf16("bad.zopRobo"))) << text;
    EXPECT_EQ(robot.GetPathName(), u"");
    EXPECT_TRUE(robot.Configurations().empty());
  }
}

} // namespace
} // namespace zop
