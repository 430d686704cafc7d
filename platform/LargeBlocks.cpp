#include "platform/LargeBlocks.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

namespace zop {

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
} // namespace

void UseOwnMappingsForLargeBlocks() { mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes)); }

bool AdviseHugePages(void* block, std::size_t size) {
  if (!block || size < kLargeBlockBytes)
    return true;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
  if (last <= first)
    return true;
  return madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0;
}

} // namespace zop
