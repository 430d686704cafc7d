#include "icon/ZopIcon.h"

namespace zop {

namespace {

constexpr int kSmallIconSize = 32;
constexpr int kLargeIconSize = 64;

const std::u16string& ArgumentAt(const std::vector<std::u16string>& arguments, std::size_t at) {
  static const std::u16string kNone;
  return at < arguments.size() ? arguments[at] : kNone;
}

} // namespace

bool MakeTextIconFile(const std::u16string& iconPath, IconColour colour, const std::u16string& text) {
  const std::u16string shown = IconText(text, iconPath);
  return WriteIconFile(iconPath, {ToIconBitmap(CreateTextIcon(colour, kSmallIconSize, shown)),
                                  ToIconBitmap(CreateTextIcon(colour, kLargeIconSize, shown))});
}

int RunZopIcon(const std::vector<std::u16string>& arguments) {
  const std::u16string& iconPath = ArgumentAt(arguments, 1);
  const IconColour colour{ReadColourValue(ArgumentAt(arguments, 2)), ReadColourValue(ArgumentAt(arguments, 3)),
                          ReadColourValue(ArgumentAt(arguments, 4))};
  // Without a path there is no file to create; the result is not reported either way.
  if (!iconPath.empty())
    MakeTextIconFile(iconPath, colour, ArgumentAt(arguments, 5));
  return 0;
}

} // namespace zop
