// The picture of a macro's icon: a square in one colour with up to two characters of
// black text in its middle, in "Calibri" (Carlito stands in for it).
#pragma once

#include "icon/IconFile.h"

#include <QImage>

#include <cstdint>
#include <string>

namespace zop {

struct IconColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// A colour value as "%d" reads it ("12abc" is 12, "x" is 0), of which the low byte counts
// (256 is 0, -1 is 255).
std::uint8_t ReadColourValue(const std::u16string& text);

// The given text when it is not empty, else the icon path's name without its extension;
// either cut to its first two units.
std::u16string IconText(const std::u16string& text, const std::u16string& iconPath);

// The character height for a square of size pixels: 17 for 32, 37 for 64.
int IconTextPixelSize(int size);

// A size × size picture filled with colour, the text centred on one line. Needs a
// QGuiApplication (the fonts).
QImage CreateTextIcon(IconColour colour, int size, const std::u16string& text);

// The picture's pixels as the icon file takes them: B, G, R and FF for each.
IconBitmap ToIconBitmap(const QImage& image);

} // namespace zop
