// The base of every zopEdit pane: a dock widget whose own caption bar shows the caption
// text and the file the pane shows, with a close and a menu button; a white client; the
// placement of a pane that starts to float and the maximising of its floating frame; the
// end of the splash at the first key or button press in the pane; and an embedded help
// window (a browser on a folder of help pages beside the program).
#pragma once

#include "editor/shell/PaneMaximizeState.h"

#include <QDockWidget>
#include <QPointer>
#include <QRect>
#include <QTextBrowser>

#include <string>

class QMainWindow;

namespace zop {

class CMyPane : public QDockWidget {
  Q_OBJECT
public:
  // id is the pane's show/hide command and becomes its object name.
  CMyPane(int id, std::u16string caption, QWidget* parent = nullptr);
  ~CMyPane() override;

  int PaneId() const { return m_nId; }

  // Stored; the caption bar shows it at its next repaint.
  void SetCaptionText(std::u16string text);
  std::u16string GetCaptionText() const { return m_strCaptionText; }
  void SetCaptionFileName(std::u16string fileName);
  std::u16string GetCaptionFileName() const { return m_strCaptionFileName; }
  // The caption bar's text: the caption text, and " - " and the file name when there is one.
  std::u16string CaptionLine() const;

  // Where the pane goes when it starts to float (FloatingRect.h), in screen coordinates;
  // rect itself without a main window.
  QRect CalcFloatingRect(const QRect& rect) const;
  // The generation pane floats over editor group 0 instead of group 1.
  virtual bool IsGenerationPane() const { return false; }
  const CPaneMaximizeState& MaximizeState() const { return m_maximize; }
  // A double-click on the caption bar: maximises a floating pane once, docks it the next
  // time; floats a docked one.
  void OnCaptionDoubleClick();

  // The folder whose help folders the panes show ("/" form, ending in '/').
  void SetProgramFolder(std::u16string folder);
  const std::u16string& ProgramFolder() const { return m_strProgramFolder; }
  // The embedded help window; null when there is none.
  QTextBrowser* HelpWindow() const { return m_hWndHelp.data(); }
  // The page the next embedding opens, relative to the help folder; "" for its default.
  const std::u16string& HelpUrl() const { return m_strHelpUrl; }
  void SetHelpUrl(std::u16string page) { m_strHelpUrl = std::move(page); }
  // The help folder of the last embedding that was not a start page.
  const std::u16string& HelpFolder() const { return m_strHelpFile; }
  // Embeds the help folder that string helpFileId names: a start page always opens at
  // its default page, help at the remembered one. A missing folder gives no help window.
  void EmbedHelpWindow(int helpFileId, bool startPage);
  // Shows the remembered page (or the default) of helpFolder in a new help window.
  virtual QTextBrowser* ShowHelpTopic(const std::u16string& helpFolder);
  // Whether the next middle-button release in the help window is eaten.
  bool MiddleReleaseHookInstalled() const { return m_bMiddleReleaseHook; }

signals:
  void menuButtonPressed();

protected:
  // After the pane started to float (placed and maybe maximised) or docked.
  virtual void OnAfterFloat() {}
  virtual void OnAfterDock() {}
  // The caption's menu button: a menu to float, dock or hide the pane.
  virtual void OnPressMenuButton();

  // The help window goes: hook removed, window closed.
  void CloseHelpWindow();
  void InstallMiddleReleaseHook() { m_bMiddleReleaseHook = true; }
  // The user-interface language of the application behind the pane's main window
  // (AppServicesOf); 1033 without one.
  int UiLanguage() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void AfterTopLevelChanged(bool floating);
  void Maximize();
  QMainWindow* MainWindowOfPane() const;
  bool Contains(QObject* object) const;
  bool EndSplash(QEvent* event);
  bool FilterHelpWindow(QObject* watched, QEvent* event);

  int m_nId = 0;
  std::u16string m_strHelpUrl;
  QPointer<QTextBrowser> m_hWndHelp;
  std::u16string m_strCaptionText;
  std::u16string m_strCaptionFileName;
  std::u16string m_strHelpFile;
  std::u16string m_strProgramFolder;
  CPaneMaximizeState m_maximize;
  bool m_bMiddleReleaseHook = false;
  bool m_bEatKeyAfterSplash = false;
};

} // namespace zop
