#include "platform/WorkerThread.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <stdexcept>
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

TEST(WorkerThread, ExceptionsReachTheCaller) {
  EXPECT_THROW(RunWithStack(std::size_t{1} << 20, [] { throw std::runtime_error("inside"); }),
               std::runtime_error);
}

} // namespace
} // namespace zop
