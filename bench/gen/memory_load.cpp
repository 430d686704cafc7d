// Keeps WORKERS threads streaming through memory, so that a measurement runs next to a
// load that competes for the memory bus and the last-level cache as other work on a busy
// machine does.
//
// Usage: memory_load WORKERS SECONDS [MIB]
//
// Each worker reads and writes a buffer of its own of MIB MiB (64 by default, well beyond
// a last-level cache), pass after pass. The program prints "ready" once every buffer has
// been touched, runs until SIGTERM, SIGINT or SIGHUP, its parent's end or SECONDS, and then
// prints "streamed GB in s: GB/s" on standard output.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <pthread.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kDefaultMiB = 64;

std::atomic<bool> stop{false};
std::atomic<int> touched{0};

// Adds one to every word, pass after pass; gives the bytes read and written.
std::uint64_t Stream(std::size_t bytes) {
  const std::size_t words = bytes / sizeof(std::uint64_t);
  std::unique_ptr<std::uint64_t[]> buffer(new std::uint64_t[words]);
  for (std::size_t i = 0; i < words; ++i)
    buffer[i] = i;
  touched.fetch_add(1);
  std::uint64_t streamed = 0;
  while (!stop.load(std::memory_order_relaxed)) {
    volatile std::uint64_t* data = buffer.get();
    for (std::size_t i = 0; i < words; ++i)
      data[i] = data[i] + 1;
    streamed += 2 * bytes;
  }
  return streamed;
}

long Number(const char* text, long low, long high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
    std::fprintf(stderr, "memory_load: %s is not a number from %ld to %ld\n", text, low, high);
    std::exit(2);
  }
  return value;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: memory_load WORKERS SECONDS [MIB]\n");
    return 2;
  }
  const long workers = Number(argv[1], 1, 1024);
  const long seconds = Number(argv[2], 1, 24 * 3600);
  const std::size_t bytes = static_cast<std::size_t>(argc == 4 ? Number(argv[3], 1, 1 << 16) : kDefaultMiB) << 20;

  // The workers inherit the blocked signals; the main thread alone takes them. The parent's
  // end and the time limit arrive as signals too, so the load never outlives its use.
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGALRM})
    sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  const pid_t parent = getppid();
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)
    return 1;
  alarm(static_cast<unsigned>(seconds));

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::uint64_t> streamed(static_cast<std::size_t>(workers), 0);
  std::vector<std::thread> threads;
  for (long i = 0; i < workers; ++i)
    threads.emplace_back([&streamed, i, bytes] { streamed[static_cast<std::size_t>(i)] = Stream(bytes); });
  while (touched.load() < workers && !stop.load()) {
    // A signal that ends the load before it is ready still ends it.
    timespec pause{0, 1000000};
    if (sigtimedwait(&ending, nullptr, &pause) > 0)
      stop = true;
  }
  if (!stop) {
    std::printf("ready\n");
    std::fflush(stdout);
    int signal = 0;
    sigwait(&ending, &signal);
  }
  stop = true;
  for (std::thread& thread : threads)
    thread.join();
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::uint64_t total = 0;
  for (std::uint64_t s : streamed)
    total += s;
  std::printf("streamed %.1f GB in %.1f s: %.1f GB/s\n", total / 1e9, elapsed, total / 1e9 / elapsed);
  return 0;
}
