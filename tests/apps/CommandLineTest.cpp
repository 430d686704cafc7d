/*
 * Feeds argument lists to RunFromCommandLine and checks what it leaves in TheRunState(): the
 * argument records, the switches and the main script path. A lambda stands in for the generation,
 * noting the script it was given and reporting success.
 */
#include "apps/zopGen/GeneratorProgram.h"
#include "runtime/CommandLine.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

class CommandLine : public ::testing::Test {
protected:
  CommandLine() {
    TheRunState().ParentIsCommandShell = true; // the usage pause must not wait for a key
  }

  // As a member it is constructed before the constructor's body sets the flag above, and destroyed
  // after the test has run.
  test::StateGuard state_;

  // True when the outcome is Succeeded, which alone does not show that a generation ran; runs
  // tells that.
  bool Run(const std::vector<std::u16string>& arguments) {
    test::CaptureOutput capture;
    return RunFromCommandLine(arguments, [this](const std::u16string& mainScript) {
             runs.push_back(mainScript);
             return RunOutcome::Succeeded;
           }) == RunOutcome::Succeeded;
  }

  // The main scripts the generation ran on.
  std::vector<std::u16string> runs;
};

TEST_F(CommandLine, RecordsAndSwitches) {
  ASSERT_TRUE(Run({u"/bin/zopGen", u"/p/m.zop", u"a=b=c", u"", u"-zop_overwrite=no", u"-zop_hidden=yes",
                   u"-zop_handle_visualizer=1F"}));
  const RunState& state = TheRunState();
  // Seven arguments less the program, the script and the empty one leave four records.
  ASSERT_EQ(state.ArgumentRecords.size(), 4u);
  const ArgumentRecord& first = state.ArgumentRecords[0];
  EXPECT_EQ(first.name, u"a");
  EXPECT_EQ(first.value, u"b=c");
  EXPECT_EQ(first.index, 2);
  EXPECT_FALSE(first.isSwitch);
  EXPECT_EQ(state.ArgumentRecords[1].index, 3); // the empty argument does not count
  EXPECT_TRUE(state.ArgumentRecords[1].isOverwrite);
  EXPECT_TRUE(state.AskBeforeOverwrite);
  EXPECT_TRUE(state.ConsoleHidden);
  EXPECT_EQ(state.VisualizerWindowText, u"1F");
  EXPECT_EQ(GetArgumentText(0), u"/bin/zopGen");
  EXPECT_EQ(GetArgumentText(1), u"/p/m.zop");
  EXPECT_EQ(GetArgumentText(2), u"a=b=c");
  // Six arguments remain without the empty one, at 0 to 5, so -1 and 6 lie just outside.
  for (int n : {-1, 6})
    EXPECT_EQ(GetArgumentText(n), u"");
  EXPECT_EQ(runs, std::vector<std::u16string>{u"/p/m.zop"});
}

TEST_F(CommandLine, OverwriteDefaultsAndLaterSwitchWins) {
  struct Case {
    std::vector<std::u16string> arguments;
    bool askBeforeOverwrite;
  };
  // A script alone leaves asking on, a further argument turns it off, and of two overwrite
  // switches the last decides.
  const Case cases[] = {
      {{u"zopGen", u"/p/m.zop"}, true},
      {{u"zopGen", u"/p/m.zop", u"x=1"}, false},
      {{u"zopGen", u"/p/m.zop", u"-zop_overwrite=no", u"-zop_overwrite=yes"}, false},
      {{u"zopGen", u"/p/m.zop", u"-zop_overwrite=yes", u"-zop_overwrite=no"}, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.arguments));
    EXPECT_EQ(TheRunState().AskBeforeOverwrite, c.askBeforeOverwrite) << c.arguments.size();
  }
}

TEST_F(CommandLine, RelativeScriptBecomesAbsoluteInForwardSlashForm) {
  // The ".." cancels "dir", which leaves "/m.zop", six characters, at the end of the path.
  ASSERT_TRUE(Run({u"zopGen", u"dir\\..\\m.zop"}));
  const std::u16string& path = TheRunState().MainScriptPath;
  EXPECT_EQ(path.front(), u'/');
  EXPECT_EQ(path.substr(path.size() - 6), u"/m.zop");
  EXPECT_EQ(path.find(u".."), std::u16string::npos);
}

TEST_F(CommandLine, UsageWithoutScript) {
  // Showing the usage counts as success, but the generation must not be called.
  EXPECT_TRUE(Run({u"zopGen", u""}));
  EXPECT_TRUE(TheRunState().UsageShown);
  EXPECT_TRUE(runs.empty());
}

} // namespace
} // namespace zop
