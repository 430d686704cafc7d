// The shell built-ins through the dispatcher: what a run leaves behind after many
// programs, waited for or not.
#include "patterns/CommandKind.h"
#include "runtime/MessageIds.h"
#include "tests/patterns/BuiltinCallFixture.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace zop {
namespace {

using test::Text;

// The iterator's own descriptor is counted too. That does no harm, because it is there in both
// counts that get compared.
std::size_t OpenDescriptorCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// True for a running child as well as an ended one, because waitid with WNOHANG fails only when
// there is no child to wait for. WNOWAIT leaves an ended child uncollected, so asking changes
// nothing.
bool HasChildren() {
  siginfo_t info{};
  return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

class ShellBuiltins : public test::BuiltinCallFixture {};

TEST_F(ShellBuiltins, ManyProgramsLeaveNoDescriptorOrZombie) {
  ASSERT_FALSE(HasChildren());
  const std::size_t descriptors = OpenDescriptorCount();
  // Even one descriptor lost per call would show as a difference of 1000.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(Run(CommandKind::cmd_shell_execute_cmdline_wait, {Text(u"/bin/true"), Text(u"")})) << i;
    ASSERT_EQ(result.text, u"0");
  }
  EXPECT_EQ(OpenDescriptorCount(), descriptors);
  EXPECT_FALSE(HasChildren());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ShellBuiltins, AStartedProgramIsCollectedByTheNextShellBuiltin) {
  ASSERT_TRUE(Run(CommandKind::cmd_shell_execute_cmdline_no_wait, {Text(u"/bin/true"), Text(u"")}));
  EXPECT_EQ(result.text, u"0");
  siginfo_t ended{};
  // Blocks until the program has ended and notes its process id, so that the next call surely
  // finds something to collect.
  ASSERT_EQ(::waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT), 0); // ended, still a zombie
  // Exit code 3 differs from the first program's 0, so the result must belong to this program and
  // not to the one collected on the way.
  ASSERT_TRUE(Run(CommandKind::cmd_shell_execute_cmdline_wait, {Text(u"/bin/sh"), Text(u"-c \"exit 3\"")}));
  EXPECT_EQ(result.text, u"3");
  // A zombie would make waitpid return its id; -1 with ECHILD means it has already been collected.
  EXPECT_EQ(::waitpid(ended.si_pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellBuiltins, WrongOperandCountStartsNothing) {
  struct Case {
    CommandKind kind;
    std::size_t count;
  } cases[] = {
      {CommandKind::cmd_shell_execute_redirect_to_stream, 2},
      {CommandKind::cmd_shell_execute_redirect_to_file, 4},
      {CommandKind::cmd_shell_execute_cmdline_wait, 3},
      {CommandKind::cmd_shell_execute_cmdline_no_wait, 0},
  };
  for (const Case& c : cases) {
    std::vector<PatternOperand> operands(c.count, Text(u"/bin/true"));
    const int errors = Errors();
    EXPECT_FALSE(Run(c.kind, operands)) << ToInt(c.kind);
    EXPECT_EQ(LastId(), msg::ERR_DECL_SCRIPT_MACRO_2);
    EXPECT_EQ(Errors(), errors + 1);
  }
  // The operands name a program that could run, so a call that started it before checking the
  // count would leave a child or a wrong result.
  EXPECT_FALSE(HasChildren());
}

} // namespace
} // namespace zop
