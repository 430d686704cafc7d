#include "foundation/TextRuns.h"

#include <gtest/gtest.h>
#include <vector>

namespace zop {
namespace {

// Each measure over texts of every length up to three blocks and a bit, with the first
// element that ends the run at every place (or none), and a second one after it.
TEST(TextRuns, RunsEndAtTheFirstElementThatDoesNotBelong) {
  struct UnitCase {
    const char* name;
    std::size_t (*measure)(const char16_t*, std::size_t);
    char16_t inside;
    char16_t stop;
  };
  const UnitCase unitCases[] = {
      {"ASCII units, 0x80", AsciiUnits, u'a', 0x80},
      {"ASCII units, 0x100", AsciiUnits, 0x7F, 0x100},
      {"ASCII units, 0xFF80", AsciiUnits, 0, 0xFF80},
      {"other than CR", [](const char16_t* u, std::size_t n) { return UnitsOtherThan(u, n, u'\r'); },
       0x10D, u'\r'},
  };
  struct ByteCase {
    const char* name;
    std::size_t (*measure)(const unsigned char*, std::size_t);
    unsigned char inside;
    unsigned char stop;
  };
  const ByteCase byteCases[] = {
      {"ASCII bytes, 0x80", AsciiBytes, 'a', 0x80},
      {"ASCII bytes, 0xFF", AsciiBytes, 0, 0xFF},
      {"without zero, 0", AsciiBytesWithoutZero, 0x7F, 0},
      {"without zero, 0x80", AsciiBytesWithoutZero, 1, 0x80},
  };
  for (std::size_t size = 0; size <= 53; ++size) {
    for (std::size_t stop = 0; stop <= size; ++stop) {
      for (const UnitCase& c : unitCases) {
        SCOPED_TRACE(testing::Message() << c.name << ", size " << size << ", stop " << stop);
        std::vector<char16_t> units(size + 1, c.inside);
        units[stop] = c.stop;
        if (stop + 2 < size)
          units[stop + 2] = c.stop;
        ASSERT_EQ(c.measure(units.data(), size), stop);
      }
      for (const ByteCase& c : byteCases) {
        SCOPED_TRACE(testing::Message() << c.name << ", size " << size << ", stop " << stop);
        std::vector<unsigned char> bytes(size + 1, c.inside);
        bytes[stop] = c.stop;
        if (stop + 2 < size)
          bytes[stop + 2] = c.stop;
        ASSERT_EQ(c.measure(bytes.data(), size), stop);
      }
    }
  }
}

TEST(TextRuns, NarrowAndWidenKeepEveryByte) {
  std::vector<char16_t> units;
  for (unsigned u = 0; u < 0x100; ++u)
    units.push_back(static_cast<char16_t>(u));
  std::vector<unsigned char> bytes(units.size());
  NarrowUnits(units.data(), units.size(), bytes.data());
  for (unsigned u = 0; u < 0x100; ++u)
    ASSERT_EQ(bytes[u], u);
  std::vector<char16_t> back(units.size());
  WidenBytes(bytes.data(), bytes.size(), back.data());
  EXPECT_EQ(back, units);
}

} // namespace
} // namespace zop
