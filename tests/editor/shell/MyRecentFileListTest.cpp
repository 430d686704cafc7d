#include "editor/shell/AppProfile.h"
#include "editor/shell/CommandRegistry.h"
#include "editor/shell/MRUFileButton.h"
#include "editor/shell/MyRecentFileList.h"
#include "editor/shell/RecentFileMenu.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zop {
namespace {

std::u16string Number(int n) { return QString::number(n).toStdU16String(); }

// A list over a profile file of its own, counting its announcements.
class RecentList : public testing::Test {
protected:
  RecentList() : profile(temp.utf16("zopEdit.conf")), list(profile) {
    list.SetChangeBroadcast([this] { ++broadcasts; });
    list.ReadList();
  }

  std::u16string Stored(int n) { return profile.GetProfileString(u"Recent File List", u"File" + Number(n), u"<none>"); }

  test::TempDir temp;
  CAppProfile profile;
  CMyRecentFileList list;
  int broadcasts = 0;
};

TEST_F(RecentList, DisplayNamesAndMenuTextsPutThePathBehindTheName) {
  struct Case {
    std::u16string entry;
    std::u16string display;
    std::u16string menu;
  };
  const Case cases[] = {
      {u"/Projects/Demo/demo.zopEdit", u"demo    |/Projects/Demo/demo.zopEdit",
       u"&1 demo    \t/Projects/Demo/demo.zopEdit"},
      {u"C:\\Projects\\Demo\\demo.zopEdit", u"demo    |C:/Projects/Demo/demo.zopEdit",
       u"&1 demo    \tC:/Projects/Demo/demo.zopEdit"},
      {u"/p/R&D/a&b.zopEdit", u"a&b    |/p/R&D/a&b.zopEdit", u"&1 a&&b    \t/p/R&&D/a&&b.zopEdit"},
      // Only the column's bar becomes the tab.
      {u"/p/a|b.zopEdit", u"a|b    |/p/a|b.zopEdit", u"&1 a|b    \t/p/a|b.zopEdit"},
  };
  for (const Case& c : cases) {
    profile.WriteProfileString(u"Recent File List", u"File1", c.entry);
    list.ReadList();
    EXPECT_EQ(list.GetDisplayName(0, u"/"), c.display);
    EXPECT_EQ(list.MenuText(0), c.menu);
  }
  EXPECT_EQ(list.GetDisplayName(0, std::nullopt), std::nullopt); // no current folder
  EXPECT_EQ(list.GetDisplayName(1, u"/"), std::nullopt);         // an empty entry
  EXPECT_THROW(list.GetDisplayName(10, u"/"), std::out_of_range);
  EXPECT_EQ(list.MenuText(1), u"");
}

TEST_F(RecentList, ElevenAddsKeepTheTenNewestFirstInTheProfile) {
  for (int n = 1; n <= 11; ++n)
    list.Add(u"/p/" + Number(n) + u".zopEdit");
  EXPECT_EQ(broadcasts, 11);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(list.Entry(i), u"/p/" + Number(11 - i) + u".zopEdit") << i;
    EXPECT_EQ(Stored(i + 1), list.Entry(i)) << i;
  }
  EXPECT_EQ(list.MenuText(9), u"&10 2    \t/p/2.zopEdit");

  // An entry already there moves to the front and is not doubled.
  list.Add(u"/p/5.zopEdit");
  const std::vector<std::u16string> moved = {u"/p/5.zopEdit", u"/p/11.zopEdit", u"/p/10.zopEdit", u"/p/9.zopEdit",
                                             u"/p/8.zopEdit", u"/p/7.zopEdit",  u"/p/6.zopEdit",  u"/p/4.zopEdit",
                                             u"/p/3.zopEdit", u"/p/2.zopEdit"};
  EXPECT_EQ(list.NamesUpToFirstGap(), moved);

