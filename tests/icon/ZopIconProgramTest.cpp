// zopIcon as a program: the bytes of the file it writes, and that it says nothing and
// ends with 0 whatever happens.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zop::test {
namespace {

std::string Hex(const std::string& bytes, std::size_t at, std::size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = at; i < at + count && i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!text.empty())
      text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

// Without a display, a platform or a runtime folder: zopIcon picks the offscreen platform
// itself and still says nothing.
ProgramResult RunZopIconProgram(const std::string& arguments) {
  return RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR " + kEndHungRun +
                  Quote(ZOPICON_PATH) + " " + arguments + " 2>&1");
}

std::string Zeros(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i)
    text += i ? " 00" : "00";
  return text;
}

TEST(ZopIconProgram, RedUpperIconHasTheSpecifiedBytes) {
  TempDir dir;
  const ProgramResult run = RunZopIconProgram(Quote(dir / "Upper.ico") + " 255 0 0");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  const std::string bytes = ReadBytes(dir / "Upper.ico");
  ASSERT_EQ(bytes.size(), 21238u);

  const struct {
    std::size_t offset;
    std::string hex;
  } fields[] = {
      {0, "00 00 01 00 02 00"},
      {6, "20 20 00 00 01 00 20 00 A8 10 00 00 26 00 00 00"},
      {22, "40 40 00 00 01 00 20 00 28 42 00 00 CE 10 00 00"},
      {38, "28 00 00 00 20 00 00 00 40 00 00 00 01 00 20 00 00 00 00 00 80 10 00 00 " + Zeros(16)},
      {4302, "28 00 00 00 40 00 00 00 80 00 00 00 01 00 20 00 00 00 00 00 00 42 00 00 " + Zeros(16)},
      {4174, Zeros(128)},
      {20726, Zeros(512)},
  };
  for (const auto& field : fields) {
    const std::size_t count = (field.hex.size() + 1) / 3;
    EXPECT_EQ(Hex(bytes, field.offset, count), field.hex) << "offset " << field.offset;
  }
  for (std::size_t corner : {78, 202, 4046, 4170, 4342, 4594, 20470, 20722})
    EXPECT_EQ(Hex(bytes, corner, 4), "00 00 FF FF") << "offset " << corner;

  // The text "Up" darkens some pixel of each image's middle third.
  for (const auto& [pixels, size] : {std::pair<std::size_t, int>{78, 32}, {4342, 64}}) {
    bool dark = false;
    for (int y = size / 3; y < 2 * size / 3; ++y)
      for (int x = size / 3; x < 2 * size / 3; ++x)
        dark |= static_cast<unsigned char>(bytes[pixels + (y * size + x) * 4 + 2]) < 128;
    EXPECT_TRUE(dark) << size << " pixels";
  }
}

TEST(ZopIconProgram, ReplacesAnExistingFile) {
  TempDir dir;
  WriteBytes(dir / "x.ico", std::string(30000, 'z'));
  EXPECT_EQ(RunZopIconProgram(Quote(dir / "x.ico") + " 1 2 3").exitCode, 0);
  const std::string bytes = ReadBytes(dir / "x.ico");
  ASSERT_EQ(bytes.size(), 21238u);
  EXPECT_EQ(Hex(bytes, 78, 4), "03 02 01 FF");
}

TEST(ZopIconProgram, WritesNothingAndEndsWithZeroWhenItCannot) {
  TempDir dir;
  for (const std::string& arguments : {Quote(dir / "missing/x.ico") + " 1 2 3", std::string()}) {
    const ProgramResult run = RunZopIconProgram(arguments);
    EXPECT_EQ(run.exitCode, 0) << arguments;
    EXPECT_EQ(run.output, "") << arguments;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_TRUE(FolderNames(dir.path()).empty());
}

} // namespace
} // namespace zop::test
