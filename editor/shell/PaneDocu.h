// The documentation pane: hosts the view of a DOCU file of the project, filling its
// client, with the file's name in the caption.
#pragma once

#include "editor/shell/MyPane.h"

#include <QPointer>

#include <string>

namespace zop {

class CPaneDocu : public CMyPane {
  Q_OBJECT
public:
  static constexpr int kId = 32408;
  static constexpr int kIconId = 141;
  explicit CPaneDocu(QWidget* parent = nullptr);

  // The view of the documentation file path: the pane takes it; the view shown before
  // goes. A null view (the file could not be opened) leaves the pane empty, with an
  // empty caption file name.
  void HostDocuView(QWidget* view, const std::u16string& path);
  // The hosted view goes; the caption file name becomes empty.
  void ClearDocuView();
  QWidget* HostedView() const { return m_hWndHosted.data(); }
  const std::u16string& File() const { return m_strFile; }

private:
  QPointer<QWidget> m_hWndHosted;
  std::u16string m_strFile;
};

} // namespace zop
