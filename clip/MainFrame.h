// zopClip's frame: an always-on-top window without a taskbar entry, either the small
// 64-pixel square (small mode) or a captioned window holding the palette (palette mode).
// It loads the macro list, the icons and the palette configuration, runs the placement
// rules on a 300-ms timer and hands a pressed macro to the hand-off.
#pragma once

#include "clip/MacroGroups.h"
#include "clip/MacroIcons.h"
#include "clip/MacroList.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace zop {
class MacroHandOff;
class MessageSink;
} // namespace zop

namespace zop::clip {

class CMainSmall;
class CSleepWatch;
class CToolsPalette;

constexpr char16_t kConfigFileName[] = u"zopClip.cfg";
constexpr char16_t kRestartText[] = u"Because of internal problems zopClip becomes restarted!";
constexpr char16_t kResumeRestartText[] = u"OnPowerBroadcast Because of internal problems zopClip becomes restarted!";
constexpr int kPlacementIntervalMs = 300;

struct FrameSetup {
  std::u16string programFolder;   // where zopClip.txt and zopClip.cfg are
  MessageSink* messages = nullptr; // must outlive the frame
  std::function<QRect()> desktop; // empty: the available geometry of the frame's screen
  bool watchSleep = true;         // restart on resume from suspend
};

enum class FrameCreateResult {
  Created,
  Quit,   // the macro list could not be loaded: zopClip ends with 0
  Failed, // zopClip.cfg could not be read ("Invalid File " was shown)
};

class CMainFrame : public QWidget {
  Q_OBJECT
public:
  explicit CMainFrame(FrameSetup setup);
  ~CMainFrame() override;

  // Builds the palette and the small window and loads the files; the frame is not shown.
  FrameCreateResult Create();
  // The start's end: the palette as Create left it, without caption, shown.
  void ShowAtStart();
  // Where palette actions go; null: nothing happens on a release.
  void SetHandOff(MacroHandOff* handOff) { m_handOff = handOff; }

  // Palette mode is the frame with a caption.
  bool InPaletteMode() const { return m_caption; }
  void ToggleMode();
  // One tick of the placement timer.
  void PlacementTick();
  void StartPlacementTimer();
  QRect Desktop() const;

  // The frame's menu, the build line first; it closes after a choice.
  QMenu* ShowFrameMenu(QPoint globalPosition);
  // The menu of all macros for the marked button; null when it has no item.
  QMenu* OnMacroMenu();
  // Commands 33801 to 33850: that macro onto the marked button.
  void OnMacroCommand(int commandId);
  // Commands 33601 to 33650: that group becomes current (the macros stay).
  void OnGroupCommand(int commandId);
  void OnResumeFromSuspend();
  // The palette entries to zopClip.cfg; false when it could not be written.
  bool SavePaletteConfig();

  CToolsPalette* Palette() const { return m_palette; }
  CMainSmall* Small() const { return m_small; }
  const std::vector<MacroRecord>& Macros() const { return m_macros; }
  const std::vector<MacroIcon>& Icons() const { return m_icons; }
  const std::vector<MacroGroup>& Groups() const { return m_groups; }
  int CurrentGroupId() const { return m_currentGroupId; }
  const std::u16string& CurrentGroupName() const { return m_groupName; }
  const std::u16string& ConfigPath() const { return m_configPath; }
  bool PopupOpen() const { return m_popupOpen; }
  bool MenuLoop() const { return m_menuLoop; }
  const std::optional<QRect>& SavedRect() const { return m_savedRect; }

signals:
  void closed();

protected:
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void OnGroupMenu();
  bool LoadMacroGroup();
  bool LoadPaletteConfig(const std::u16string& path);
  void SetCaption(bool caption);
  void ToSmallMode();
  void ToPaletteMode();
  void OnMacroRelease(const std::u16string& macroPath, bool developer);
  // A frame menu is open until it hides; then the frame toggles.
  void BeginMenuLoop(QMenu* menu);

  FrameSetup m_setup;
  MessageSink& m_messages;
  MacroHandOff* m_handOff = nullptr;
  int m_currentGroupId = kFirstGroupCommand;
  std::u16string m_groupName;
  std::u16string m_groupFolder;
  std::vector<MacroGroup> m_groups;
  std::vector<MacroRecord> m_macros;
  std::vector<MacroIcon> m_icons;
  std::u16string m_configPath;
  CToolsPalette* m_palette = nullptr; // children of the frame
  CMainSmall* m_small = nullptr;
  CSleepWatch* m_sleepWatch = nullptr;
  bool m_caption = true;
  bool m_popupOpen = false;
  bool m_menuLoop = false;
  bool m_limiting = false;
  QPoint m_anchor;
  std::optional<QRect> m_savedRect;
  QTimer m_placementTimer;
  QPointer<QMenu> m_menu;
};

} // namespace zop::clip
