#include "runtime/ConsoleWait.h"
#include "runtime/RunState.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace zop {
namespace {

// Runs WaitForEnter in a child without a controlling terminal and returns its output.
std::string WaitForEnterInChild(bool parentIsEditor) {
  test::ChildResult child = test::RunInChild([&] {
    ::setsid(); // no controlling terminal from here on
    ::alarm(10); // a wait that blocks ends the child with SIGALRM
    TheRunState().ParentIsEditor = parentIsEditor;
    WaitForEnter();
    return 0;
  });
  return child.exitCode == 0 ? child.output : "child did not end normally";
}

TEST(ConsoleWait, ReturnsAtOnceWithoutTerminal) {
  EXPECT_EQ(WaitForEnterInChild(false), "\n\n\t\t\t\tPlease press [Enter] to continue!\n");
  EXPECT_EQ(WaitForEnterInChild(true), "");
}

} // namespace
} // namespace zop
