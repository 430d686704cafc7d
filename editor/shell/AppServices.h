// What the windows below the application object ask of it: its texts and language, the
// seams, the profile, the projects layer, the splash, the shared fonts and the commands
// the main frame hands on. CzopEditApp implements it and hands it to the main frame it
// makes; a window inside the main frame reaches it through AppServicesOf.
#pragma once

#include "editor/shell/MenuText.h"
#include "editor/shell/NodeKind.h"

#include <string>

class QAction;
class QFont;
class QMenu;
class QWidget;

namespace zop {

class CAppProfile;
class CInstanceBus;
class CLanguageTexts;
class CommandRegistry;
class CTextFileReporter;
class MessageSink;
class ProjectServices;
class ScreenInfo;

class AppServices {
public:
  virtual ~AppServices() = default;

  // The windows: texts, language, seams.
  virtual const CLanguageTexts& Texts() const = 0;
  // The user-interface language (1031, 1033).
  virtual int Language() const = 0;
  // The texts of another language take the place of the current ones.
  virtual void SetLanguageTexts(int language, CLanguageTexts texts) = 0;
  virtual MessageSink& Sink() = 0;
  virtual const ScreenInfo& Screen() const = 0;
  // The program's folder, "/" form with its trailing "/".
  virtual std::u16string ProgramFolder() const = 0;
  // Removes the splash window; false when none is up.
  virtual bool RemoveSplash() = 0;
  // The text the insert-file-name commands (35706 to 35708) insert; "" when cancelled.
  virtual std::u16string AskFileNameToInsert(int commandId) = 0;
  // The fonts of the editor-group headers; null before start-up made them.
  virtual const QFont* ThinFont() const = 0;
  virtual const QFont* BoldFont() const = 0;
  // The kind the next document frame takes while a template call runs; None when none
  // is pending.
  virtual NodeKind PendingKind() const = 0;
  virtual void SetPendingKind(NodeKind kind) = 0;
  virtual void ClearPendingKind() = 0;

  // The main frame: profile, projects, the other instances, the menus from text files.
  virtual CAppProfile& Profile() = 0;
  virtual bool HasProjects() const = 0;
  virtual ProjectServices& Projects() = 0;
  // Null before start-up made it.
  virtual CInstanceBus* InstanceBus() const = 0;
  // What the text files report through; null while nothing is to be shown.
  virtual CTextFileReporter* TextFileReporter() = 0;
  // The entries of the project menu's "&Neu", by command id.
  virtual MenuTextEntries& CreateProjectEntries() = 0;

  // The commands of the application object that the main frame routes.
  virtual void OnAppAbout() = 0;
  virtual QMenu* OnRecentProjects() = 0;
  virtual void OnOpenRecentProject(int command) = 0;
  virtual void OnUpdateRecentFileMenu(QAction& action) const = 0;
  virtual void AttachRecentFileMenu(QMenu& menu, CommandRegistry& commands) = 0;
  // Whether the command being run is one of the recent-project entries.
  virtual void SetOpeningRecentFile(bool opening) = 0;
  // A project a run made: opened here, or in a new process when this one holds one.
  virtual void OpenGeneratedProject(const std::u16string& path) = 0;
  // The save questions of the edited documents; false when one was cancelled.
  virtual bool SaveAllModified() = 0;
};

// A window that holds the application's services for the windows inside it (CMainFrame).
class AppServicesHolder {
public:
  virtual ~AppServicesHolder() = default;
  virtual AppServices& App() const = 0;
};

// The services of the nearest window around widget (widget included) that holds them;
// null when none does.
AppServices* AppServicesOf(const QWidget* widget);
// Their texts, or the built-in ones.
const CLanguageTexts& LanguageTextsOf(const QWidget* widget);

} // namespace zop
