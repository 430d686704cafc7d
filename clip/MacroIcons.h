// The icons of the macros: the ".ico" file beside each macro's MAIN script, relative to
// the installation folder, loaded at 64 and at 32 pixels.
#pragma once

#include "clip/MacroList.h"

#include <QImage>

#include <string>
#include <vector>

namespace zop {
class MessageSink;
}

namespace zop::clip {

constexpr int kMacroIconSize = 64;
constexpr int kMenuIconSize = 32;

struct MacroIcon {
  QImage large; // the palette button's picture
  QImage small; // the macro menu's
};

struct MacroIconsLoaded {
  bool ok = false; // false: a macro path was absolute, zopClip ends
  std::vector<MacroIcon> icons; // in loading order; macro.image - kFirstMacroImage indexes it
};

// The picture of size × size pixels in an image file: the image of that size when the
// file holds several, else the largest one scaled; null when none can be read.
QImage LoadIconImage(const std::u16string& path, int size);

// Loads every macro's icon with ZOP_INSTALL_DIR as the current folder (when it is set).
// Each macro that got its icon has its own image index; one whose icon failed has none
// and "Failure loading icon: \n <path>" was shown. An absolute macro path shows the same
// and ends the loading.
MacroIconsLoaded LoadMacroIcons(std::vector<MacroRecord>& macros, MessageSink& messages);

} // namespace zop::clip
