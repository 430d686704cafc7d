// A program's allocation functions: large blocks and the heap's growth are advised huge
// pages before they are used (platform/LargeBlocks.h). Linked into zopGen and the
// benchmarks that measure it, never into sanitizer builds, whose runtime brings its own.
#include "platform/LargeBlocks.h"

#include <cstdlib>
#include <new>

namespace {

void* Allocate(std::size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block)
    throw std::bad_alloc();
  if (size >= zop::kLargeBlockBytes)
    zop::AdviseHugePages(block, size);
  else
    zop::AdviseHeapGrowth();
  return block;
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
