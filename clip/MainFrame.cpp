/*
 * Loads the macro list, its icons and the palette configuration, then switches one window between
 * a small square and a captioned palette. The caption flag is the mode: SetCaption writes it, and
 * the timer tick, closing menus and macro releases switch through ToggleMode. Changing the window
 * flags hides the window, so the switches read the position first and show the window again at the
 * end. Create comes first, since it makes the palette and the square that both modes need.
 */
#include "clip/MainFrame.h"

#include "clip/BuildLine.h"
#include "clip/ClipImages.h"
#include "clip/ClipMessageSink.h"
#include "clip/ClipPaths.h"
#include "clip/FramePlacement.h"
#include "clip/MacroHandOff.h"
#include "clip/MainSmall.h"
#include "clip/PaletteConfig.h"
#include "clip/SleepWatch.h"
#include "clip/ToolsPalette.h"
#include "foundation/MessageSink.h"
#include "foundation/TextFileRead.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMoveEvent>
#include <QPixmap>
#include <QScreen>

namespace zop::clip {

namespace {

constexpr char16_t kCannotFindFile[] = u"Cannot find file ";
constexpr char16_t kInvalidFile[] = u"Invalid File ";
constexpr char16_t kListExtension[] = u".txt";

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string InFolder(const std::u16string& folder, const std::u16string& name) { return folder + u"\\" + name; }

} // namespace

CMainFrame::CMainFrame(FrameSetup setup) : m_setup(std::move(setup)), m_messages(*m_setup.messages) {
  setWindowTitle(ToQString(kClipTitle));
  setWindowIcon(QIcon(QPixmap::fromImage(AppIcon())));
  // Showing the palette on a hover leaves the keyboard where the user works.
  setAttribute(Qt::WA_ShowWithoutActivating);
  SetCaption(true);
  setFixedSize(kButtonSize, kButtonSize);
  m_placementTimer.setInterval(kPlacementIntervalMs);
  connect(&m_placementTimer, &QTimer::timeout, this, &CMainFrame::PlacementTick);
}

CMainFrame::~CMainFrame() = default;

FrameCreateResult CMainFrame::Create() {
  // The palette has to exist before the files are loaded, because LoadMacroGroup gives it the
  // images and LoadPaletteConfig fills its model.
  m_palette = new CToolsPalette(this);
  m_palette->onMacroRelease = [this](const std::u16string& path, bool developer) { OnMacroRelease(path, developer); };
  m_palette->onMacroMenu = [this] { OnMacroMenu(); };

  OnGroupMenu();
  if (!LoadMacroGroup())
    return FrameCreateResult::Quit;
  const std::u16string configPath = InFolder(m_groupFolder, kConfigFileName);
  if (!LoadPaletteConfig(configPath)) {
    m_messages.ShowMessage(kInvalidFile + configPath, MessageBoxType::Ok);
    return FrameCreateResult::Failed;
  }

  m_palette->hide();
  // Without a caption the mode test says small mode, so the ToggleMode below opens the palette. It
  // also needs m_small, hence that is made in between.
  SetCaption(false);
  m_small = new CMainSmall(this);
  ToggleMode();
  if (m_setup.watchSleep) {
    m_sleepWatch = new CSleepWatch(this);
    connect(m_sleepWatch, &CSleepWatch::resumed, this, &CMainFrame::OnResumeFromSuspend);
  }
  return FrameCreateResult::Created;
}

void CMainFrame::ShowAtStart() {
  // The caption goes and the palette stays: by the mode test this is small mode, so the
  // first hover over the top-left square opens the palette with its caption.
  const QPoint place = pos();
  SetCaption(false);
  move(place);
  show();
}

// When no list file is found the group list is empty, no group matches and the group name stays
// empty; LoadMacroGroup then fails and Create returns Quit.
void CMainFrame::OnGroupMenu() {
  const std::u16string& folder = m_setup.programFolder;
  std::vector<std::u16string> names;
  if (!FindGroupFiles(folder, kListExtension, names))
    m_messages.ShowMessage(std::u16string(kCannotFindFile) + kMacroListFileName, MessageBoxType::Ok);
  m_groups = BuildGroupList(folder, names);
  OnGroupCommand(m_currentGroupId);
}

// An id that no group has leaves the current group as it was.
void CMainFrame::OnGroupCommand(int commandId) {
  for (const MacroGroup& group : m_groups)
    if (group.commandId == commandId) {
      m_currentGroupId = commandId;
      m_groupName = group.name;
      m_groupFolder = group.folder;
    }
}

bool CMainFrame::LoadMacroGroup() {
  std::u16string text;
  int status = 0;
  CTextFileRead reader(FileCallPath(InFolder(m_groupFolder, m_groupName)));
  if (m_groupName.empty() || !reader.ReadAll(text, status, nullptr))
    return false;
  m_macros = ParseMacroList(text);
  MacroIconsLoaded loaded = LoadMacroIcons(m_macros, m_messages);
  m_icons = std::move(loaded.icons);
  // The base images go first and the macro icons follow in loading order, because macro.image
  // counts from kFirstMacroImage.
  std::vector<QImage> images = PaletteBaseImages();
  for (const MacroIcon& icon : m_icons)
    images.push_back(icon.large);
  m_palette->SetImages(std::move(images));
  return loaded.ok;
}

bool CMainFrame::LoadPaletteConfig(const std::u16string& path) {
  m_configPath = path;
  PaletteConfigRead read = ReadPaletteConfig(path);
  if (!read.ok)
    return false;
  m_palette->Model().SetEntries(std::move(read.entries));
  m_palette->Model().FillButtons(m_macros);
  m_palette->update();
  return true;
}

// Before a configuration path has been set there is nothing to save, and the answer is false.
bool CMainFrame::SavePaletteConfig() {
  if (!m_palette || m_configPath.empty())
    return false;
  return WritePaletteConfig(m_configPath, m_palette->Model().Entries());
}

// The function from the setup takes precedence over the screen. With no screen at all the
// rectangle is empty, and LimitPlacement then yields 0, 0.
QRect CMainFrame::Desktop() const {
  if (m_setup.desktop)
    return m_setup.desktop();
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  return shown ? shown->availableGeometry() : QRect();
}

void CMainFrame::SetCaption(bool caption) {
  Qt::WindowFlags flags = Qt::Tool | Qt::WindowStaysOnTopHint;
  flags |= caption ? Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                   : Qt::FramelessWindowHint;
  // Set even when the flags already match, since this member alone decides InPaletteMode.
  m_caption = caption;
  // The comparison spares the window a needless hide when nothing changes.
  if (windowFlags() != flags)
    setWindowFlags(flags); // hides the window; the caller shows it again
}

void CMainFrame::ToggleMode() {
  if (!m_palette || !m_small)
    return;
  if (InPaletteMode())
    ToSmallMode();
  else
    ToPaletteMode();
}

void CMainFrame::ToSmallMode() {
  // Read before SetCaption, while the palette's frame is still in place.
  QRect rect = frameGeometry();
  if (m_savedRect) {
    rect = *m_savedRect; // back where the palette stood before it had to move
    m_savedRect.reset();
  }
  // Clamped with the square's size, not the palette's, so the square can stand closer to the right
  // and bottom edges than the palette could.
  m_anchor = ClampToDesktop(QRect(rect.topLeft(), m_small->size()), Desktop()).topLeft;
  SetCaption(false);
  m_palette->hide();
  setFixedSize(m_small->size());
  m_small->move(0, 0);
  m_small->show();
  move(m_anchor);
  show();
}

void CMainFrame::ToPaletteMode() {
  const QPoint place = pos();
  SetCaption(true);
  m_small->hide();
  const QSize size = m_palette->PaletteSize();
  setFixedSize(size);
  m_palette->setGeometry(QRect(QPoint(0, 0), size));
  m_palette->show();
  move(place);
  show();
  m_savedRect.reset();
  // Built from the wanted place, not the present one, as moveEvent may already have limited the
  // move.
  const QRect shown(place, frameGeometry().size());
  const ClampResult clamp = ClampToDesktop(shown, Desktop());
  if (clamp.moved) {
    // Kept for ToSmallMode: a square at x 1850 on a 1920 wide desktop opens a 400 wide palette at
    // 1520, and closing it puts the square back at 1850.
    m_savedRect = shown;
    m_anchor = clamp.topLeft;
    move(m_anchor);
  }
}

void CMainFrame::PlacementTick() {
  // A hidden frame is left alone, so a tick cannot bring it back while a macro release has it
  // hidden.
  if (!m_small || !isVisible() || isMinimized())
    return;
  const QPoint cursor = QCursor::pos();
  if (!InPaletteMode()) {
    // Opening asks for the middle ninth alone, which leaves the square's border free for dragging.
    if (MiddleNinth(m_small->ScreenRect()).contains(cursor))
      ToggleMode();
  } else if (!frameGeometry().contains(cursor) && !(m_popupOpen && m_menuLoop)) {
    // Closing asks for the cursor outside the whole frame, and waits while a menu is open, because
    // the menu may reach beyond the frame.
    ToggleMode();
  }
}

void CMainFrame::StartPlacementTimer() { m_placementTimer.start(); }

void CMainFrame::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The move below can raise another move event; the flag stops that one from being limited again.
  if (m_limiting)
    return;
  const QRect frame = frameGeometry();
  const QPoint limited = LimitPlacement(frame, Desktop());
  if (limited != frame.topLeft()) {
    m_limiting = true;
    move(limited);
    m_limiting = false;
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Saved before the closed signal, so listeners find the configuration already written. A failed
  // save does not keep the window open.
  SavePaletteConfig();
  QWidget::closeEvent(event);
  emit closed();
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
  ShowFrameMenu(event->globalPos());
  event->accept();
}

void CMainFrame::BeginMenuLoop(QMenu* menu) {
  m_menu = menu;
  // Set before the menu pops up; together with m_popupOpen it keeps PlacementTick from closing the
  // palette.
  m_menuLoop = true;
  connect(menu, &QMenu::aboutToShow, this, [this] { m_popupOpen = true; });
  connect(menu, &QMenu::aboutToHide, this, [this] {
    m_popupOpen = false;
    // Remembered before it is cleared, so a repeated hide signal does not toggle the frame twice.
    const bool wasInLoop = m_menuLoop;
    m_menuLoop = false;
    // Once the menu is gone: toggling rebuilds the frame's window.
    if (wasInLoop)
      QTimer::singleShot(0, this, &CMainFrame::ToggleMode);
  });
}

QMenu* CMainFrame::ShowFrameMenu(QPoint globalPosition) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* build = menu->addAction(ToQString(MakeBuildLine())); // shown, does nothing
  QFont bold = build->font();
  bold.setBold(true);
  build->setFont(bold);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Close"), this, &QWidget::close);
  BeginMenuLoop(menu);
  // popup returns at once, unlike exec, so the signals connected in BeginMenuLoop must be in place
  // already. The returned menu deletes itself on closing.
  menu->popup(globalPosition);
  return menu;
}

