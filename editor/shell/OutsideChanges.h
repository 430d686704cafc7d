// Files of open documents changed or deleted by other programs: the file watch's two
// notifications, the check of every open text document with the reload question, and
// the project tree's missing marks. The main frame forwards the notifications (or lets
// them be posted here); the events hold the document by QPointer, null counts as not open.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace zop {

class EditorGroups;
class ProjectServices;

class COutsideChanges : public QObject {
  Q_OBJECT
public:
  // groups and projects must outlive this object; window is the dialog's parent, shown
  // maximised before the question (may be null).
  COutsideChanges(EditorGroups& groups, ProjectServices& projects, QWidget* window = nullptr);

  // The document changed: check all open text documents unless a check runs, refresh the
  // tree's missing items, resume the file watch.
  void OnFileModifiedOutside(const QPointer<QObject>& document);
  // The same without resuming the watch.
  void OnFileDeletedOutside(const QPointer<QObject>& document);
  void CheckOpenDocumentsForChanges();
  // Items marked missing whose file is back lose the mark.
  void RefreshMissingFileItems();

  bool m_bCheckingOpenFiles = false;
  bool m_bReloadDialogOpen = false;

  // The two registered messages; false for any other event.
  bool HandleEvent(QEvent* event);

protected:
  bool event(QEvent* event) override;

private:
  void CheckAndRefresh(const QPointer<QObject>& document);

  EditorGroups& groups_;
  ProjectServices& projects_;
  QPointer<QWidget> window_;
};

} // namespace zop
