#include "foundation/TextRuns.h"

namespace zop {
namespace {

// Blocks this long are tested without a branch per element, which the compiler turns into
// vector instructions; the first block that fails is then walked element by element.
constexpr std::size_t kBlock = 16;

template <typename Unit, typename Pass>
std::size_t PassingPrefix(const Unit* data, std::size_t size, Pass passes) {
  std::size_t i = 0;
  for (; i + kBlock <= size; i += kBlock) {
    bool all = true;
    for (std::size_t k = 0; k < kBlock; ++k)
      all &= passes(data[i + k]);
    if (!all)
      break;
  }
  while (i < size && passes(data[i]))
    ++i;
  return i;
}

} // namespace

std::size_t AsciiUnits(const char16_t* units, std::size_t size) {
  return PassingPrefix(units, size, [](char16_t u) { return u < 0x80; });
}

std::size_t AsciiBytes(const unsigned char* bytes, std::size_t size) {
  return PassingPrefix(bytes, size, [](unsigned char b) { return b < 0x80; });
}

std::size_t AsciiBytesWithoutZero(const unsigned char* bytes, std::size_t size) {
  return PassingPrefix(bytes, size, [](unsigned char b) { return static_cast<unsigned char>(b - 1) < 0x7F; });
}

std::size_t UnitsOtherThan(const char16_t* units, std::size_t size, char16_t unit) {
  return PassingPrefix(units, size, [unit](char16_t u) { return u != unit; });
}

void NarrowUnits(const char16_t* units, std::size_t size, unsigned char* bytes) {
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<unsigned char>(units[i]);
}

void WidenBytes(const unsigned char* bytes, std::size_t size, char16_t* units) {
  for (std::size_t i = 0; i < size; ++i)
    units[i] = bytes[i];
}

} // namespace zop
