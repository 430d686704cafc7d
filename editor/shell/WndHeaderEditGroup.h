// The header strip over an editor group's tab strip: one checkable button per kind of the
// group, the shown file's name, and a button that offers the kind's files. The buttons
// report through signals; the editor groups act on them.
#pragma once

#include "editor/shell/EditGroupKinds.h"
#include "editor/shell/NodeKind.h"

#include <QFont>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QToolButton;

namespace zop {

class CStaticDisplayFileName;
class DisplayedDocument;
class ItemMarkClearer;

class CWndHeaderEditGroup : public QWidget {
  Q_OBJECT
public:
  // The title of the document a listed frame shows; nullopt when the frame is gone.
  using FrameTitleLookup = std::function<std::optional<std::u16string>(FrameId)>;

  // id: the header's command id, its object name; tree may be null. The kind buttons are
  // drawn in boldFont, the file name in thinFont; null: the header's own font.
  CWndHeaderEditGroup(int id, ItemMarkClearer* tree, const QFont* thinFont, const QFont* boldFont, QWidget* parent);

  // A kind button sized to its content, placed at rect's left edge.
  QToolButton* CreateGroupButton(int buttonId, NodeKind kind, const std::u16string& text, const QIcon& icon,
                                 const QRect& rect);
  CStaticDisplayFileName* CreateFileNameStatic(int id, const QRect& rect);
  QToolButton* CreateChooseFileButton(int id, const QRect& rect);

  // Releases every kind button and presses kind's; mode 2: the active group's header,
  // 1: the other's.
  void SetButtonState(NodeKind kind, int mode);
  // The kind of the pressed button; None when none is pressed.
  NodeKind GetPressedKind() const;
  int Mode() const { return mode_; }

  // Remembers what the group shows and puts the document's title in the file-name line;
  // the choose-file button lists the kind's files of map. document and map must outlive
  // the header or be replaced first.
  void SetDisplayedFile(int tabIndex, const DisplayedDocument* document, const EditGroupMap* map, NodeKind kind);
  int DisplayedTab() const { return tabIndex_; }
  NodeKind DisplayedKind() const { return displayedKind_; }
  void SetFrameTitleLookup(FrameTitleLookup lookup) { titleOf_ = std::move(lookup); }

  // Moves child to the header's right edge, keeping its size.
  void AlignChildRight(QWidget* child);
  // Kind buttons from the left, the chooser at the right edge, the name line between.
  void LayoutChildren();

  const std::vector<QToolButton*>& KindButtons() const { return buttons_; }
  QToolButton* ChooseFileButton() const { return chooser_; }
  CStaticDisplayFileName* FileNameLine() const { return fileName_; }
  // The chooser's menu as it is built when it opens.
  QMenu* ChooseFileMenu() const { return menu_; }
  // As high as the kind buttons.
  QSize sizeHint() const override;

signals:
  // A kind button was pressed by the user.
  void kindButtonPressed(NodeKind kind);
  // A file of the chooser's menu was picked.
  void fileChosen(FrameId frame);
  // The header lies over the group's tabs: its context menu is the tabs' one.
  void contextMenuRequested(const QPoint& globalPos);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void FillChooseFileMenu();

  ItemMarkClearer* tree_;
  std::optional<QFont> thinFont_, boldFont_;
  std::vector<QToolButton*> buttons_;
  CStaticDisplayFileName* fileName_ = nullptr;
  QToolButton* chooser_ = nullptr;
  QMenu* menu_ = nullptr;
  int mode_ = 0;
  int tabIndex_ = -1;
  const EditGroupMap* map_ = nullptr;
  NodeKind displayedKind_ = NodeKind::None;
  FrameTitleLookup titleOf_;
};

} // namespace zop