  // Another process's view of the same file.
  CAppProfile other(temp.utf16("zopEdit.conf"));
  CMyRecentFileList seen(other);
  seen.ReadList();
  EXPECT_EQ(seen.NamesUpToFirstGap(), moved);
}

TEST_F(RecentList, PathsThatDifferInCaseAreTwoEntries) {
  list.Add(u"/P/x.zopEdit");
  list.Add(u"/p/x.zopEdit");
  list.Add(u"/p/x.zopEdit");
  EXPECT_EQ(list.NamesUpToFirstGap(), (std::vector<std::u16string>{u"/p/x.zopEdit", u"/P/x.zopEdit"}));
}

TEST_F(RecentList, RemovingMovesTheLaterEntriesUpAndClearsTheLastOne) {
  for (int n = 1; n <= 3; ++n)
    list.Add(u"/p/" + Number(n) + u".zopEdit");
  broadcasts = 0;
  list.Remove(1);
  EXPECT_EQ(list.NamesUpToFirstGap(), (std::vector<std::u16string>{u"/p/3.zopEdit", u"/p/1.zopEdit"}));
  EXPECT_EQ(Stored(2), u"/p/1.zopEdit");
  EXPECT_EQ(Stored(3), u"<none>");
  EXPECT_EQ(broadcasts, 1);
  list.Remove(10);
  EXPECT_EQ(broadcasts, 1);
}

TEST_F(RecentList, TheNamesStopAtTheFirstGapAndGiveTheirCommandsIcons) {
  for (int i : {1, 2, 3, 4, 5, 7})
    profile.WriteProfileString(u"Recent File List", u"File" + Number(i), u"/p/demo" + Number(i) + u".zopEdit");
  list.ReadList();
  const std::vector<std::u16string> names = list.NamesUpToFirstGap();
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[4], u"/p/demo5.zopEdit");
  EXPECT_EQ(list.Entry(6), u"/p/demo7.zopEdit");
  for (int command = 57616; command <= 57630; ++command)
    EXPECT_EQ(RecentFileCommandIcon(names, command).isNull(), command > 57620) << command;
}

TEST_F(RecentList, TheWidestNameCountsUpToTheFirstGapWithoutExtensions) {
  const QFontMetrics metrics(QFont(QStringLiteral("Sans"), 9));
  profile.WriteProfileString(u"Recent File List", u"File2", u"/p/wwwwwwww.zopEdit");
  list.ReadList();
  EXPECT_EQ(list.GetMaxNameWidth(metrics), 0); // the first entry is empty
  profile.WriteProfileString(u"Recent File List", u"File1", u"/p/iiii.zopEdit");
  list.ReadList();
  EXPECT_EQ(list.GetMaxNameWidth(metrics), metrics.horizontalAdvance(QStringLiteral("wwwwwwww")));
}

TEST_F(RecentList, AMenuGetsOneItemPerEntryInThePlaceOfItsRecentCommands) {
  QWidget owner;
  CommandRegistry commands(owner);
  QMenu menu;
  QAction* before = menu.addAction(QStringLiteral("before"));
  menu.addAction(&commands.Action(57616));
  QAction* after = menu.addAction(QStringLiteral("after"));
  const auto texts = [&menu] {
    std::vector<QString> shown;
    for (const QAction* action : menu.actions())
      shown.push_back(action->text());
    return shown;
  };

  FillRecentFileMenu(menu, list, commands, QStringLiteral("Recent File"));
  EXPECT_EQ(texts(), (std::vector<QString>{"before", "Recent File", "after"}));
  EXPECT_FALSE(commands.Action(57616).isEnabled());

  list.Add(u"/p/a.zopEdit");
  list.Add(u"/p/b.zopEdit");
  FillRecentFileMenu(menu, list, commands, QStringLiteral("Recent File"));
  EXPECT_EQ(texts(), (std::vector<QString>{"before", "&1 b    \t/p/b.zopEdit", "&2 a    \t/p/a.zopEdit", "after"}));
  EXPECT_EQ(menu.actions()[2], &commands.Action(57617));
  EXPECT_TRUE(commands.Action(57617).isEnabled());
  EXPECT_FALSE(commands.Action(57617).icon().isNull());

  list.Remove(0);
  FillRecentFileMenu(menu, list, commands, QStringLiteral("Recent File"));
  EXPECT_EQ(texts(), (std::vector<QString>{"before", "&1 a    \t/p/a.zopEdit", "after"}));
  EXPECT_EQ(menu.actions().front(), before);
  EXPECT_EQ(menu.actions().back(), after);
}

