#include "platform/LargeBlocks.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace zop {
namespace {

// The VmFlags line of the mapping that holds address, from /proc/self/smaps.
std::string FlagsOfMappingAt(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> start >> dash >> end && dash == '-' && line.find(' ') != std::string::npos &&
        line.find(':') > line.find(' ')) {
      inside = start <= at && at < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0)
      return line;
  }
  return {};
}

TEST(LargeBlocks, AdvisesTheWholeHugePagesOfALargeBlockOnly) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const std::size_t size = 4 * kHuge;
  void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(mapping);
  const auto base = reinterpret_cast<std::uintptr_t>(bytes);
  unsigned char* aligned = bytes + ((kHuge - base % kHuge) % kHuge);

  // Starting 1 byte into the first whole huge page: that page is left out.
  ASSERT_TRUE(AdviseHugePages(aligned + 1, kLargeBlockBytes));
  EXPECT_EQ(FlagsOfMappingAt(aligned).find(" hg"), std::string::npos);
  EXPECT_NE(FlagsOfMappingAt(aligned + kHuge).find(" hg"), std::string::npos);

  // A block below the size, or none, is no error and changes nothing.
  EXPECT_TRUE(AdviseHugePages(nullptr, size));
  EXPECT_TRUE(AdviseHugePages(aligned, kLargeBlockBytes - 1));
  EXPECT_EQ(FlagsOfMappingAt(aligned).find(" hg"), std::string::npos);
  munmap(mapping, size);
}

TEST(LargeBlocks, AdvisesTheHeapAsItGrows) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const std::size_t growth = 8 * kHuge;
  PrepareHeapForHugePages();
  auto* grown = static_cast<unsigned char*>(sbrk(static_cast<intptr_t>(growth)));
  ASSERT_NE(grown, reinterpret_cast<unsigned char*>(-1));
  unsigned char* last = grown + growth - kHuge - reinterpret_cast<std::uintptr_t>(grown + growth) % kHuge;
  EXPECT_EQ(FlagsOfMappingAt(last).find(" hg"), std::string::npos);

  AdviseHeapGrowth();
  // The first megabytes keep small pages, for short runs; the rest is advised.
  EXPECT_EQ(FlagsOfMappingAt(grown).find(" hg"), std::string::npos);
  EXPECT_NE(FlagsOfMappingAt(last).find(" hg"), std::string::npos);
  // Advised once: a second call finds no growth and changes nothing.
  AdviseHeapGrowth();
  EXPECT_NE(FlagsOfMappingAt(last).find(" hg"), std::string::npos);
  sbrk(-static_cast<intptr_t>(growth));
}

} // namespace
} // namespace zop
