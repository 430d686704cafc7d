#include "platform/WorkerThread.h"
#include "tests/support/Text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

namespace zop {
namespace {

// Deep enough to overflow an 8 MiB stack: about 64 MiB of frames.
int Descend(int depth) {
  volatile char frame[4096];
  frame[depth % 4096] = 1;
  if (depth == 0)
    return 0;
  return Descend(depth - 1) + frame[depth % 4096];
}

TEST(WorkerThread, RunsOnAStackOfTheGivenSizeAndWaits) {
  int result = -1;
  std::thread::id worker;
  RunWithStack(std::size_t{256} << 20, [&] {
    worker = std::this_thread::get_id();
    result = Descend(16000);
  });
  EXPECT_EQ(result, 16000);
  EXPECT_NE(worker, std::this_thread::get_id());
}

// The main thread reports the stack limit; a worker the stack it was given.
TEST(WorkerThread, CallerStackBytes) {
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_STACK, &limit), 0);
  const std::size_t expected = limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : limit.rlim_cur;
  EXPECT_EQ(CallerStackBytes(), expected);
  std::size_t worker = 0;
  RunWithStack(std::size_t{3} << 20, [&] { worker = CallerStackBytes(); });
  EXPECT_GE(worker, std::size_t{3} << 20);
  EXPECT_LT(worker, std::size_t{4} << 20);
}

TEST(WorkerThread, ExceptionsReachTheCaller) {
  EXPECT_THROW(RunWithStack(std::size_t{1} << 20, [] { throw std::runtime_error("inside"); }),
               std::runtime_error);
}

} // namespace
} // namespace zop
