#include "icon/TextIcon.h"

#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <cstring>

namespace zop {

namespace {

// a * b / c rounded to the nearest integer, for the positive values used here.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::uint8_t ReadColourValue(const std::u16string& text) {
  return static_cast<std::uint8_t>(static_cast<unsigned>(LeadingInteger(text)) & 0xFF);
}

std::u16string IconText(const std::u16string& text, const std::u16string& iconPath) {
  std::u16string result = text.empty() ? GetPathPart(iconPath, PathPart::BaseName) : text;
  if (result.size() > 2)
    result.resize(2);
  return result;
}

int IconTextPixelSize(int size) {
  // Points of a third of the square, at 96 dots per inch, taken as points once more.
  return MulDiv(MulDiv(size / 3, 96, 72), 96, 72);
}

QImage CreateTextIcon(IconColour colour, int size, const std::u16string& text) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(QColor(colour.red, colour.green, colour.blue));
  if (text.empty())
    return image;
  QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
  QFont font(QStringLiteral("Calibri"));
  font.setWeight(QFont::Normal);
  font.setPixelSize(IconTextPixelSize(size));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter | Qt::TextSingleLine, ToQString(text));
  return image;
}

IconBitmap ToIconBitmap(const QImage& image) {
  // Format_RGB32 keeps each pixel as 0xFFRRGGBB: in memory B, G, R, FF.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  IconBitmap bitmap;
  bitmap.width = rgb.width();
  bitmap.height = rgb.height();
  const std::size_t row = static_cast<std::size_t>(bitmap.width) * 4;
  bitmap.pixels.resize(row * bitmap.height);
  for (int y = 0; y < bitmap.height; ++y) {
    const uchar* line = rgb.constScanLine(y);
    std::uint8_t* out = bitmap.pixels.data() + y * row;
    std::memcpy(out, line, row);
    for (std::size_t x = 3; x < row; x += 4)
      out[x] = 0xFF;
  }
  return bitmap;
}

} // namespace zop
