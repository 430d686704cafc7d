#include "editor/shell/PaneDocu.h"

#include "editor/shell/PathUtilities.h"

#include <QVBoxLayout>

namespace zop {

CPaneDocu::CPaneDocu(QWidget* parent) : CMyPane(kId, u"DOCU", parent) {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("docuClient"));
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setWidget(client);
}

void CPaneDocu::ClearDocuView() {
  delete m_hWndHosted.data();
  m_hWndHosted = nullptr;
  m_strFile.clear();
  SetCaptionFileName(u"");
}

void CPaneDocu::HostDocuView(QWidget* view, const std::u16string& path) {
  ClearDocuView();
  if (!view)
    return;
  widget()->layout()->addWidget(view);
  view->show();
  m_hWndHosted = view;
  m_strFile = path;
  SetCaptionFileName(GetFileNamePart(path));
}

} // namespace zop
