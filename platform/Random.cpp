#include "platform/Random.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <sys/random.h>
#include <unistd.h>

namespace zop {

namespace {

// Reads as much as the kernel gives; returns the number of bytes filled. getrandom may
// return fewer bytes than asked (large requests, signals), so it is called until done.
std::size_t FillFromKernel(unsigned char* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = getrandom(buffer + filled, size - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR)
      continue;
    break;
  }
  return filled;
}

// Seeds from whatever is at hand; std::random_device may itself be unavailable.
std::mt19937_64 MakeFallbackGenerator() {
  std::seed_seq::result_type device[4] = {};
  try {
    std::random_device source;
    for (auto& word : device)
      word = source();
  } catch (...) {
  }
  const auto now = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  const auto pid = static_cast<std::uint32_t>(getpid());
  std::seed_seq seed{device[0], device[1], device[2], device[3],
                     static_cast<std::seed_seq::result_type>(now),
                     static_cast<std::seed_seq::result_type>(now >> 32), pid};
  return std::mt19937_64(seed);
}

} // namespace

void FillRandomBytes(unsigned char* buffer, std::size_t size) {
  const std::size_t filled = FillFromKernel(buffer, size);
  if (filled == size)
    return;
  std::mt19937_64 generator = MakeFallbackGenerator();
  for (std::size_t i = filled; i < size; ++i)
    buffer[i] = static_cast<unsigned char>(generator() >> 56);
}

} // namespace zop
