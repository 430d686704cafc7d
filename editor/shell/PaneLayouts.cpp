#include "editor/shell/PaneLayouts.h"

#include "editor/shell/AppProfile.h"
#include "editor/shell/CommandImages.h"

#include <QMainWindow>

namespace zop {
namespace {

const std::u16string kSectionState = u"SectionState";
const std::u16string kEntryLastLayout = u"EntryLastLayout";
const std::u16string kEntryStartPage = u"EntryStartPage";

constexpr std::array<PaneEntry, kPaneCount> kPanes = {{
    {PaneId::Workspace, u"Workspace", 0, Qt::LeftDockWidgetArea, 1, 5, 3, 4, 381},
    {PaneId::Solution, u"Solution", 0, Qt::LeftDockWidgetArea, 1, 5, 3, 4, 382},
    {PaneId::Configuration, u"Configuration", 0, Qt::BottomDockWidgetArea, 1, 2, 1, 4, 140},
    {PaneId::StartPage, u"", 33096, Qt::BottomDockWidgetArea, 1, 2, 1, 4, 0},
    {PaneId::Docu, u"DOCU", 0, Qt::BottomDockWidgetArea, 200, 0, 200, 0, 141},
    {PaneId::Help, u"Help", 0, Qt::BottomDockWidgetArea, 200, 0, 200, 0, 147},
    {PaneId::Generation, u"Generation", 0, Qt::BottomDockWidgetArea, 1, 2, 1, 4, 122},
}};

// The start page shows the image of its command "show the start page".
constexpr int kStartPageImageCommand = 32896;

int Part(int whole, int numerator, int denominator) {
  return denominator == 0 ? numerator : whole * numerator / denominator;
}

} // namespace

const std::array<PaneEntry, kPaneCount>& PaneTable() { return kPanes; }

int PaneIndex(PaneId id) {
  for (int i = 0; i < kPaneCount; ++i)
    if (kPanes[static_cast<std::size_t>(i)].id == id)
      return i;
  return 0;
}

std::u16string PaneCaption(const PaneEntry& entry, const CLanguageTexts& texts) {
  return entry.captionString ? texts.String(entry.captionString) : std::u16string(entry.caption);
}

void SetUpPane(QDockWidget& pane, const PaneEntry& entry, const CLanguageTexts& texts, const ScreenRect& desktop) {
  pane.setObjectName(QString::number(static_cast<int>(entry.id)));
  pane.setWindowTitle(QString::fromStdU16String(PaneCaption(entry, texts)));
  pane.setAllowedAreas(entry.area);
  pane.setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                   QDockWidget::DockWidgetFloatable);
  pane.resize(Part(desktop.width, entry.widthNumerator, entry.widthDenominator),
              Part(desktop.height, entry.heightNumerator, entry.heightDenominator));
  pane.setWindowIcon(entry.icon ? ResourceIcon(entry.icon) : CommandImage(kStartPageImageCommand));
}

QDockWidget* MakePlainPane(const PaneEntry& entry, QMainWindow& frame, const CLanguageTexts& texts,
                           const ScreenRect& desktop) {
  auto* pane = new QDockWidget(&frame);
  pane->setWidget(new QWidget(pane));
  SetUpPane(*pane, entry, texts, desktop);
  return pane;
}

CPaneLayouts::CPaneLayouts(QMainWindow& frame, Panes panes, const ScreenInfo& screen, CAppProfile& profile)
    : frame_(frame), panes_(panes), screen_(screen), profile_(profile) {}

int CPaneLayouts::RememberedLayout() const {
  return profile_.GetProfileInt(kSectionState, kEntryLastLayout, kLayoutDefault);
}

void CPaneLayouts::HideAllPanes() {
  for (QDockWidget* pane : panes_) {
    if (!pane)
      continue;
    // Hidden before it floats: a shown pane that floats gets a window of its own each
    // time, and Qt keeps a little of every one.
    pane->hide();
    if (pane->features().testFlag(QDockWidget::DockWidgetFloatable))
      pane->setFloating(true);
  }
}

