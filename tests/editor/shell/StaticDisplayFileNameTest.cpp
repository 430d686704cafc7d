#include "editor/shell/StaticDisplayFileName.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace zop {
namespace {

struct Document final : DisplayedDocument {
  Document(std::u16string title, std::u16string path, bool folder)
      : title_(std::move(title)), path_(std::move(path)), folder_(folder) {}
  std::u16string Title() const override { return title_; }
  std::u16string Path() const override { return path_; }
  bool IsFolder() const override { return folder_; }

  std::u16string title_;
  std::u16string path_;
  bool folder_;
};

struct Tree final : ItemMarkClearer {
  void ClearItemMarks() override { ++clears; }
  int clears = 0;
};

TEST(CStaticDisplayFileName, ShowsATitleAndForAFolderNothingButClearedMarks) {
  struct Case {
    Document document;
    QString text;
    int clears;
  } cases[] = {
      {{u"main.zop", u"/p/src/main.zop", false}, QStringLiteral("main.zop"), 0},
      {{u"A & B.zpt", u"/p/A & B.zpt", false}, QStringLiteral("A & B.zpt"), 0},
      {{u"src", u"/p/src/", true}, QString(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document.title_);
    Tree tree;
    CStaticDisplayFileName line(&tree);
    line.SetDocument(&c.document);
    EXPECT_EQ(line.Text(), c.text);
    EXPECT_EQ(line.Document(), &c.document);
    EXPECT_EQ(tree.clears, c.clears);
  }
}

TEST(CStaticDisplayFileName, AFolderWithoutATreeOrNoDocumentShowsNothing) {
  const Document file(u"main.zop", u"/p/main.zop", false);
  const Document folder(u"src", u"/p/src/", true);
  CStaticDisplayFileName line;
  line.SetDocument(&file);
  line.SetDocument(&folder);
  EXPECT_TRUE(line.Text().isEmpty());
  line.SetDocument(&file);
  line.SetDocument(nullptr);
  EXPECT_TRUE(line.Text().isEmpty());
  EXPECT_EQ(line.Document(), nullptr);
}

TEST(CStaticDisplayFileName, DrawsDarkTextOnWhiteInsideATwoPixelMargin) {
  QWidget header;
  CStaticDisplayFileName line(nullptr, &header);
  line.resize(200, 24);
  QFont font(QStringLiteral("Carlito"));
  font.setPixelSize(14);
  font.setBold(true);
  line.SetDisplayFont(font);
  const Document file(u"main.zop", u"/p/main.zop", false);
  line.SetDocument(&file);

  QImage image(line.size(), QImage::Format_RGB32);
  image.fill(0xFF00FF00);
  line.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  EXPECT_EQ(image.pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(1, 12), 0xFF00FF00u);
  EXPECT_EQ(image.pixel(2, 2), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(image.pixel(197, 21), qRgb(0xFF, 0xFF, 0xFF));
  int darkest = 255;
  int firstDarkColumn = image.width();
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 198; ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
        firstDarkColumn = std::min(firstDarkColumn, x);
      }
  EXPECT_EQ(darkest, 32); // RGB(32, 32, 32) where a stroke covers a pixel fully
  EXPECT_GE(firstDarkColumn, 4);
  EXPECT_LT(firstDarkColumn, 10);
}

} // namespace
} // namespace zop
