// zopIcon's arguments and pictures, in process: colours, the text, and what Qt's icon
// reader makes of the file.
#include "icon/ZopIcon.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zop::test {
namespace {

int RunIcon(const TempDir& dir, const std::string& name, std::vector<std::u16string> colourAndText) {
  std::vector<std::u16string> arguments{u"zopIcon", dir.utf16(name)};
  arguments.insert(arguments.end(), colourAndText.begin(), colourAndText.end());
  return RunZopIcon(arguments);
}

// The pixel bytes of both images, without the file's headers and masks.
std::string PixelBytes(const std::string& file) {
  if (file.size() != 21238u)
    return {};
  return file.substr(78, 32 * 32 * 4) + file.substr(4342, 64 * 64 * 4);
}

TEST(ZopIcon, ColourValuesAreReadLikeScanfAndKeepTheirLowByte) {
  const struct {
    std::u16string text;
    int value;
  } cases[] = {{u"255", 255}, {u"12abc", 12}, {u"x", 0}, {u"", 0},
               {u"256", 0},   {u"-1", 255},   {u" 7", 7}, {u"+300", 44}};
  for (const auto& c : cases)
    EXPECT_EQ(ReadColourValue(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}

TEST(ZopIcon, TextIsTwoUnitsOfTheTextOrOfThePathsBaseName) {
  const struct {
    std::u16string text, path, expected;
  } cases[] = {
      {u"Xyz", u"/t/Upper.ico", u"Xy"},
      {u"Q", u"/t/Upper.ico", u"Q"},
      {u"", u"/t/Upper.ico", u"Up"},
      {u"", u"a.ico", u"a"},
      {u"", u"/t/dir.d/Sort.lines.ico", u"So"},
      {u"", u"/t/.ico", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IconText(c.text, c.path), c.expected) << std::string(c.path.begin(), c.path.end());
  EXPECT_EQ(IconTextPixelSize(32), 17);
  EXPECT_EQ(IconTextPixelSize(64), 37);
}

TEST(ZopIcon, SameShownTextGivesTheSameBytes) {
  TempDir dir;
  RunIcon(dir, "Upper.ico", {u"255", u"0", u"0"});
  RunIcon(dir, "Up.ico", {u"255", u"0", u"0", u"Up"});
  RunIcon(dir, "Other.ico", {u"255", u"0", u"0", u"Ot"});
  RunIcon(dir, "Xyz.ico", {u"0", u"200", u"0", u"Xyz"});
  RunIcon(dir, "Xy.ico", {u"0", u"200", u"0", u"Xy"});
  const std::string up = PixelBytes(ReadBytes(dir / "Upper.ico"));
  ASSERT_FALSE(up.empty());
  EXPECT_EQ(up, PixelBytes(ReadBytes(dir / "Up.ico")));
  EXPECT_NE(up, PixelBytes(ReadBytes(dir / "Other.ico")));
  EXPECT_EQ(PixelBytes(ReadBytes(dir / "Xyz.ico")), PixelBytes(ReadBytes(dir / "Xy.ico")));
}

TEST(ZopIcon, OutOfRangeAndMissingColoursGiveTheirLowBytes) {
  TempDir dir;
  EXPECT_EQ(RunIcon(dir, "black.ico", {u"256", u"0", u"0"}), 0);
  EXPECT_EQ(RunIcon(dir, "mixed.ico", {u"-1", u"12abc", u"zz"}), 0);
  EXPECT_EQ(RunIcon(dir, "a.ico", {}), 0);
  for (const char* name : {"black.ico", "a.ico"}) {
    const std::string pixels = PixelBytes(ReadBytes(dir / name));
    ASSERT_FALSE(pixels.empty()) << name;
    for (std::size_t at = 0; at < pixels.size(); at += 4)
      ASSERT_EQ(pixels.substr(at, 4), std::string("\0\0\0\xFF", 4)) << name << " at " << at;
  }
  const std::string mixed = PixelBytes(ReadBytes(dir / "mixed.ico"));
  ASSERT_FALSE(mixed.empty());
  EXPECT_EQ(mixed.substr(0, 4), std::string("\x00\x0C\xFF\xFF", 4));
}

TEST(ZopIcon, QtReadsBothImagesOpaque) {
  TempDir dir;
  RunIcon(dir, "Upper.ico", {u"255", u"0", u"0"});
  QImageReader reader(QString::fromStdString(dir / "Upper.ico"));
  ASSERT_EQ(reader.imageCount(), 2);
  std::vector<int> sizes;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    sizes.push_back(image.width() * 1000 + image.height());
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255)) << "image " << i;
  }
  EXPECT_EQ(sizes, (std::vector<int>{32032, 64064}));
}

} // namespace
} // namespace zop::test