// Paints nothing; keeps where each piece of text was drawn.
class TextRecorder final : public QPaintEngine {
public:
  struct Piece {
    qreal x;
    QString text;
  };

  TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyTransform)
      transform_ = state.transform();
  }
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    pieces.push_back({transform_.map(at).x(), item.text()});
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLineF*, int) override {}
  Type type() const override { return QPaintEngine::User; }

  std::vector<Piece> pieces;

private:
  QTransform transform_;
};

class RecordingDevice final : public QPaintDevice {
public:
  QPaintEngine* paintEngine() const override { return &engine; }
  mutable TextRecorder engine;

protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
      return 2000;
    case PdmWidthMM:
    case PdmHeightMM:
      return 529;
    case PdmDepth:
      return 32;
    case PdmNumColors:
      return 0x7fffffff;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
    default:
      return 96; // the dots per inch
    }
  }
};

class OpenMenu final : public QMenu {
public:
  using QMenu::initStyleOption;
};

// The path column starts at the same place in every entry, behind the widest name and
// two arrow widths, whatever the lengths of the paths; the menu is wide enough for it.
TEST_F(RecentList, ThePathsStartInOneColumnBehindTheWidestName) {
  for (const char16_t* path : {u"/projects/a/wwwwwwww.zopEdit", u"/p/x.zopEdit", u"/a/very/long/folder/name/i.zopEdit"})
    list.Add(path);
  QWidget owner;
  CommandRegistry commands(owner);
  CMRUFileButton style(list);
  OpenMenu menu;
  menu.setStyle(&style);
  menu.addAction(&commands.Action(57616));
  FillRecentFileMenu(menu, list, commands, QStringLiteral("Recent File"));
  ASSERT_EQ(menu.actions().size(), 3);

  std::optional<qreal> column;
  for (QAction* action : menu.actions()) {
    QStyleOptionMenuItem item;
    menu.initStyleOption(&item, action);
    item.rect = menu.actionGeometry(action);
    RecordingDevice device;
    {
      QPainter painter(&device);
      style.drawControl(QStyle::CE_MenuItem, &item, &painter, &menu);
    }
    const std::vector<TextRecorder::Piece>& pieces = device.engine.pieces;
    const QString text = action->text();
    const QString path = text.mid(text.indexOf(u'\t') + 1);
    qreal nameLeft = 1e9;
    std::optional<qreal> pathLeft;
    for (const TextRecorder::Piece& piece : pieces) {
      ASSERT_FALSE(piece.text.contains(u'\t')) << piece.text.toStdString();
      if (piece.text == path)
        pathLeft = piece.x;
      else
        nameLeft = std::min(nameLeft, piece.x);
    }
    ASSERT_TRUE(pathLeft.has_value()) << text.toStdString();
    const QFontMetrics metrics(item.font);
    const int arrow = style.pixelMetric(QStyle::PM_MenuButtonIndicator, &item, &menu);
    EXPECT_EQ(*pathLeft - nameLeft, metrics.horizontalAdvance(QStringLiteral("wwwwwwww")) + 2 * arrow) << text.toStdString();
    if (column) {
      EXPECT_EQ(*pathLeft, *column) << text.toStdString();
    }
    column = pathLeft;
    EXPECT_GE(menu.sizeHint().width(), *pathLeft + metrics.horizontalAdvance(path)) << text.toStdString();
  }
}

} // namespace
} // namespace zop
