#include "editor/shell/CommandRegistry.h"

#include "editor/shell/CommandTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <set>

namespace zop {
namespace {

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

std::u16string PopupText(const CLanguageTexts& texts, const std::vector<int>& positions) {
  std::u16string key = u"P" + std::u16string(u"116");
  for (int position : positions) {
    const std::string number = std::to_string(position);
    key += u'.';
    key.append(number.begin(), number.end());
  }
  return texts.Text(key);
}

} // namespace

std::u16string CommandToolTip(const CLanguageTexts& texts, int command) {
  const std::u16string text = texts.String(command);
  if (const auto newline = text.find(u'\n'); newline != std::u16string::npos)
    return text.substr(newline + 1);
  if (!text.empty())
    return text;
  std::u16string item = texts.MenuItem(kMainMenuResource, command);
  item = item.substr(0, item.find(u'\t'));
  std::u16string plain;
  for (std::size_t i = 0; i < item.size(); ++i) {
    if (item[i] == u'&' && i + 1 < item.size())
      ++i;
    plain += item[i];
  }
  while (!plain.empty() && (plain.back() == u' ' || plain.back() == u'.'))
    plain.pop_back();
  return plain;
}

CommandRegistry::CommandRegistry(QWidget& owner) : QObject(&owner), owner_(owner) {}

CommandRegistry::~CommandRegistry() = default;

QAction& CommandRegistry::Action(int command) {
  Entry& entry = entries_[command];
  if (!entry.action) {
    entry.action = new QAction(&owner_);
    entry.action->setObjectName(QString::number(command));
    entry.action->setShortcutContext(Qt::WindowShortcut);
    owner_.addAction(entry.action);
    connect(entry.action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
  }
  return *entry.action;
}

QAction* CommandRegistry::Find(int command) const {
  const auto found = entries_.find(command);
  return found == entries_.end() ? nullptr : found->second.action;
}

void CommandRegistry::SetHandler(int command, Handler handler) {
  Action(command);
  entries_[command].handler = std::move(handler);
}

void CommandRegistry::SetUpdateHandler(int command, UpdateHandler update) {
  Action(command);
  entries_[command].update = std::move(update);
}

bool CommandRegistry::HasHandler(int command) const {
  const auto found = entries_.find(command);
  return found != entries_.end() && found->second.handler;
}

bool CommandRegistry::Execute(int command) {
  const auto found = entries_.find(command);
  if (found == entries_.end() || !found->second.handler)
    return false;
  // A copy: the handler may replace itself.
  const Handler handler = found->second.handler;
  handler();
  return true;
}

void CommandRegistry::Update(int command) {
  const auto found = entries_.find(command);
  if (found == entries_.end() || !found->second.action)
    return;
  Entry& entry = found->second;
  if (entry.update) {
    const UpdateHandler update = entry.update;
    update(*entry.action);
  } else {
    entry.action->setEnabled(static_cast<bool>(entry.handler));
  }
}

void CommandRegistry::UpdateMenu(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    bool ok = false;
    const int command = action->objectName().toInt(&ok);
    if (ok && !action->menu())
      route_ ? route_(command) : Update(command);
  }
}

void CommandRegistry::UpdateToolBar(QToolBar& toolBar) {
  for (QAction* action : toolBar.actions()) {
    bool ok = false;
    const int command = action->objectName().toInt(&ok);
    if (ok)
      route_ ? route_(command) : Update(command);
  }
}

void CommandRegistry::Build(const CLanguageTexts& texts, QMenuBar& menuBar, QToolBar& toolBar) {
  menuBar.clear();
  // The outer popups own the inner ones.
  for (auto& [positions, menu] : popups_)
    if (positions.size() == 1)
      delete menu;
  popups_.clear();
  std::set<int> inMenu;

  // Each level: the menu being filled and the position of the next entry in it.
  std::vector<QMenu*> open;
  std::vector<int> path;
  int next = 0;
  for (const MenuEntry& entry : MainMenuEntries()) {
    switch (entry.kind) {
    case MenuEntryKind::Popup: {
      path.push_back(next);
      auto* menu = new QMenu(Q(PopupText(texts, path)), open.empty() ? static_cast<QWidget*>(&menuBar) : open.back());
      if (open.empty())
        menuBar.addMenu(menu);
      else
        open.back()->addMenu(menu);
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(*menu); });
      popups_[path] = menu;
      open.push_back(menu);
      next = 0;
      break;
    }
    case MenuEntryKind::End:
      open.pop_back();
      next = path.back() + 1;
      path.pop_back();
      break;
    case MenuEntryKind::Separator:
      open.back()->addSeparator();
      ++next;
      break;
    case MenuEntryKind::Item: {
      QAction& action = Action(entry.command);
      action.setText(Q(texts.MenuItem(kMainMenuResource, entry.command)));
      open.back()->addAction(&action);
      inMenu.insert(entry.command);
      ++next;
      break;
    }
    }
  }

  toolBar.clear();
  for (int slot : MainToolBarSlots()) {
    if (slot == kToolBarSeparator) {
      toolBar.addSeparator();
      continue;
    }
    QAction& action = Action(slot);
    if (!inMenu.contains(slot))
      action.setText(Q(CommandToolTip(texts, slot)));
    action.setToolTip(Q(CommandToolTip(texts, slot)));
    // The text a button shows where it has no image, without the menu's shortcut.
    action.setIconText(Q(CommandToolTip(texts, slot)));
    toolBar.addAction(&action);
  }

  std::map<int, QList<QKeySequence>> keys;
  for (const Accelerator& accelerator : MainAccelerators())
    keys[accelerator.command].append(
        QKeySequence::fromString(QString::fromUtf16(accelerator.keys), QKeySequence::PortableText));
  for (const auto& [command, sequences] : keys)
    Action(command).setShortcuts(sequences);
}

void CommandRegistry::SetImage(int command, const QIcon& icon) { Action(command).setIcon(icon); }

QMenu* CommandRegistry::Popup(std::initializer_list<int> positions) const {
  const auto found = popups_.find(std::vector<int>(positions));
  return found == popups_.end() ? nullptr : found->second;
}

} // namespace zop
