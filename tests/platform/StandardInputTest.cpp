// Lines and keys from a pipe or a file on standard input: each read takes its own bytes
// and leaves the rest for the next one.
#include "platform/StandardInput.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace zop {
namespace {

// Standard input comes from fd for one scope.
class StandardInputFrom {
public:
  explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
  ~StandardInputFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

private:
  int saved_;
};

// Two lines, a key and the end, as each source gives them.
void ExpectLinesThenKeyThenEnd() {
  StandardInputLine first = ReadLineFromStandardInput(nullptr, 20);
  EXPECT_EQ(first.bytes, "Bob\r");
  EXPECT_FALSE(first.ended);
  EXPECT_EQ(ReadKeyFromStandardInput(nullptr, 20), '\n'); // an empty line is no line's part
  StandardInputLine second = ReadLineFromStandardInput(nullptr, 20);
  EXPECT_EQ(second.bytes, "h\xC3\xA9");
  EXPECT_EQ(ReadKeyFromStandardInput(nullptr, 20), 'y');
  StandardInputLine last = ReadLineFromStandardInput(nullptr, 20);
  EXPECT_EQ(last.bytes, "rest");
  EXPECT_TRUE(last.ended);
  StandardInputLine none = ReadLineFromStandardInput(nullptr, 20);
  EXPECT_EQ(none.bytes, "");
  EXPECT_TRUE(none.ended);
  EXPECT_EQ(ReadKeyFromStandardInput(nullptr, 20), -1);
}

const std::string kInput = "Bob\r\n\nh\xC3\xA9\nyrest";

TEST(ReadLineFromStandardInput, PipeLeavesTheBytesBehindTheLine) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], kInput.data(), kInput.size()), static_cast<ssize_t>(kInput.size()));
  ::close(fds[1]);
  {
    StandardInputFrom input(fds[0]);
    ExpectLinesThenKeyThenEnd();
  }
  ::close(fds[0]);
}

// A file is read in chunks; what was read past the line end is given back.
TEST(ReadLineFromStandardInput, FileLeavesTheBytesBehindTheLine) {
  test::TempDir dir;
  test::WriteBytes(dir / "in.txt", kInput);
  const int fd = ::open((dir / "in.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    StandardInputFrom input(fd);
    ExpectLinesThenKeyThenEnd();
  }
  ::close(fd);
}

TEST(ReadLineFromStandardInput, LongLineFromAFile) {
  test::TempDir dir;
  const std::string line(200000, 'x');
  test::WriteBytes(dir / "in.txt", line + "\nnext");
  const int fd = ::open((dir / "in.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    StandardInputFrom input(fd);
    EXPECT_EQ(ReadLineFromStandardInput(nullptr, 20).bytes, line);
    EXPECT_EQ(ReadLineFromStandardInput(nullptr, 20).bytes, "next");
  }
  ::close(fd);
}

TEST(ReadLineFromStandardInput, StopEndsTheWaitAndKeepsWhatCame) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "ab", 2), 2);
  {
    StandardInputFrom input(fds[0]);
    int calls = 0;
    StandardInputLine line = ReadLineFromStandardInput([&] { return ++calls == 3; }, 5);
    EXPECT_TRUE(line.stopped);
    EXPECT_FALSE(line.ended);
    EXPECT_EQ(line.bytes, "ab");
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

} // namespace
} // namespace zop
