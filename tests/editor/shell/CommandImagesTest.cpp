#include "editor/shell/CommandImages.h"
#include "editor/shell/CommandTable.h"
#include "editor/shell/MenuImages.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <set>

using namespace zop;

namespace {

QImage Pixels(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

bool HasInk(const QIcon& icon) {
  const QImage image = Pixels(icon);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0)
        return true;
  return false;
}

// The commands that show an image: the toolbar's, those whose images the command images
// supply, the new and existing files of each kind, and the tree's folder and program commands.
std::vector<int> ImageCommands() {
  std::vector<int> commands;
  for (int slot : MainToolBarSlots())
    if (slot != kToolBarSeparator)
      commands.push_back(slot);
  for (int command : {32786, 57650, 57651, 32816, 32870, 32871, 32872, 32869, 32788, 32951, 32893, 32894, 32857,
                      32900, 32935, 32902, 32966, 32965, 33039, 32981, 33042, 32982, 32983, 32887, 33005, 33044,
                      33048, 33049, 32969, 32967, 33028, 33030, 33029, 33031, 33027, 107,   33021, 33050, 33051,
                      33010, 33007, 33008, 33009, 33011, 33032, 35801, 35802, 35706, 35707, 35708, 32889, 32994,
                      33090, 33020})
    commands.push_back(command);
  for (int kind = 0; kind < 8; ++kind) {
    commands.push_back(33301 + kind);
    commands.push_back(33320 + kind);
  }
  return commands;
}

} // namespace

TEST(CommandImages, EveryCommandThatShowsAnImageHasOneOfSixteenPixelsWithInk) {
  for (int command : ImageCommands()) {
    const QIcon icon = CommandImage(command);
    ASSERT_FALSE(icon.isNull()) << command;
    EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16)) << command;
    EXPECT_TRUE(HasInk(icon)) << command;
  }
  const std::vector<int> expected = ImageCommands();
  const std::set<int> listed(CommandsWithImages().begin(), CommandsWithImages().end());
  EXPECT_EQ(listed, std::set<int>(expected.begin(), expected.end()));
  for (int command : {0, 57602, 32422, 57616})
    EXPECT_TRUE(CommandImage(command).isNull()) << command;
}

TEST(CommandImages, TheIconsOfTheKindsPanesAndProgramExist) {
  for (int resource : {119, 120, 121, 122, 123, 124, 128, 136, 140, 141, 147, 381, 382})
    EXPECT_TRUE(HasInk(ResourceIcon(resource))) << resource;
  EXPECT_TRUE(ResourceIcon(999).isNull());
}

TEST(CommandImages, CommandsOfDifferentMeaningLookDifferent) {
  const std::pair<int, int> pairs[] = {
      {32984, 32975}, // Start, Stop: the blink alternates them
      {57643, 57644}, // undo, redo
      {33301, 33302}, // new MAIN, new TYPE
      {33301, 33320}, // new and existing MAIN
      {57603, 32892}, // save, save all
      {32969, 32967}, // move right, move left
  };
  for (const auto& [a, b] : pairs)
    EXPECT_NE(Pixels(CommandImage(a)), Pixels(CommandImage(b))) << a << " " << b;
  EXPECT_NE(Pixels(ResourceIcon(122)), Pixels(ResourceIcon(119)));
}

TEST(MenuImages, APopupTakesTheImagesOfItsRulesWhenApplied) {
  QMenu popup;
  popup.addAction(QStringLiteral("close"))->setObjectName(QStringLiteral("32889"));
  QMenu* recent = popup.addMenu(QStringLiteral("recent"));
  recent->addAction(QStringLiteral("one"))->setData(57616);
  popup.addSeparator();
  QMenu* newFiles = popup.addMenu(QStringLiteral("new"));
  newFiles->addAction(QStringLiteral("main"))->setData(33301);
  QAction* plain = popup.addAction(QStringLiteral("none"));
  plain->setObjectName(QStringLiteral("57602"));

  ApplyPopupImages(popup);
  const QList<QAction*> items = popup.actions();
  EXPECT_EQ(Pixels(items[0]->icon()), Pixels(CommandImage(32889)));
  EXPECT_EQ(Pixels(items[1]->icon()), Pixels(ResourceIcon(IconResource::Program)));
  // After the recent files the items keep what they had.
  EXPECT_TRUE(items[3]->icon().isNull());
  EXPECT_TRUE(items[4]->icon().isNull());

  QMenu files;
  files.addAction(QStringLiteral("new"))->setMenu(newFiles);
  files.addAction(QStringLiteral("plain"))->setObjectName(QStringLiteral("33320"));
  ApplyPopupImages(files);
  EXPECT_EQ(Pixels(files.actions()[0]->icon()), Pixels(CommandImage(33050)));
  EXPECT_EQ(Pixels(files.actions()[1]->icon()), Pixels(CommandImage(33320))); // its own image
}
