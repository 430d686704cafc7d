#include "editor/shell/ProjectVersion.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(CheckProjectVersion, AcceptsThreePartsNoneAboveThreeZeroZero) {
  for (const std::u16string version : {u"0.0.0", u"1.0.0", u"2.0.0", u"3.0.0", u"03.00.000", u"1..0.0"})
    EXPECT_TRUE(CheckProjectVersion(version)) << version;
}

TEST(CheckProjectVersion, RefusesAPartAboveOrAnotherShape) {
  for (const std::u16string version :
       {u"2.1.0", u"2.5.0", u"2.10.0", u"3.0.1", u"4.0.0", u"3.0", u"3.0.0.0", u"3.a.0", u""})
    EXPECT_FALSE(CheckProjectVersion(version)) << version;
}

TEST(GetProductRegistryKey, NamesTheProductAndYear) {
  EXPECT_EQ(GetProductRegistryKey(), "Software\\Vendrel\\ZOP-2019");
}

} // namespace
} // namespace zop
