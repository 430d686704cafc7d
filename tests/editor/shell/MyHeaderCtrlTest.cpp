#include "editor/shell/MyHeaderCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStandardItemModel>

namespace zop {
namespace {

TEST(CMyHeaderCtrl, SetColumnTitlesGivesTheTitlesOfModes1And0AndLeavesOthersAlone) {
  const struct {
    int mode;
    QString argument;
    QString value;
    bool widthsCleared;
  } cases[] = {
      {1, QStringLiteral("  Argument  "), QStringLiteral(" Value  "), true},
      {0, QStringLiteral("No Argument "), QStringLiteral("No Value"), true},
      {2, QStringLiteral("A"), QStringLiteral("B"), false},
      {-1, QStringLiteral("A"), QStringLiteral("B"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
    CMyHeaderCtrl header;
    header.setModel(&model);
    header.resizeSection(0, 80);
    header.resizeSection(1, 60);
    header.SetColumnTitles(c.mode);
    EXPECT_EQ(header.ColumnTitle(0), c.argument);
    EXPECT_EQ(header.ColumnTitle(1), c.value);
    // The owner sets the widths after the titles.
    EXPECT_EQ(header.sectionSize(0), c.widthsCleared ? 0 : 80);
    EXPECT_EQ(header.sectionSize(1), c.widthsCleared ? 0 : 60);
  }
}

TEST(CMyHeaderCtrl, AHeaderWithoutTwoColumnsKeepsItsTitles) {
  CMyHeaderCtrl bare;
  bare.SetColumnTitles(1);
  EXPECT_EQ(bare.ColumnTitle(0), QString());

  QStandardItemModel model(0, 1);
  model.setHorizontalHeaderLabels({QStringLiteral("A")});
  CMyHeaderCtrl header;
  header.setModel(&model);
  header.SetColumnTitles(1);
  EXPECT_EQ(header.ColumnTitle(0), QStringLiteral("A"));
}

TEST(CMyHeaderCtrl, TheArgumentTitleIsWiderThanItsWordAlone) {
  const int word = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Argument"));
  EXPECT_GT(CMyHeaderCtrl::GetArgumentColumnTitleWidth(), word);
}

} // namespace
} // namespace zop