void CPaneLayouts::DockPanesDefault() {
  const ScreenRect desktop = screen_.DesktopRect();
  const int w = desktop.width, h = desktop.height;
  QDockWidget* workspace = Pane(PaneId::Workspace);
  QDockWidget* solution = Pane(PaneId::Solution);
  QDockWidget* generation = Pane(PaneId::Generation);
  QDockWidget* startPage = Pane(PaneId::StartPage);
  QDockWidget* configuration = Pane(PaneId::Configuration);
  QDockWidget* docu = Pane(PaneId::Docu);
  QDockWidget* help = Pane(PaneId::Help);

  // Docked first, wherever they were last: tabbing and splitting leave a floating pane
  // floating.
  for (QDockWidget* pane : panes_)
    if (pane->isFloating())
      pane->setFloating(false);
  frame_.addDockWidget(Qt::LeftDockWidgetArea, workspace);
  frame_.tabifyDockWidget(workspace, solution);
  frame_.addDockWidget(Qt::BottomDockWidgetArea, generation);
  // The split comes before any tabbing: Qt puts a pane split off a tabbed one into its
  // tab group.
  frame_.splitDockWidget(generation, startPage, Qt::Horizontal);
  frame_.resizeDocks({workspace}, {w / 5}, Qt::Horizontal);
  frame_.resizeDocks({generation}, {h / 4}, Qt::Vertical);
  frame_.resizeDocks({generation, startPage}, {w / 2, w / 2}, Qt::Horizontal);
  frame_.tabifyDockWidget(generation, configuration);
  frame_.tabifyDockWidget(startPage, docu);
  frame_.tabifyDockWidget(startPage, help);
  for (QDockWidget* pane : {workspace, solution, generation, configuration, startPage, docu, help})
    pane->show();
  workspace->raise();
  configuration->raise();
  docu->raise();
}

void CPaneLayouts::SetLayout(int layout) {
  if (layout == current_)
    return;
  current_ = layout;
  frame_.setUpdatesEnabled(false);
  const auto hide = [this](std::initializer_list<PaneId> ids) {
    for (PaneId id : ids)
      Pane(id)->hide();
  };
  switch (layout) {
  case kLayoutDefault: {
    HideAllPanes();
    DockPanesDefault();
    hide({PaneId::Help});
    QDockWidget* startPage = Pane(PaneId::StartPage);
    // Taken out of its tab group: Qt has no other way than floating it (hidden first,
    // as above).
    startPage->hide();
    startPage->setFloating(true);
    startPage->setVisible(profile_.GetProfileInt(kSectionState, kEntryStartPage, 1) == 1);
    break;
  }
  case kLayoutStandard:
    HideAllPanes();
    DockPanesDefault();
    hide({PaneId::Help, PaneId::Docu, PaneId::StartPage});
    break;
  case kLayoutEdit:
    HideAllPanes();
    DockPanesDefault();
    hide({PaneId::Help, PaneId::Docu, PaneId::StartPage, PaneId::Generation});
    break;
  case kLayoutTesting:
    HideAllPanes();
    DockPanesDefault();
    hide({PaneId::Help, PaneId::Docu, PaneId::StartPage, PaneId::Workspace});
    break;
  case kLayout2Pages:
    HideAllPanes();
    break;
  default:
    break;
  }
  frame_.setUpdatesEnabled(true);
  // Qt passes that on to child widgets only, not to the panes that float as windows of
  // their own: left off, they would never paint.
  for (QDockWidget* pane : panes_)
    if (pane && pane->isWindow())
      pane->setUpdatesEnabled(true);
  frame_.update();
  profile_.WriteProfileInt(kSectionState, kEntryLastLayout, layout);
}

} // namespace zop
