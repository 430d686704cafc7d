// Large heap blocks on huge pages. A generation holds its input, its lists and its
// output in a few blocks of many megabytes; touching them 4 KiB at a time costs one page
// fault each, and under a hypervisor a fault costs microseconds. Blocks advised here are
// filled 2 MiB at a time where the kernel allows it (transparent huge pages in
// "madvise" mode); elsewhere the advice changes nothing.
#pragma once

#include <cstddef>

namespace zop {

// Blocks of at least this size get the advice.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

// Sets the process's allocator so that every block of kLargeBlockBytes or more is a
// mapping of its own, returned to the system when freed.
void UseOwnMappingsForLargeBlocks();

// Advises huge pages for the whole 2 MiB pages inside [block, block + size); nothing
// for a null block or one smaller than kLargeBlockBytes. Call it before the block is
// written. False when the kernel refused the advice.
bool AdviseHugePages(void* block, std::size_t size);

} // namespace zop
