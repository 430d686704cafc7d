#include "editor/shell/VM2008.h"

#include "editor/shell/FolderButtons.h"

#include <QDockWidget>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

namespace zop {
namespace {

constexpr char kBlackPaneProperty[] = "zopBlackPane";

void PaintBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void PaintBar(QWidget* bar) {
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Window, CVM2008::BarBackground());
  palette.setColor(QPalette::Button, CVM2008::BarBackground());
  bar->setPalette(palette);
  bar->setAutoFillBackground(true);
}

// The button's face: false when the look draws the button's panel itself.
bool PaintsOwnFace(const QWidget* widget, const QStyleOption* option, QPainter* painter) {
  if (qobject_cast<const CButtonChooseFile*>(widget))
    return true; // no face at all
  if (const auto* folder = qobject_cast<const CButtonFolder*>(widget); folder && folder->State() == 1) {
    if (const QWidget* parent = folder->parentWidget())
      painter->fillRect(option->rect, parent->palette().brush(parent->backgroundRole()));
    return true;
  }
  return false;
}

} // namespace

CVM2008::CVM2008(int colourDepth)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_bOwnDividerColour(colourDepth > 8) {}

void CVM2008::MarkBlackPane(QWidget* pane) {
  pane->setProperty(kBlackPaneProperty, true);
  PaintBackground(pane, BlackPaneBackground());
}

bool CVM2008::IsBlackPane(const QWidget* pane) {
  return pane && pane->property(kBlackPaneProperty).toBool();
}

void CVM2008::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QToolBar*>(widget))
    PaintBar(widget);
  else if (IsBlackPane(widget))
    PaintBackground(widget, BlackPaneBackground());
  else if (qobject_cast<QDockWidget*>(widget))
    PaintBackground(widget, PaneBackground());
}

void CVM2008::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  switch (element) {
  case PE_PanelButtonTool:
  case PE_PanelButtonCommand:
  case PE_PanelButtonBevel:
    if (PaintsOwnFace(widget, option, painter))
      return;
    break;
  case PE_IndicatorDockWidgetResizeHandle:
    if (m_bOwnDividerColour) {
      painter->fillRect(option->rect, DividerColour());
      return;
    }
    break;
  case PE_PanelMenuBar:
  case PE_PanelToolBar:
    painter->fillRect(option->rect, BarBackground());
    return;
  default:
    break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CVM2008::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
  switch (element) {
  case CE_MenuBarEmptyArea:
  case CE_ToolBar:
    // White, and without the base look's border lines.
    painter->fillRect(option->rect, BarBackground());
    return;
  case CE_Splitter:
    if (m_bOwnDividerColour) {
      painter->fillRect(option->rect, DividerColour());
      return;
    }
    break;
  case CE_PushButtonBevel:
    if (PaintsOwnFace(widget, option, painter))
      return;
    break;
  default:
    break;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

int CVM2008::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
  case PM_MenuPanelWidth:
    return kPopupMenuBorder;
  case PM_MenuBarPanelWidth:
  case PM_ToolBarFrameWidth:
    return 0;
  default:
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

} // namespace zop
