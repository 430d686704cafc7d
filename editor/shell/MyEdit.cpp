#include "editor/shell/MyEdit.h"

#include "editor/shell/AppServices.h"
#include "editor/shell/EditContextMenu.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>

#include <algorithm>

namespace zop {
namespace {

// An installed family the font system calls fixed pitch, common ones first; "" for none.
QString FixedPitchFamily() {
  for (const char* family : {"Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS", "Noto Mono"})
    if (QFontDatabase::isFixedPitch(QString::fromLatin1(family)) &&
        QFontDatabase::hasFamily(QString::fromLatin1(family)))
      return QString::fromLatin1(family);
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(family))
      return family;
  return {};
}

} // namespace

CMyEdit::CMyEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  QFont font(QString::fromStdU16String(m_strFontName), m_nFontSize);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // Where the family is not installed, the font system's stand-in need not be fixed
  // pitch: an installed fixed-pitch family comes next then.
  if (!QFontInfo(font).fixedPitch())
    if (const QString fixed = FixedPitchFamily(); !fixed.isEmpty())
      font.setFamilies({font.family(), fixed});
  setFont(font);
  QPalette palette = this->palette();
  for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
    palette.setColor(role, Qt::black);
  palette.setColor(QPalette::Text, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);
  // The text starts 8 pixels in, as on a console.
  setViewportMargins(8, 0, 0, 0);
  // The field keeps its own steps: the document would merge typed characters into one.
  document()->setUndoRedoEnabled(false);
  connect(document(), &QTextDocument::contentsChanged, this, &CMyEdit::OnContentsChanged);
}

CMyEdit::~CMyEdit() = default;

void CMyEdit::SetText(const std::u16string& text) {
  m_bReplaying = true;
  setPlainText(QString::fromStdU16String(text));
  m_bReplaying = false;
  m_shadow = toPlainText();
  m_undo.clear();
  m_redo.clear();
}

std::u16string CMyEdit::Text() const {
  return toPlainText().toStdU16String();
}

void CMyEdit::SetFileNameSource(FileNameSource source) {
  m_fileNames = std::move(source);
}

void CMyEdit::OnContentsChanged() {
  if (m_bReplaying)
    return;
  const QString now = toPlainText();
  const qsizetype shorter = std::min(now.size(), m_shadow.size());
  qsizetype prefix = 0;
  while (prefix < shorter && now[prefix] == m_shadow[prefix])
    ++prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix && now[now.size() - 1 - suffix] == m_shadow[m_shadow.size() - 1 - suffix])
    ++suffix;
  Step step{static_cast<int>(prefix), m_shadow.mid(prefix, m_shadow.size() - prefix - suffix),
            now.mid(prefix, now.size() - prefix - suffix)};
  m_shadow = now;
  if (step.removed.isEmpty() && step.added.isEmpty())
    return; // a change of format only
  m_undo.push_back(std::move(step));
  if (m_undo.size() > kUndoLimit)
    m_undo.pop_front();
  m_redo.clear();
}

void CMyEdit::Replace(int position, int length, const QString& text) {
  m_bReplaying = true;
  QTextCursor cursor(document());
  cursor.setPosition(position);
  cursor.setPosition(position + length, QTextCursor::KeepAnchor);
  cursor.insertText(text);
  m_bReplaying = false;
  m_shadow = toPlainText();
  setTextCursor(cursor);
}

void CMyEdit::Undo() {
  if (m_undo.empty())
    return;
  Step step = std::move(m_undo.back());
  m_undo.pop_back();
  Replace(step.position, static_cast<int>(step.added.size()), step.removed);
  m_redo.push_back(std::move(step));
}

void CMyEdit::Redo() {
  if (m_redo.empty())
    return;
  Step step = std::move(m_redo.back());
  m_redo.pop_back();
  Replace(step.position, static_cast<int>(step.removed.size()), step.added);
  m_undo.push_back(std::move(step));
}

void CMyEdit::OnCommand(int commandId) {
  namespace id = EditCommandId;
  switch (commandId) {
  case id::Undo: Undo(); return;
  case id::Redo: Redo(); return;
  case id::Cut: cut(); return;
  case id::Copy: copy(); return;
  case id::Paste: paste(); return;
  case id::Delete: textCursor().removeSelectedText(); return;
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
    textCursor().insertText(QString::fromStdU16String(name));
}

std::unique_ptr<QMenu> CMyEdit::BuildContextMenu() {
  return BuildEditContextMenu(LanguageTextsOf(this), this, [this](int id) { OnCommand(id); });
}

void CMyEdit::contextMenuEvent(QContextMenuEvent* event) {
  if (m_pPopupMenu)
    m_pPopupMenu->close();
  m_pPopupMenu = PopUpEditContextMenu(this, event->globalPos(), [this](int id) { OnCommand(id); });
  event->accept();
}

void CMyEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_pPopupMenu) {
    m_pPopupMenu->close();
    m_pPopupMenu = nullptr;
  }
  QTextEdit::mousePressEvent(event);
}

void CMyEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Undo)) {
    Undo();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Redo)) {
    Redo();
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

} // namespace zop
