#pragma once

// Runs in texts and byte buffers, measured and copied a block at a time. Readers and
// writers of text files take the common case, a file of ASCII, through these instead of
// a unit at a time; what is not ASCII they handle one by one.

#include <cstddef>

namespace zop {

// How many units from the start are below 0x80.
std::size_t AsciiUnits(const char16_t* units, std::size_t size);

// How many bytes from the start are below 0x80.
std::size_t AsciiBytes(const unsigned char* bytes, std::size_t size);

// How many bytes from the start are below 0x80 and not zero.
std::size_t AsciiBytesWithoutZero(const unsigned char* bytes, std::size_t size);

// How many units from the start are not `unit`.
std::size_t UnitsOtherThan(const char16_t* units, std::size_t size, char16_t unit);

// Units below 0x100 to their bytes, and back.
void NarrowUnits(const char16_t* units, std::size_t size, unsigned char* bytes);
void WidenBytes(const unsigned char* bytes, std::size_t size, char16_t* units);

} // namespace zop
