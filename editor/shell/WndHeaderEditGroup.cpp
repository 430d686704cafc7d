#include "editor/shell/WndHeaderEditGroup.h"

#include "editor/shell/StaticDisplayFileName.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>

namespace zop {

namespace {

constexpr char kKindProperty[] = "zopNodeKind";

} // namespace

CWndHeaderEditGroup::CWndHeaderEditGroup(int id, ItemMarkClearer* tree, const QFont* thinFont,
                                         const QFont* boldFont, QWidget* parent)
    : QWidget(parent), tree_(tree) {
  if (thinFont)
    thinFont_ = *thinFont;
  if (boldFont)
    boldFont_ = *boldFont;
  setObjectName(QString::number(id));
  setAutoFillBackground(true);
}

QToolButton* CWndHeaderEditGroup::CreateGroupButton(int buttonId, NodeKind kind, const std::u16string& text,
                                                    const QIcon& icon, const QRect& rect) {
  auto* button = new QToolButton(this);
  button->setObjectName(QString::number(buttonId));
  button->setProperty(kKindProperty, static_cast<int>(kind));
  button->setCheckable(true);
  button->setAutoRaise(true);
  button->setText(QString::fromStdU16String(text));
  if (!icon.isNull()) {
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  if (boldFont_)
    button->setFont(*boldFont_);
  const QSize size = button->sizeHint();
  button->setGeometry(rect.left(), rect.top(), size.width(), rect.height());
  // Only a press by the user reaches the groups; SetButtonState stays quiet.
  connect(button, &QToolButton::clicked, this, [this, kind] {
    SetButtonState(kind, mode_);
    emit kindButtonPressed(kind);
  });
  buttons_.push_back(button);
  button->show();
  return button;
}

CStaticDisplayFileName* CWndHeaderEditGroup::CreateFileNameStatic(int id, const QRect& rect) {
  fileName_ = new CStaticDisplayFileName(tree_, this);
  fileName_->setObjectName(QString::number(id));
  if (thinFont_)
    fileName_->SetDisplayFont(*thinFont_);
  fileName_->setGeometry(rect);
  fileName_->show();
  return fileName_;
}

QToolButton* CWndHeaderEditGroup::CreateChooseFileButton(int id, const QRect& rect) {
  chooser_ = new QToolButton(this);
  chooser_->setObjectName(QString::number(id));
  chooser_->setAutoRaise(true);
  chooser_->setArrowType(Qt::DownArrow);
  chooser_->setPopupMode(QToolButton::InstantPopup);
  menu_ = new QMenu(chooser_);
  connect(menu_, &QMenu::aboutToShow, this, &CWndHeaderEditGroup::FillChooseFileMenu);
  chooser_->setMenu(menu_);
  chooser_->setGeometry(rect);
  chooser_->show();
  return chooser_;
}

void CWndHeaderEditGroup::SetButtonState(NodeKind kind, int mode) {
  for (QToolButton* button : buttons_)
    button->setChecked(static_cast<NodeKind>(button->property(kKindProperty).toInt()) == kind);
  mode_ = mode;
  // The active group's header shows its pressed kind in the darker face.
  setBackgroundRole(mode == 2 ? QPalette::Midlight : QPalette::Window);
}

NodeKind CWndHeaderEditGroup::GetPressedKind() const {
  for (const QToolButton* button : buttons_) {
    if (button->isChecked())
      return static_cast<NodeKind>(button->property(kKindProperty).toInt());
  }
  return NodeKind::None;
}

void CWndHeaderEditGroup::SetDisplayedFile(int tabIndex, const DisplayedDocument* document, const EditGroupMap* map,
                                           NodeKind kind) {
  tabIndex_ = tabIndex;
  map_ = map;
  displayedKind_ = kind;
  if (fileName_)
    fileName_->SetDocument(document);
}

void CWndHeaderEditGroup::FillChooseFileMenu() {
  menu_->clear();
  if (!map_ || !titleOf_)
    return;
  const auto record = map_->find(displayedKind_);
  if (record == map_->end())
    return;
  for (const EDITGROUPFILE& file : record->second.files) {
    const std::optional<std::u16string> title = titleOf_(file.window);
    if (!title)
      continue;
    QAction* action = menu_->addAction(QString::fromStdU16String(*title));
    action->setCheckable(true);
    action->setChecked(file.current != 0);
    const FrameId frame = file.window;
    connect(action, &QAction::triggered, this, [this, frame] { emit fileChosen(frame); });
  }
}

void CWndHeaderEditGroup::AlignChildRight(QWidget* child) {
  if (child)
    child->move(rect().right() + 1 - child->width(), child->y());
}

void CWndHeaderEditGroup::LayoutChildren() {
  const QRect client = rect().adjusted(1, 0, 0, 0);
  int left = client.left();
  for (QToolButton* button : buttons_) {
    button->setGeometry(left, client.top(), button->sizeHint().width(), client.height());
    left = button->geometry().right() + 2;
  }
  if (chooser_) {
    chooser_->setGeometry(0, client.top(), chooser_->sizeHint().width(), client.height());
    AlignChildRight(chooser_);
  }
  // The name line keeps a button's height of room after the last kind button.
  if (fileName_ && chooser_ && !buttons_.empty()) {
    const QRect last = buttons_.back()->geometry();
    const int nameLeft = last.right() + 1 + last.height();
    fileName_->setGeometry(nameLeft, 0, std::max(0, chooser_->x() - 1 - nameLeft), client.height());
  }
}

QSize CWndHeaderEditGroup::sizeHint() const {
  int height = fontMetrics().height() + 8;
  for (const QToolButton* button : buttons_)
    height = std::max(height, button->sizeHint().height());
  return {200, height};
}

void CWndHeaderEditGroup::contextMenuEvent(QContextMenuEvent* event) {
  emit contextMenuRequested(event->globalPos());
  event->accept();
}

void CWndHeaderEditGroup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildren();
}

} // namespace zop
