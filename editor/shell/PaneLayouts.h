// The main window's seven docking panes as a table, the factory that makes them, and the
// five named layouts that arrange them (the last one applied is remembered in the
// profile). The layouts work on the QDockWidgets alone, whatever class made them.
#pragma once

#include "editor/shell/LanguageTexts.h"
#include "editor/shell/ScreenInfo.h"

#include <QDockWidget>

#include <array>
#include <functional>
#include <string>

class QMainWindow;

namespace zop {

class CAppProfile;

// The panes in creation order; the value is the pane's window id and show/hide command.
enum class PaneId : int {
  Workspace = 32402,
  Solution = 32403,
  Configuration = 32405,
  StartPage = 32407,
  Docu = 32408,
  Help = 32411,
  Generation = 32406,
};

inline constexpr int kPaneCount = 7;

struct PaneEntry {
  PaneId id = PaneId::Workspace;
  const char16_t* caption = u""; // fixed caption; "" takes the string captionString
  int captionString = 0;
  Qt::DockWidgetArea area = Qt::LeftDockWidgetArea; // where it docks, and the only side allowed
  int widthNumerator = 0, widthDenominator = 1;     // creation size, of the desktop's
  int heightNumerator = 0, heightDenominator = 1;   // (a zero denominator: fixed pixels)
  int icon = 0; // resource id of its small icon; 0: the image of its show command's button
};

// The table, in creation order.
const std::array<PaneEntry, kPaneCount>& PaneTable();
int PaneIndex(PaneId id);
std::u16string PaneCaption(const PaneEntry& entry, const CLanguageTexts& texts);

// Makes one pane for the frame: its class, caption, object name (the id), sides and size.
using PaneFactory = std::function<QDockWidget*(const PaneEntry& entry, QMainWindow& frame,
                                               const CLanguageTexts& texts, const ScreenRect& desktop)>;
// A plain QDockWidget set up as the table says.
QDockWidget* MakePlainPane(const PaneEntry& entry, QMainWindow& frame, const CLanguageTexts& texts,
                           const ScreenRect& desktop);
// The table's settings on a pane another class made.
void SetUpPane(QDockWidget& pane, const PaneEntry& entry, const CLanguageTexts& texts, const ScreenRect& desktop);

// The layout commands; 32420 stands for "none applied yet".
inline constexpr int kNoLayout = 32420;
inline constexpr int kLayoutDefault = 32422;
inline constexpr int kLayoutStandard = 32423;
inline constexpr int kLayoutEdit = 32424;
inline constexpr int kLayout2Pages = 32426;
inline constexpr int kLayoutTesting = 32427;
inline constexpr std::array<int, 5> kLayoutCommands = {kLayoutDefault, kLayoutStandard, kLayoutEdit,
                                                       kLayout2Pages, kLayoutTesting};

class CPaneLayouts {
public:
  using Panes = std::array<QDockWidget*, kPaneCount>;

  CPaneLayouts(QMainWindow& frame, Panes panes, const ScreenInfo& screen, CAppProfile& profile);

  QDockWidget* Pane(PaneId id) const { return panes_[static_cast<std::size_t>(PaneIndex(id))]; }
  const Panes& AllPanes() const { return panes_; }

  // The default docking: workspace and solution tabbed at the left, generation at the
  // bottom with the start page split to its right, half each, configuration tabbed with
  // generation, documentation and help with the start page; all shown.
  void DockPanesDefault();
  // Hides and floats every pane.
  void HideAllPanes();
  // Applies a named layout and writes its id as "EntryLastLayout"; the current layout
  // again does nothing; another id applies nothing but is current and written.
  void SetLayout(int layout);
  int CurrentLayout() const { return current_; }
  // "EntryLastLayout", 32422 when missing.
  int RememberedLayout() const;

private:
  QMainWindow& frame_;
  Panes panes_;
  const ScreenInfo& screen_;
  CAppProfile& profile_;
  int current_ = kNoLayout;
};

} // namespace zop
