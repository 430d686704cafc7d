// Heap memory on huge pages. A generation holds its input, its lists and its output in
// many megabytes; touching them 4 KiB at a time costs a page fault each, and under a
// hypervisor a fault costs microseconds. Memory advised here is filled 2 MiB at a time
// where the kernel allows it (transparent huge pages in "madvise" mode); elsewhere the
// advice changes nothing.
#pragma once

#include <cstddef>

namespace zop {

// Blocks of at least this size are mappings of their own and get the advice one by one.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

// Sets the process's allocator up for the advice: every thread allocating from the one
// heap, large blocks in mappings of their own, the heap grown in steps of many huge
// pages. Call once, before the work starts and before a second thread runs.
void PrepareHeapForHugePages();

// Advises huge pages for the whole 2 MiB pages inside [block, block + size); nothing
// for a null block or one smaller than kLargeBlockBytes. Call it before the block is
// written. False when the kernel refused the advice.
bool AdviseHugePages(void* block, std::size_t size);

// Gives the free memory inside the heap back to the system, after a large block in its
// middle was freed (the heap shrinks only from its top by itself). Costs a walk over the
// free blocks: call it after freeing megabytes, not in a loop.
void ReturnFreeHeapMemory();

// Advises huge pages for the part of the heap that has grown since the last call; cheap
// when it has not grown. Thread-safe.
void AdviseHeapGrowth();

} // namespace zop
