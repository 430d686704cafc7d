#include "editor/shell/ShellCommandLine.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(ShellCommandLine, NamesTheFileToOpenOrAnotherRequest) {
  struct Case {
    std::vector<std::u16string> arguments;
    ShellCommand command;
    std::u16string file;
  };
  const Case cases[] = {
      {{}, ShellCommand::FileNew, u""},
      {{u""}, ShellCommand::FileNew, u""},
      {{u"rel/a.zopEdit"}, ShellCommand::FileOpen, u"rel/a.zopEdit"},
      {{u"/home/u/p"}, ShellCommand::FileOpen, u"/home/u/p"}, // a file, though it starts with '/'
      {{u"/p"}, ShellCommand::Other, u""}, // the desktop asks to print
      {{u"/P", u"a.zopEdit"}, ShellCommand::Other, u""},
      {{u"a.zopEdit", u"b.zopEdit"}, ShellCommand::FileOpen, u"a.zopEdit"},
      {{u"a.zopEdit", u"-x"}, ShellCommand::Other, u""},
  };
  for (const Case& c : cases) {
    const ShellCommandLine parsed = ParseShellCommandLine(c.arguments);
    EXPECT_EQ(parsed.command, c.command) << c.arguments.size();
    EXPECT_EQ(parsed.file, c.file);
  }
}

} // namespace
} // namespace zop
