// zopEdit's look: the Fusion style with white bars and panes, a black generation pane,
// light blue dividers between docked panes and between editor groups, a one-pixel border
// on popup menus and two header buttons of their own (FolderButtons.h). Window captions
// belong to the window manager and are left to it.
#pragma once

#include <QColor>
#include <QProxyStyle>

namespace zop {

class CVM2008 : public QProxyStyle {
  Q_OBJECT
public:
  // colourDepth: the display's bits per pixel; at 8 or fewer the dividers keep the
  // base colours.
  explicit CVM2008(int colourDepth = 32);

  // The pane whose client stays black (the generation output).
  static void MarkBlackPane(QWidget* pane);
  static bool IsBlackPane(const QWidget* pane);

  static QColor BarBackground() { return Qt::white; }
  static QColor PaneBackground() { return Qt::white; }
  static QColor BlackPaneBackground() { return Qt::black; }
  static QColor DividerColour() { return QColor(223, 232, 245); }
  static constexpr int kPopupMenuBorder = 1;

  void polish(QWidget* widget) override;
  using QProxyStyle::polish;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

private:
  bool m_bOwnDividerColour;
};

} // namespace zop
