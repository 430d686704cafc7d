// The .ico file zopIcon writes: a header, one directory entry per image, then each image
// as a bitmap header, its colour rows bottom up and an all-opaque mask of one bit per
// pixel. Always 32 bits per pixel, so no colour table is needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zop {

// One square or rectangular image: 4 bytes per pixel (B, G, R, then the fourth byte),
// rows top down, as a 32-bit QImage holds them.
struct IconBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels; // width * height * 4 bytes
};

// The whole file for the images in order.
std::string BuildIconFileBytes(const std::vector<IconBitmap>& images);

// Writes the file whole or not at all (a temporary file renamed over the target); false
// when it cannot be written (a missing folder, no permission).
bool WriteIconFile(const std::u16string& path, const std::vector<IconBitmap>& images);

} // namespace zop
