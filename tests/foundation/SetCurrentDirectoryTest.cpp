#include "foundation/SetCurrentDirectory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace zop {
namespace {

TEST(CSetCurrentDirectory, MakesTheFolderCurrentAndRestoresTheOldOne) {
  test::TempDir dir;
  const auto before = std::filesystem::current_path();
  {
    CSetCurrentDirectory current(dir.utf16());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(CSetCurrentDirectory, RestoresTheFolderWhenAnExceptionLeavesTheScope) {
  test::TempDir dir;
  const auto before = std::filesystem::current_path();
  EXPECT_THROW(
      {
        CSetCurrentDirectory current(dir.utf16());
        throw std::runtime_error("robot run failed");
      },
      std::runtime_error);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(CSetCurrentDirectory, AMissingFolderLeavesTheCurrentOne) {
  test::TempDir dir;
  const auto before = std::filesystem::current_path();
  {
    CSetCurrentDirectory current(dir.utf16("missing"));
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
}

} // namespace
} // namespace zop
