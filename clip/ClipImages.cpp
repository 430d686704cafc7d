/*
 * Paints the pictures in memory with QPainter on square images of kButtonSize, so no picture file
 * is read. Each picture starts from Blank, which sets size, format and background. The palette
 * list is built from the button strip, and callers find pictures by their position, so the order
 * of the pushes matters.
 */
#include "clip/ClipImages.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace zop::clip {

namespace {

constexpr int kButtonPictures = 12;

QImage Blank(QColor colour) {
  QImage image(kButtonSize, kButtonSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

QFont PictureFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

} // namespace

QImage AppIcon() {
  // A clipboard: the board, a sheet on it and the clip at its top.
  QImage image = Blank(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x8B, 0x5A, 0x2B));
  painter.drawRoundedRect(QRectF(8, 6, 48, 54), 5, 5);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(14, 14, 36, 40));
  painter.setBrush(QColor(0x70, 0x70, 0x70));
  painter.drawRoundedRect(QRectF(22, 2, 20, 10), 3, 3);
  painter.setPen(QColor(0x1F, 0x4E, 0x9A));
  painter.setFont(PictureFont(17, true));
  painter.drawText(QRectF(14, 14, 36, 40), Qt::AlignCenter, QStringLiteral("zop"));
  return image;
}

QImage AppIconOnWhite() {
  QImage image = Blank(Qt::white);
  QPainter painter(&image);
  painter.drawImage(0, 0, AppIcon());
  return image;
}

std::vector<QImage> ButtonPictureStrip() {
  std::vector<QImage> strip;
  for (int i = 0; i < kButtonPictures; ++i) {
    QImage image = Blank(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&image);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // With a one-pixel pen drawRect covers one pixel more than its width, so 63 puts the right
    // edge on column 63, the last of 64.
    painter.drawRect(0, 0, kButtonSize - 1, kButtonSize - 1);
    painter.setFont(PictureFont(28, false));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i + 1));
    // The painter is still active, so QImage makes a deep copy here, with the number already
    // drawn.
    strip.push_back(image);
  }
  QImage free = Blank(Qt::white);
  QPainter painter(&free);
  QPen pen(QColor(0xA0, 0xA0, 0xA0));
  pen.setStyle(Qt::DashLine);
  painter.setPen(pen);
  // The edge runs from pixel 6 to 6 + 51 = 57, leaving six pixels free on either side.
  painter.drawRect(6, 6, kButtonSize - 13, kButtonSize - 13);
  painter.end();
  strip.push_back(free);
  return strip;
}

std::vector<QImage> PaletteBaseImages() {
  std::vector<QImage> images = ButtonPictureStrip();
  // A vector must not insert a range of itself, hence the copy. 13 + 13 gives indexes 0 to 25,
  // with the free slot at 12 and 25.
  const std::vector<QImage> again = images;
  images.insert(images.end(), again.begin(), again.end());
  return images;
}

} // namespace zop::clip
