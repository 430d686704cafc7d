/*
 * Classifies and case-maps one UTF-16 unit at a time, so the halves of a surrogate pair are seen
 * separately. Control, white-space and digit tests are direct comparisons. Letter tests and case
 * mapping settle the low units directly and look up the rest in the included tables through
 * FindEntry.
 */
#include "platform/CharClass.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zop {

namespace {

struct LetterRange {
  std::uint16_t first;
  std::uint16_t last;
};

// Covers first, first + stride and so on up to last, each moved by delta. With first 0x100, stride
// 2 and delta 1, 0x102 becomes 0x103 while 0x101 is left alone.
struct CaseRun {
  std::uint16_t first;
  std::uint16_t last;
  std::uint8_t stride;
  std::int32_t delta;
};

#include "platform/UnicodeTables.inc"

std::uint32_t UnitValue(char16_t unit) { return static_cast<std::uint32_t>(unit); }

// The entry whose first unit is the largest not above value, or end.
template <typename Entry, std::size_t N>
const Entry* FindEntry(const Entry (&table)[N], std::uint32_t value) {
  // The table must be sorted by first, with no overlaps. For entries starting at 0x10 and 0x20,
  // the value 0x18 stops the search at the second; the one before it matches if its last is at
  // least 0x18.
  const Entry* end = std::end(table);
  const Entry* next = std::upper_bound(
      std::begin(table), end, value,
      [](std::uint32_t v, const Entry& entry) { return v < entry.first; });
  // A value below the first entry has no predecessor to step back to.
  if (next == std::begin(table))
    return end;
  const Entry* entry = next - 1;
  return value <= entry->last ? entry : end;
}

// unit moved by the run that covers it; unit itself when none does.
template <std::size_t N> char16_t MapByRuns(const CaseRun (&runs)[N], char16_t unit) {
  const std::uint32_t value = UnitValue(unit);
  const CaseRun* run = FindEntry(runs, value);
  // The end test must come first, as end cannot be dereferenced. A found run starts at or below
  // value, so the unsigned subtraction cannot wrap.
  if (run == std::end(runs) || (value - run->first) % run->stride != 0)
    return unit;
  return static_cast<char16_t>(static_cast<std::int32_t>(value) + run->delta);
}

} // namespace

bool IsControlUnit(char16_t unit) {
  const std::uint32_t value = UnitValue(unit);
  return value <= 0x1F || (value >= 0x7F && value <= 0x9F);
}

bool IsWhiteSpaceUnit(char16_t unit) {
  switch (UnitValue(unit)) {
  case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D:
  case 0x0020: case 0x0085: case 0x00A0: case 0x1680:
  case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004: case 0x2005:
  case 0x2006: case 0x2007: case 0x2008: case 0x2009: case 0x200A:
  case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    return true;
  default:
    return false;
  }
}

bool IsDecimalDigitUnit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool IsLetterUnit(char16_t unit) {
  const std::uint32_t value = UnitValue(unit);
  if (value < 0x80)
    return (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
  if (value > 0xFFFF)
    return false;
  return FindEntry(kLetterRanges, value) != std::end(kLetterRanges);
}

char16_t ToLowerUnit(char16_t unit) {
  const std::uint32_t value = UnitValue(unit);
  // Units from 0x80 to 0xFF come back unchanged, so U+00C9 stays as it is.
  if (value < 0x100)
    return value >= 'A' && value <= 'Z' ? static_cast<char16_t>(value + ('a' - 'A')) : unit;
  return MapByRuns(kLowerRuns, unit);
}

char16_t ToUpperUnit(char16_t unit) {
  const std::uint32_t value = UnitValue(unit);
  if (value < 0x100)
    return value >= 'a' && value <= 'z' ? static_cast<char16_t>(value - ('a' - 'A')) : unit;
  return MapByRuns(kUpperRuns, unit);
}

} // namespace zop
