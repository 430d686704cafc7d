#include "editor/shell/MyToolBarComboBox.h"

#include "editor/shell/AppServices.h"
#include "editor/shell/EditContextMenu.h"
#include "editor/shell/RegisteredMessages.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zop {
namespace {

bool StaysInField(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier)
    return true;
  if (key.modifiers() != Qt::ControlModifier)
    return false;
  switch (key.key()) {
  case Qt::Key_C:
  case Qt::Key_V:
  case Qt::Key_X:
  case Qt::Key_Z:
    return true;
  default:
    return false;
  }
}

void PaintWhiteOnBlack(QWidget& widget) {
  QPalette palette = widget.palette();
  for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
    palette.setColor(role, Qt::black);
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
    palette.setColor(role, Qt::white);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

// The items: one line of 9-point text, selected or focused in the highlight colours.
class ComboItemDelegate final : public QStyledItemDelegate {
public:
  explicit ComboItemDelegate(CMyToolBarComboBox& box) : QStyledItemDelegate(&box), box_(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->save();
    painter->fillRect(option.rect, selected ? box_.m_clrSelectedBack : box_.m_clrBack);
    if (index.isValid()) {
      QFont font = option.font;
      font.setPointSize(9);
      painter->setFont(font);
      painter->setPen(selected ? box_.m_clrSelectedText : box_.m_clrText);
      painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
  }

private:
  const CMyToolBarComboBox& box_;
};

} // namespace

CMyToolBarComboBoxEdit::CMyToolBarComboBoxEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  PaintWhiteOnBlack(*this);
  connect(this, &QLineEdit::textChanged, this, [this] { Tell(RegisteredMessage::ConfigurationEditChanged); });
}

void CMyToolBarComboBoxEdit::SetHolder(QObject* holder) {
  m_holder = holder;
}

QObject* CMyToolBarComboBoxEdit::Holder() const {
  if (m_holder)
    return m_holder;
  QWidget* box = parentWidget();
  return box ? box->parentWidget() : nullptr;
}

void CMyToolBarComboBoxEdit::SetFileNameSource(FileNameSource source) {
  m_fileNames = std::move(source);
}

void CMyToolBarComboBoxEdit::Tell(RegisteredMessage message) {
  if (QObject* holder = Holder())
    PostRegisteredMessage(holder, message, {text().toStdU16String(), nullptr});
}

void CMyToolBarComboBoxEdit::OnCommand(int commandId) {
  namespace id = EditCommandId;
  switch (commandId) {
  case id::Undo: undo(); return;
  case id::Redo: redo(); return;
  case id::Cut: cut(); return;
  case id::Copy: copy(); return;
  case id::Paste: paste(); return;
  case id::Delete:
    if (hasSelectedText())
      del();
    return;
  case id::SelectAll: selectAll(); return;
  default: break;
  }
  if (!IsInsertFileNameCommand(commandId))
    return;
  std::u16string name;
  if (m_fileNames)
    name = m_fileNames(commandId);
  else if (AppServices* app = AppServicesOf(this))
    name = app->AskFileNameToInsert(commandId);
  if (!name.empty())
    insert(QString::fromStdU16String(name));
}

std::unique_ptr<QMenu> CMyToolBarComboBoxEdit::BuildContextMenu() {
  return BuildEditContextMenu(LanguageTextsOf(this), this, [this](int id) { OnCommand(id); });
}

bool CMyToolBarComboBoxEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && StaysInField(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void CMyToolBarComboBoxEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Not passed on: the box would add the text to its list.
    Tell(RegisteredMessage::DoSaveConfiguration);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CMyToolBarComboBoxEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (m_pPopupMenu)
    m_pPopupMenu->close();
  m_pPopupMenu = PopUpEditContextMenu(this, event->globalPos(), [this](int id) { OnCommand(id); });
  event->accept();
}

void CMyToolBarComboBoxEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_pPopupMenu) {
    m_pPopupMenu->close();
    m_pPopupMenu = nullptr;
  }
  QLineEdit::mousePressEvent(event);
}

CMyToolBarComboBox::CMyToolBarComboBox(QWidget* parent)
    : QComboBox(parent), m_clrSelectedBack(palette().color(QPalette::Highlight)) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  m_pEdit = new CMyToolBarComboBoxEdit(this);
  setLineEdit(m_pEdit);
  setItemDelegate(new ComboItemDelegate(*this)); // the box is its parent
  PaintWhiteOnBlack(*view());
}

} // namespace zop