QMenu* CMainFrame::OnMacroMenu() {
  // No menu is opened without a valid group or without macros, and then no toggle follows either.
  if (m_currentGroupId < kFirstGroupCommand || m_currentGroupId > kLastGroupCommand || m_macros.empty())
    return nullptr;
  auto* menu = new QMenu(m_palette);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const std::size_t count = std::min<std::size_t>(m_macros.size(), kMaxMenuMacros);
  for (std::size_t i = 0; i < count; ++i) {
    const MacroRecord& macro = m_macros[i];
    QAction* item = menu->addAction(ToQString(macro.name));
    item->setCheckable(true);
    item->setChecked(IsOnPalette(macro));
    // A macro whose icon failed has -1 and gets a plain text item; kFirstMacroImage + 2 stands for
    // m_icons[2].
    if (macro.image >= kFirstMacroImage)
      item->setIcon(QIcon(QPixmap::fromImage(m_icons[macro.image - kFirstMacroImage].small)));
    // Copied so that the action holds a number and no reference into m_macros.
    const int commandId = macro.commandId;
    connect(item, &QAction::triggered, this, [this, commandId] { OnMacroCommand(commandId); });
  }
  BeginMenuLoop(menu);
  // Its top right corner at the frame's bottom right corner.
  const QRect frame = frameGeometry();
  // sizeHint stands in for the width, which is not settled before the menu is shown.
  menu->popup(QPoint(frame.x() + frame.width() - menu->sizeHint().width(), frame.y() + frame.height()));
  return menu;
}

