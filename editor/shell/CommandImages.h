// zopEdit's own 16 x 16 images: the image of each command that the toolbar and the menus
// show with one, and the icons of the file kinds, panes and program by their resource ids.
// They are drawn from a table, so the program needs no image files.
#pragma once

#include <span>

class QIcon;

namespace zop {

// Resource ids of the icons (the ids of the kinds' string entries where they have one).
enum class IconResource : int {
  Program = 128,
  Type = 119,
  Script = 120,
  Pattern = 121,
  Main = 122,
  Input = 123,
  Output = 124,
  Robot = 136,
  Configuration = 140,
  Docu = 141,
  Help = 147,
  Workspace = 381,
  Solution = 382,
};

// The image of command; a null icon for a command without one.
QIcon CommandImage(int command);
// The icon of a resource id; a null icon for an unknown id.
QIcon ResourceIcon(int resource);
QIcon ResourceIcon(IconResource resource);

// The commands that have an image, in no particular order.
std::span<const int> CommandsWithImages();

} // namespace zop
