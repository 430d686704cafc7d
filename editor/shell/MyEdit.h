// The console-like text field of the value and input dialogs: plain text, white
// "Courier New" 10 on black, every change an undo step of its own (the last 150 kept),
// and a context menu with the edit commands and the commands that insert a file name.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTextEdit>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace zop {

class CMyEdit : public QTextEdit {
  Q_OBJECT
public:
  static constexpr int kUndoLimit = 150;
  // The text 35706-35708 insert, "" for nothing.
  using FileNameSource = std::function<std::u16string(int commandId)>;

  explicit CMyEdit(QWidget* parent = nullptr);
  ~CMyEdit() override;

  // The whole text; the undo steps start again.
  void SetText(const std::u16string& text);
  std::u16string Text() const;

  // Where the insert commands take their text; without one the application behind the
  // field's window asks (AppServicesOf).
  void SetFileNameSource(FileNameSource source);

  // A command of the context menu (EditContextMenu.h); other ids do nothing.
  void OnCommand(int commandId);
  void Undo();
  void Redo();
  int UndoSteps() const { return static_cast<int>(m_undo.size()); }
  int RedoSteps() const { return static_cast<int>(m_redo.size()); }

  // The context menu, owned by the caller; a right click shows one of the field's own.
  std::unique_ptr<QMenu> BuildContextMenu();
  // The context menu on screen, null when none.
  QMenu* PopupMenu() const { return m_pPopupMenu; }

  const std::u16string m_strFontName = u"Courier New";
  const int m_nFontSize = 10;

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // One change: removed replaced by added at position.
  struct Step {
    int position = 0;
    QString removed;
    QString added;
  };

  void OnContentsChanged();
  void Replace(int position, int length, const QString& text);

  std::deque<Step> m_undo;
  std::deque<Step> m_redo;
  QString m_shadow; // the text as the last step left it
  bool m_bReplaying = false;
  FileNameSource m_fileNames;
  QPointer<QMenu> m_pPopupMenu;
};

} // namespace zop
