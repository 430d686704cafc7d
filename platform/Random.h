// Random bytes from the system's random source.
#pragma once

#include <cstddef>

namespace zop {

// Fills the buffer; falls back to a seeded generator only when the kernel source fails.
void FillRandomBytes(unsigned char* buffer, std::size_t size);

} // namespace zop
