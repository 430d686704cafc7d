// zopClip's own pictures, drawn rather than loaded: the application icon and the strip
// of the palette's button pictures.
#pragma once

#include <QImage>

#include <vector>

namespace zop::clip {

constexpr int kButtonSize = 64;

// The application's icon, kButtonSize square, with a transparent surround.
QImage AppIcon();

// The small window's picture: the icon drawn on white.
QImage AppIconOnWhite();

// Thirteen pictures: the twelve buttons' own (their numbers), then the free slot's.
std::vector<QImage> ButtonPictureStrip();

// The palette's image list before any macro icon: the strip twice, so that image 25 is
// the free-slot picture.
std::vector<QImage> PaletteBaseImages();

} // namespace zop::clip
