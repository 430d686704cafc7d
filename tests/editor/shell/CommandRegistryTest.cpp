#include "editor/shell/CommandRegistry.h"
#include "editor/shell/CommandRouter.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <vector>

namespace zop {
namespace {

QString Q(const char16_t* text) { return QString::fromUtf16(text); }

// The window, its bars and a registry built with the built-in texts.
struct Bars {
  Bars() : registry(window) { registry.Build(CLanguageTexts::BuiltIn(), *window.menuBar(), toolBar); }
  QMainWindow window;
  QToolBar toolBar;
  CommandRegistry registry;
};

std::vector<int> Commands(const QList<QAction*>& actions) {
  std::vector<int> ids;
  for (QAction* action : actions)
    ids.push_back(action->isSeparator() ? 0 : action->menu() ? -1 : action->objectName().toInt());
  return ids;
}

TEST(CommandRegistry, BuildsTheMenuBarToolBarAndAcceleratorsFromTheTable) {
  Bars bars;
  QStringList titles;
  for (QAction* action : bars.window.menuBar()->actions())
    titles << action->text();
  EXPECT_EQ(titles, QStringList({"&Projekt", "&Datei", "&Bearbeiten", "&Ansicht", "Software-&Roboter",
                                 "Ein&stellungen", "&Hilfe"}));
  // Positions count separators, as the popup keys do.
  ASSERT_NE(bars.registry.Popup({0, 5}), nullptr);
  EXPECT_EQ(bars.registry.Popup({0, 5})->title(), Q(u"Zuletzt geöffnete &Projekte"));
  ASSERT_NE(bars.registry.Popup({3, 1}), nullptr);
  EXPECT_EQ(bars.registry.Popup({3, 1})->title(), Q(u"&Fenster"));
  EXPECT_EQ(Commands(bars.registry.Popup({3, 1})->actions()),
            (std::vector<int>{32401, 32402, 32403, 0, 32404, 0, 32406, 32405, 0, 32407, 32408, 32411, 0, 59392, 59393}));
  EXPECT_EQ(Commands(bars.registry.Popup({0})->actions()), (std::vector<int>{32887, 32886, 0, 32888, 32889, -1, 0, 57665}));
  EXPECT_EQ(bars.registry.Action(57603).text(), Q(u"&Speichern\tCtrl+S"));

  EXPECT_EQ(Commands(bars.toolBar.actions()),
            (std::vector<int>{32886, 32888, 32890, 0, 57603, 32892, 0, 57607, 0, 32984, 32975, 0, 57643, 57644, 0,
                              57635, 57634, 57637, 0, 57636, 57641, 33019, 0, 32896, 0, 57664}));
  // The part after the line break of the string, else the menu text without its marks.
  EXPECT_EQ(bars.registry.Action(32890).toolTip(), Q(u"Projekt öffnen"));
  EXPECT_EQ(bars.registry.Action(57603).toolTip(), Q(u"Speichern"));

  EXPECT_EQ(bars.registry.Action(57634).shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
  EXPECT_EQ(bars.registry.Action(32951).shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(bars.registry.Action(33039).shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(bars.registry.Action(33039).shortcutContext(), Qt::WindowShortcut);
  EXPECT_TRUE(bars.window.actions().contains(&bars.registry.Action(33039)));
}

TEST(CommandRegistry, RebuildingTakesTheNewTextsAndKeepsTheActions) {
  Bars bars;
  QAction* save = &bars.registry.Action(57603);
  int saves = 0;
  bars.registry.SetHandler(57603, [&] { ++saves; });
  const CLanguageTexts english = CLanguageTexts::Parse(std::u16string_view(
      u"P116.1\t&File\nM116.57603\t&Save\\tCtrl+S\nS32890\tRecent projects\\nOpen project\n"));
  bars.registry.Build(english, *bars.window.menuBar(), bars.toolBar);
  EXPECT_EQ(bars.window.menuBar()->actions().size(), 7);
  EXPECT_EQ(bars.registry.Popup({1})->title(), Q(u"&File"));
  EXPECT_EQ(&bars.registry.Action(57603), save);
  EXPECT_EQ(save->text(), Q(u"&Save\tCtrl+S"));
  EXPECT_EQ(bars.registry.Action(32890).toolTip(), Q(u"Open project"));
  save->trigger();
  EXPECT_TRUE(bars.registry.Execute(57603));
  EXPECT_EQ(saves, 1);
}

TEST(CommandRegistry, ACommandWithoutHandlerOrUpdateIsDisabled) {
  Bars bars;
  bars.registry.SetHandler(57664, [] {});
  bars.registry.SetUpdateHandler(32974, [](QAction& action) { action.setChecked(true); });
  for (int command : {32401, 57664})
    bars.registry.Update(command);
  EXPECT_FALSE(bars.registry.Action(32401).isEnabled());
  EXPECT_TRUE(bars.registry.Action(57664).isEnabled());
  EXPECT_FALSE(bars.registry.Execute(32401));
  // Opening a menu runs the updates of its commands.
  QMenu* help = bars.registry.Popup({6});
  bars.registry.Action(57664).setEnabled(false);
  emit help->aboutToShow();
  EXPECT_TRUE(bars.registry.Action(57664).isEnabled());
}

// A field that answers commands and counts them.
class TargetEdit final : public QLineEdit, public CommandTarget {
public:
  explicit TargetEdit(QWidget* parent, bool handles) : QLineEdit(parent), handles_(handles) {}
  bool OnCmdMsg(int command) override {
    received.push_back(command);
    return handles_;
  }
  std::vector<int> received;

private:
  bool handles_;
};

struct RoutedWindow {
  RoutedWindow() : registry(window) {
    pane.setWidget(new QWidget(&pane));
    window.addDockWidget(Qt::LeftDockWidgetArea, &pane);
    window.setCentralWidget(new QWidget(&window));
    registry.SetHandler(57634, [this] { ++frameCopies; });
    window.show();
  }
  QMainWindow window;
  QDockWidget pane;
  CommandRegistry registry;
  QWidget* focus = nullptr;
  int frameCopies = 0;
};

TEST(CommandRouter, FocusCommandsGoToTheFocusWidgetAndCountAsHandled) {
  RoutedWindow routed;
  TargetEdit edit(routed.window.centralWidget(), false);
  CommandRouter router(routed.registry, {&routed.pane}, [&] { return routed.focus; });
  for (int command : {32988, 32989, 32990, 57607, 57608, 57609}) {
    routed.focus = &edit;
    EXPECT_TRUE(router.OnCommand(command)) << command;
    routed.focus = nullptr;
    EXPECT_TRUE(router.OnCommand(command)) << command;
  }
  EXPECT_EQ(edit.received, (std::vector<int>{32988, 32989, 32990, 57607, 57608, 57609}));
  EXPECT_FALSE(router.OnCommand(32401));
}

TEST(CommandRouter, AFocusedControlOfAVisiblePaneIsAskedFirst) {
  RoutedWindow routed;
  TargetEdit inPane(routed.pane.widget(), true);
  TargetEdit declining(routed.pane.widget(), false);
  TargetEdit outside(routed.window.centralWidget(), true);
  CommandRouter router(routed.registry, {&routed.pane}, [&] { return routed.focus; });

  routed.focus = &inPane;
  EXPECT_TRUE(router.OnCommand(57634));
  EXPECT_EQ(routed.frameCopies, 0);
  routed.focus = &declining;
  EXPECT_TRUE(router.OnCommand(57634));
  EXPECT_EQ(routed.frameCopies, 1);
  routed.focus = &outside; // not in a pane: the frame's handler
  EXPECT_TRUE(router.OnCommand(57634));
  EXPECT_EQ(routed.frameCopies, 2);
  routed.pane.hide();
  routed.focus = &inPane;
  EXPECT_TRUE(router.OnCommand(57634));
  EXPECT_EQ(routed.frameCopies, 3);
  EXPECT_EQ(inPane.received, std::vector<int>{57634});
  EXPECT_TRUE(outside.received.empty());
}

} // namespace
} // namespace zop
