#include "platform/LargeBlocks.h"

#include <atomic>
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace zop {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Each growth of the heap adds at least this much, so that the advice covers whole
// huge pages and is given rarely.
constexpr int kHeapStep = 32 << 20;
// The start of the heap keeps small pages: clearing a huge page at its first touch
// costs more than the faults it saves in a short run.
constexpr std::uintptr_t kSmallPageHeap = std::uintptr_t{4} << 20;

// The end of the heap that has had the advice; 0 before the first call.
std::atomic<std::uintptr_t> advisedHeapEnd{0};

bool AdviseRange(std::uintptr_t start, std::uintptr_t end) {
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = end & ~(kHugePage - 1);
  if (last <= first)
    return true;
  return madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0;
}

} // namespace

void PrepareHeapForHugePages() {
  // One arena for every thread: the work runs on threads of its own (the interpreter's
  // deep stack, the data parse), and a thread's arena grows outside the advised heap.
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
  mallopt(M_TOP_PAD, kHeapStep);
  mallopt(M_TRIM_THRESHOLD, 2 * kHeapStep);
  advisedHeapEnd.store(reinterpret_cast<std::uintptr_t>(sbrk(0)) + kSmallPageHeap);
}

bool AdviseHugePages(void* block, std::size_t size) {
  if (!block || size < kLargeBlockBytes)
    return true;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  return AdviseRange(start, start + size);
}

void ReturnFreeHeapMemory() { malloc_trim(0); }

void AdviseHeapGrowth() {
  std::uintptr_t advised = advisedHeapEnd.load(std::memory_order_relaxed);
  if (advised == 0)
    return;
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (end <= advised || !advisedHeapEnd.compare_exchange_strong(advised, end))
    return;
  AdviseRange(advised, end);
}

} // namespace zop
