#include "editor/shell/SampleWnd.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace zop {
namespace {

constexpr std::size_t kMaxFaceName = 31;

} // namespace

CSampleWnd::CSampleWnd(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted, or on purpose none: no background is erased.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSampleWnd::SetSettings(const SampleTextSettings* settings) {
  settings_ = settings;
  update();
}

QFont CSampleWnd::SampleFont(const SampleTextSettings& settings, int dpiY) {
  const std::u16string face = settings.FaceName().substr(0, kMaxFaceName);
  QFont font(QString::fromStdU16String(face));
  const int cellHeight = static_cast<int>(std::lround(settings.PointSize() * static_cast<double>(dpiY) / 72.0));
  if (cellHeight <= 0)
    return font;
  // The height names the whole cell (ascent and descent); Qt's pixel size the em.
  font.setPixelSize(cellHeight);
  const int measured = QFontMetrics(font).height();
  if (measured > 0)
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight * static_cast<double>(cellHeight) / measured))));
  return font;
}

void CSampleWnd::paintEvent(QPaintEvent*) {
  if (!settings_)
    return;
  // Drawn off screen first, then copied whole, so that the sample never flickers.
  QImage image(size(), QImage::Format_RGB32);
  {
    QPainter painter(&image);
    painter.fillRect(image.rect(), ColorFromColorRef(settings_->BackgroundColor()));
    painter.setFont(SampleFont(*settings_, logicalDpiY()));
    painter.setPen(ColorFromColorRef(settings_->TextColor()));
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Sample Text"));
  }
  QPainter(this).drawImage(0, 0, image);
}

QColor ColorFromColorRef(std::uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

} // namespace zop
