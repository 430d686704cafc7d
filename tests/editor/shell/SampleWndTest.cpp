#include "editor/shell/SampleWnd.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <cstdint>
#include <string>

namespace zop {
namespace {

struct Settings final : SampleTextSettings {
  std::u16string face = u"Carlito";
  int points = 12;
  std::uint32_t text = 0x00000000;
  std::uint32_t background = 0x00FFFFFF;

  std::u16string FaceName() const override { return face; }
  int PointSize() const override { return points; }
  std::uint32_t TextColor() const override { return text; }
  std::uint32_t BackgroundColor() const override { return background; }
};

constexpr QRgb kUnpainted = 0xFF00FF00;

QImage Render(CSampleWnd& sample) {
  QImage image(sample.size(), QImage::Format_RGB32);
  image.fill(kUnpainted);
  sample.render(&image);
  return image;
}

TEST(CSampleWnd, SampleFontTakesTheFirst31CharactersOfTheFace) {
  Settings settings;
  settings.face = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"; // 40
  EXPECT_EQ(CSampleWnd::SampleFont(settings, 96).family(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"));
  settings.face = u"Carlito";
  EXPECT_EQ(CSampleWnd::SampleFont(settings, 96).family(), QStringLiteral("Carlito"));
}

TEST(CSampleWnd, SampleFontMakesThePointSizeTheCellHeight) {
  struct Case {
    int points;
    int dpi;
    int cell;
  } cases[] = {{12, 96, 16}, {10, 96, 13}, {12, 144, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    SCOPED_TRACE(c.dpi);
    Settings settings;
    settings.points = c.points;
    EXPECT_NEAR(QFontMetrics(CSampleWnd::SampleFont(settings, c.dpi)).height(), c.cell, 1);
  }
}

TEST(CSampleWnd, PaintsNothingWithoutSettings) {
  CSampleWnd sample;
  sample.resize(120, 40);
  const QImage image = Render(sample);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(image.pixel(x, y), kUnpainted) << x << "," << y;
}

TEST(CSampleWnd, PaintsTheTextInTheSettingsColoursReadAsBlueGreenRed) {
  Settings settings;
  settings.background = 0x00332211; // red 0x11, green 0x22, blue 0x33
  settings.text = 0x0000FFFF;       // yellow
  settings.points = 20;
  CSampleWnd sample;
  sample.resize(200, 60);
  sample.SetSettings(&settings);
  const QImage image = Render(sample);
  EXPECT_EQ(image.pixel(0, 0), qRgb(0x11, 0x22, 0x33));
  EXPECT_EQ(image.pixel(199, 59), qRgb(0x11, 0x22, 0x33));
  int textPixels = 0;
  int left = image.width();
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0xFF, 0xFF, 0x00)) {
        ++textPixels;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(textPixels, 20);
  // Centred across, within a few pixels.
  EXPECT_NEAR(left, image.width() - 1 - right, 6);

  sample.SetSettings(nullptr);
  EXPECT_EQ(Render(sample).pixel(0, 0), kUnpainted);
}

} // namespace
} // namespace zop
