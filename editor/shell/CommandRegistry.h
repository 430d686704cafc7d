// The main window's commands: one QAction per command id, with its handler and its update
// handler. The menu bar and the toolbar are built from the compiled command table with
// the texts of a language table, and built again after a language switch.
#pragma once

#include "editor/shell/LanguageTexts.h"

#include <QIcon>
#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace zop {

class CommandRegistry : public QObject {
  Q_OBJECT
public:
  using Handler = std::function<void()>;
  using UpdateHandler = std::function<void(QAction&)>;

  // The actions belong to owner, whose window takes their accelerators.
  explicit CommandRegistry(QWidget& owner);
  ~CommandRegistry() override;

  // The action of the command, made at the first request; never null.
  QAction& Action(int command);
  // The action when the command has one, else null.
  QAction* Find(int command) const;

  void SetHandler(int command, Handler handler);
  void SetUpdateHandler(int command, UpdateHandler update);
  bool HasHandler(int command) const;
  // Runs the command's handler; false when it has none.
  bool Execute(int command);
  // The update handler, or, without one, the rule of the framework: a command without a
  // handler is disabled.
  void Update(int command);
  // Menus and the toolbar update their commands through route when one is set (the
  // router, which asks the focused pane control first), else through Update.
  void SetUpdateRoute(std::function<void(int)> route) { route_ = std::move(route); }
  void UpdateMenu(QMenu& menu);
  void UpdateToolBar(QToolBar& toolBar);

  // The menu bar, the toolbar and the accelerators from the command table, with texts of
  // texts; what they held before goes. Menus run their update handlers when they open.
  void Build(const CLanguageTexts& texts, QMenuBar& menuBar, QToolBar& toolBar);
  // The popup at these positions of the menu bar (as the language keys count them).
  QMenu* Popup(std::initializer_list<int> positions) const;

  void SetImage(int command, const QIcon& icon);

signals:
  // A command's action was triggered: the owner routes it.
  void commandTriggered(int command);

private:
  struct Entry {
    QAction* action = nullptr;
    Handler handler;
    UpdateHandler update;
  };
  QWidget& owner_;
  std::map<int, Entry> entries_;
  std::map<std::vector<int>, QMenu*> popups_;
  std::function<void(int)> route_;
};

// The tooltip of a command: what follows the line break of its string, else the string,
// else its menu text without mnemonic and accelerator.
std::u16string CommandToolTip(const CLanguageTexts& texts, int command);

} // namespace zop
