#include "editor/shell/VM2008.h"

#include "editor/shell/FolderButtons.h"

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>
#include <string>

namespace zop {
namespace {

// The style on the widget and everything in it, as the application's style would be.
void UseStyle(QWidget& root, QStyle& style) {
  root.setStyle(&style);
  for (QWidget* child : root.findChildren<QWidget*>())
    child->setStyle(&style);
}

QImage Shown(QWidget& widget, QStyle* style) {
  if (style)
    UseStyle(widget, *style);
  widget.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  return widget.grab().toImage();
}

// "#rrggbb", which a failure shows readably.
std::string At(const QImage& image, QPoint point) {
  return image.pixelColor(point).name().toStdString();
}

std::string Name(const QColor& colour) {
  return colour.name().toStdString();
}

struct Probe {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
  QPoint (*where)(const QWidget&);
  QColor colour;
};

std::unique_ptr<QWidget> Pane(bool black) {
  auto pane = std::make_unique<QDockWidget>(QStringLiteral("Pane"));
  pane->setWidget(new QWidget);
  pane->resize(200, 200);
  if (black)
    CVM2008::MarkBlackPane(pane.get());
  return pane;
}

QPoint PaneClient(const QWidget& pane) {
  return static_cast<const QDockWidget&>(pane).widget()->geometry().center();
}

QPoint RightEnd(const QWidget& bar) {
  return {bar.width() - 3, bar.height() / 2};
}

TEST(CVM2008, PaintsPanesBarsAndTheGenerationPaneInTheirColours) {
  const Probe probes[] = {
      {"pane client", [] { return Pane(false); }, PaneClient, QColor(255, 255, 255)},
      {"generation pane", [] { return Pane(true); }, PaneClient, QColor(0, 0, 0)},
      {"menu bar",
       [] {
         auto bar = std::make_unique<QMenuBar>();
         bar->addMenu(QStringLiteral("&Datei"));
         bar->resize(300, 24);
         return std::unique_ptr<QWidget>(std::move(bar));
       },
       RightEnd, QColor(255, 255, 255)},
      {"toolbar",
       [] {
         auto bar = std::make_unique<QToolBar>();
         bar->addAction(QStringLiteral("Start"));
         bar->resize(300, 30);
         return std::unique_ptr<QWidget>(std::move(bar));
       },
       RightEnd, QColor(255, 255, 255)},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.name);
    CVM2008 style;
    const auto styled = probe.make();
    const QImage image = Shown(*styled, &style);
    EXPECT_EQ(At(image, probe.where(*styled)), Name(probe.colour));
    // The base look has other colours there, so the probe sees the style's work. Named
    // explicitly: a started application may have made its own look the default.
    const auto plain = probe.make();
    if (!CVM2008::IsBlackPane(plain.get())) {
      const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
      const QImage base = Shown(*plain, fusion.get());
      EXPECT_NE(At(base, probe.where(*plain)), Name(probe.colour));
    }
  }
}

TEST(CVM2008, DrawsTheSeparatorsBetweenDockedPanesAndEditorGroupsLightBlueOnColourDisplaysOnly) {
  const struct {
    int depth;
    bool own;
  } cases[] = {{32, true}, {16, true}, {8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    CVM2008 style(c.depth);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    auto* left = new QDockWidget(QStringLiteral("Workspace"));
    auto* right = new QDockWidget(QStringLiteral("Solution"));
    left->setWidget(new QWidget);
    right->setWidget(new QWidget);
    window.addDockWidget(Qt::LeftDockWidgetArea, left);
    window.splitDockWidget(left, right, Qt::Horizontal);
    window.resize(600, 400);
    const QImage image = Shown(window, &style);
    ASSERT_LT(left->geometry().right() + 1, right->geometry().left());
    const QPoint separator((left->geometry().right() + right->geometry().left()) / 2, left->geometry().center().y());
    EXPECT_EQ(At(image, separator) == Name(CVM2008::DividerColour()), c.own) << At(image, separator);

    // The divider between the editor groups.
    QSplitter groups;
    groups.addWidget(new QWidget);
    groups.addWidget(new QWidget);
    groups.resize(300, 200);
    const QImage split = Shown(groups, &style);
    const QPoint handle = groups.handle(1)->geometry().center();
    EXPECT_EQ(At(split, handle) == Name(CVM2008::DividerColour()), c.own) << At(split, handle);
  }
}

TEST(CVM2008, LeavesTheChooseFileButtonWithoutFaceAndTheFolderButtonInState1OnlyItsParentsBackground) {
  const QColor parentColour(0, 160, 0);
  const struct {
    const char* name;
    std::function<QToolButton*(QWidget*)> make;
    bool parentShows;
  } cases[] = {
      {"choose file", [](QWidget* parent) { return new CButtonChooseFile(parent); }, true},
      {"folder 0", [](QWidget* parent) { auto* b = new CButtonFolder(parent); b->SetState(0); return b; }, false},
      {"folder 1", [](QWidget* parent) { auto* b = new CButtonFolder(parent); b->SetState(1); return b; }, true},
      {"folder 2", [](QWidget* parent) { auto* b = new CButtonFolder(parent); b->SetState(2); return b; }, false},
      {"other button", [](QWidget* parent) { return new QToolButton(parent); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CVM2008 style;
    QWidget header;
    QPalette palette = header.palette();
    palette.setColor(QPalette::Window, parentColour);
    header.setPalette(palette);
    header.setAutoFillBackground(true);
    header.resize(60, 40);
    QToolButton* button = c.make(&header);
    button->setGeometry(10, 8, 40, 24);
    const QImage image = Shown(header, &style);
    EXPECT_EQ(At(image, button->geometry().center()) == Name(parentColour), c.parentShows)
        << At(image, button->geometry().center());
  }
}

TEST(CButtonFolder, State1ChecksTheButtonAndAnUnknownStateCountsAs0) {
  CButtonFolder button;
  const struct {
    int set;
    int state;
    bool checked;
  } cases[] = {{1, 1, true}, {2, 2, false}, {1, 1, true}, {0, 0, false}, {7, 0, false}, {-1, 0, false}};
  for (const auto& c : cases) {
    button.SetState(c.set);
    EXPECT_EQ(button.State(), c.state) << c.set;
    EXPECT_EQ(button.isChecked(), c.checked) << c.set;
  }
}

} // namespace
} // namespace zop
