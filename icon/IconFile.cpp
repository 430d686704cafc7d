#include "icon/IconFile.h"

#include "platform/FileSystem.h"

namespace zop {

namespace {

constexpr std::uint32_t kHeaderSize = 6;
constexpr std::uint32_t kDirectoryEntrySize = 16;
constexpr std::uint32_t kBitmapHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 32;

void PutU8(std::string& out, std::uint32_t value) { out += static_cast<char>(value & 0xFF); }

void PutU16(std::string& out, std::uint32_t value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}

void PutU32(std::string& out, std::uint32_t value) {
  PutU16(out, value);
  PutU16(out, value >> 16);
}

// Rows are padded to whole 32-bit words.
std::uint32_t RowBytes(std::uint32_t width, std::uint32_t bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

std::uint32_t ColourBytes(const IconBitmap& image) {
  return RowBytes(image.width, kBitsPerPixel) * image.height;
}

std::uint32_t MaskBytes(const IconBitmap& image) { return RowBytes(image.width, 1) * image.height; }

std::uint32_t ImageBytes(const IconBitmap& image) {
  return kBitmapHeaderSize + ColourBytes(image) + MaskBytes(image);
}

void PutDirectoryEntry(std::string& out, const IconBitmap& image, std::uint32_t offset) {
  PutU8(out, image.width);
  PutU8(out, image.height);
  PutU8(out, 0); // colour count: none below 8 bits per pixel
  PutU8(out, 0);
  PutU16(out, 1); // planes
  PutU16(out, kBitsPerPixel);
  PutU32(out, ImageBytes(image));
  PutU32(out, offset);
}

void PutImage(std::string& out, const IconBitmap& image) {
  PutU32(out, kBitmapHeaderSize);
  PutU32(out, image.width);
  PutU32(out, image.height * 2); // colour rows and mask rows
  PutU16(out, 1);
  PutU16(out, kBitsPerPixel);
  PutU32(out, 0); // uncompressed
  PutU32(out, ColourBytes(image) + MaskBytes(image));
  for (int i = 0; i < 4; ++i)
    PutU32(out, 0); // resolutions, colours used, important colours
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  if (image.pixels.size() != row * image.height) {
    out.append(row * image.height, '\0'); // not an image of its size: black
  } else {
    for (int y = image.height - 1; y >= 0; --y)
      out.append(reinterpret_cast<const char*>(image.pixels.data()) + y * row, row);
  }
  out.append(MaskBytes(image), '\0'); // every pixel opaque
}

} // namespace

std::string BuildIconFileBytes(const std::vector<IconBitmap>& images) {
  std::string out;
  PutU16(out, 0);
  PutU16(out, 1); // an icon, not a cursor
  PutU16(out, static_cast<std::uint32_t>(images.size()));
  std::uint32_t offset = kHeaderSize + kDirectoryEntrySize * static_cast<std::uint32_t>(images.size());
  for (const IconBitmap& image : images) {
    PutDirectoryEntry(out, image, offset);
    offset += ImageBytes(image);
  }
  for (const IconBitmap& image : images)
    PutImage(out, image);
  return out;
}

bool WriteIconFile(const std::u16string& path, const std::vector<IconBitmap>& images) {
  const std::string bytes = BuildIconFileBytes(images);
  return ReplaceFileWhole(ToNativePath(path),
                          [&bytes](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); });
}

} // namespace zop
