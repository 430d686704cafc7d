#include "apps/zopGen/GeneratorProgram.h"
#include "runtime/CommandLine.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

class CommandLine : public ::testing::Test {
protected:
  CommandLine() {
    TheRunState().ParentIsCommandShell = true; // the usage pause must not wait for a key
  }

  test::StateGuard state_;

  bool Run(const std::vector<std::wstring>& arguments) {
    test::CaptureOutput capture;
    return RunFromCommandLine(arguments, [this](const std::wstring& mainScript) {
      runs.push_back(mainScript);
      return true;
    });
  }

  // The main scripts the generation ran on.
  std::vector<std::wstring> runs;
};

TEST_F(CommandLine, RecordsAndSwitches) {
  ASSERT_TRUE(Run({L"/bin/zopGen", L"/p/m.zop", L"a=b=c", L"", L"-zop_overwrite=no", L"-zop_hidden=yes",
                   L"-zop_handle_visualizer=1F"}));
  const RunState& state = TheRunState();
  ASSERT_EQ(state.ArgumentRecords.size(), 4u);
  const ArgumentRecord& first = state.ArgumentRecords[0];
  EXPECT_EQ(first.name, L"a");
  EXPECT_EQ(first.value, L"b=c");
  EXPECT_EQ(first.index, 2);
  EXPECT_FALSE(first.isSwitch);
  EXPECT_EQ(state.ArgumentRecords[1].index, 3); // the empty argument does not count
  EXPECT_TRUE(state.ArgumentRecords[1].isOverwrite);
  EXPECT_TRUE(state.AskBeforeOverwrite);
  EXPECT_TRUE(state.ConsoleHidden);
  EXPECT_EQ(state.VisualizerWindowText, L"1F");
  EXPECT_EQ(GetArgumentText(0), L"/bin/zopGen");
  EXPECT_EQ(GetArgumentText(1), L"/p/m.zop");
  EXPECT_EQ(GetArgumentText(2), L"a=b=c");
  for (int n : {-1, 6})
    EXPECT_EQ(GetArgumentText(n), L"");
  EXPECT_EQ(runs, std::vector<std::wstring>{L"/p/m.zop"});
}

TEST_F(CommandLine, OverwriteDefaultsAndLaterSwitchWins) {
  struct Case {
    std::vector<std::wstring> arguments;
    bool askBeforeOverwrite;
  };
  const Case cases[] = {
      {{L"zopGen", L"/p/m.zop"}, true},
      {{L"zopGen", L"/p/m.zop", L"x=1"}, false},
      {{L"zopGen", L"/p/m.zop", L"-zop_overwrite=no", L"-zop_overwrite=yes"}, false},
      {{L"zopGen", L"/p/m.zop", L"-zop_overwrite=yes", L"-zop_overwrite=no"}, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.arguments));
    EXPECT_EQ(TheRunState().AskBeforeOverwrite, c.askBeforeOverwrite) << c.arguments.size();
  }
}

TEST_F(CommandLine, RelativeScriptBecomesAbsoluteInForwardSlashForm) {
  ASSERT_TRUE(Run({L"zopGen", L"dir\\..\\m.zop"}));
  const std::wstring& path = TheRunState().MainScriptPath;
  EXPECT_EQ(path.front(), L'/');
  EXPECT_EQ(path.substr(path.size() - 6), L"/m.zop");
  EXPECT_EQ(path.find(L".."), std::wstring::npos);
}

TEST_F(CommandLine, UsageWithoutScript) {
  EXPECT_TRUE(Run({L"zopGen", L""}));
  EXPECT_TRUE(TheRunState().UsageShown);
  EXPECT_TRUE(runs.empty());
}

} // namespace
} // namespace zop