void CMainFrame::OnMacroCommand(int commandId) {
  // Command 33803 gives position 2. The id is checked against both the menu's limit and the list's
  // length before it is used as an index.
  const int position = commandId - kFirstMacroCommand;
  if (position < 0 || position >= kMaxMenuMacros || position >= static_cast<int>(m_macros.size()))
    return;
  if (m_palette->Model().AssignMacroToMarkedButton(m_macros[position]))
    m_palette->update();
}

void CMainFrame::OnMacroRelease(const std::u16string& macroPath, bool developer) {
  if (!m_handOff)
    return;
  // Hidden before the hand-off starts, and shown again by ToggleMode, which from palette mode
  // brings back the small square.
  hide();
  HandOffResult result = HandOffResult::Done;
  if (developer)
    m_handOff->RunDeveloperDialog();
  else
    result = m_handOff->ApplyMacro(macroPath);
  ToggleMode();
  // Checked after the toggle, so the frame is visible again when the restart begins. A developer
  // release keeps Done and never gets here.
  if (result == HandOffResult::NotAnswered)
    m_handOff->RestartSelf(kRestartText);
}

void CMainFrame::OnResumeFromSuspend() {
  if (m_handOff)
    m_handOff->RestartSelf(kResumeRestartText);
}

} // namespace zop::clip
