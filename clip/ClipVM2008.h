// zopClip's look, a smaller form of zopEdit's: the Fusion style, push buttons without a
// face of their own, and the palette's pressed button drawn with the dark blue edge of a pressed tool button.
#pragma once

#include <QProxyStyle>

namespace zop::clip {

class CVM2008 : public QProxyStyle {
  Q_OBJECT
public:
  CVM2008();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

} // namespace zop::clip
