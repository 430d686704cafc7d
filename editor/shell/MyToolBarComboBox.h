// The configuration combo box of the robot-configuration pane's toolbar: items white on
// black, a black list, and an edit field that tells the box's holder of every change
// ("ConfigurationEditChanged") and of Enter ("DoSaveConfiguration"), with the field's
// text. The field keeps Delete and Ctrl+C/V/X/Z to itself, so no window shortcut takes
// them.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace zop {

enum class RegisteredMessage : int;

class CMyToolBarComboBoxEdit : public QLineEdit {
  Q_OBJECT
public:
  using FileNameSource = std::function<std::u16string(int commandId)>;

  explicit CMyToolBarComboBoxEdit(QWidget* parent = nullptr);

  // Who hears of the field's changes: the given object, else the parent of the field's
  // parent (the window that holds the combo box); null when there is none.
  void SetHolder(QObject* holder);
  QObject* Holder() const;

  // Where the insert commands take their text; without one the application behind the
  // field's window asks (AppServicesOf).
  void SetFileNameSource(FileNameSource source);
  // A command of the context menu (EditContextMenu.h); other ids do nothing.
  void OnCommand(int commandId);
  // The context menu, owned by the caller; a right click shows one of the field's own.
  std::unique_ptr<QMenu> BuildContextMenu();
  QMenu* PopupMenu() const { return m_pPopupMenu; }

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void Tell(RegisteredMessage message);

  QPointer<QObject> m_holder;
  FileNameSource m_fileNames;
  QPointer<QMenu> m_pPopupMenu;
};

class CMyToolBarComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit CMyToolBarComboBox(QWidget* parent = nullptr);

  CMyToolBarComboBoxEdit* Edit() const { return m_pEdit; }

  // The item colours: selected or focused, and the others.
  QColor m_clrSelectedBack;
  QColor m_clrText = Qt::white;
  QColor m_clrSelectedText = Qt::white;
  QColor m_clrBack = Qt::black;

private:
  CMyToolBarComboBoxEdit* m_pEdit; // owned by the box
};

} // namespace zop
