#include "editor/shell/MyBars.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <functional>
#include <memory>

namespace zop {
namespace {

TEST(MyBars, TheMenuBarAndTheToolbarAreWhiteUnderTheBaseStyleToo) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
  } cases[] = {
      {"menu bar",
       [] {
         auto bar = std::make_unique<CMyMFCMenuBar>();
         bar->addMenu(QStringLiteral("&Datei"));
         return std::unique_ptr<QWidget>(std::move(bar));
       }},
      {"toolbar",
       [] {
         auto bar = std::make_unique<CMyMFCToolBar>(QStringLiteral("Standard"));
         bar->addAction(QStringLiteral("Start"));
         return std::unique_ptr<QWidget>(std::move(bar));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bar = c.make();
    bar->resize(300, 30);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    const QImage image = bar->grab().toImage();
    EXPECT_EQ(image.pixel(image.width() - 3, image.height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(image.width() - 3, 1), qRgb(255, 255, 255));
  }
}

} // namespace
} // namespace zop
