/*
 * Finds the icon file belonging to each macro path and reads it at two sizes, numbering the
 * results for the palette's image list. A bad icon costs just that macro its picture, while a path
 * that cannot be used stops the whole loading.
 */
#include "clip/MacroIcons.h"

#include "clip/ClipPaths.h"
#include "clip/PaletteModel.h"
#include "foundation/FullPath.h"
#include "foundation/MessageSink.h"
#include "foundation/SetCurrentDirectory.h"
#include "platform/Process.h"

#include <QImageReader>
#include <QString>

#include <memory>

namespace zop::clip {

namespace {

constexpr char16_t kIconFailure[] = u"Failure loading icon: \n ";

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QImage LoadIconImage(const std::u16string& path, int size) {
  QImageReader reader(ToQString(FileCallPath(path)));
  QImage best;
  // A reader may report 0 images for a format it cannot count, so at least one read is tried.
  const int count = std::max(reader.imageCount(), 1);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i))
      break;
    QImage image = reader.read();
    if (image.isNull())
      continue;
    if (image.width() == size && image.height() == size)
      return image;
    // Compared by area, so of 16, 32 and 48 pixel images the 48 one is kept for scaling.
    if (best.isNull() || image.width() * image.height() > best.width() * best.height())
      best = std::move(image);
  }
  if (best.isNull())
    return best;
  return best.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

MacroIconsLoaded LoadMacroIcons(std::vector<MacroRecord>& macros, MessageSink& messages) {
  MacroIconsLoaded loaded;
  // Declared outside the if so that the object lives until the function returns, covering every
  // path resolved in the loop.
  std::unique_ptr<CSetCurrentDirectory> installFolder;
  if (std::u16string folder; FindEnvironmentVariable(u"ZOP_INSTALL_DIR", folder))
    installFolder = std::make_unique<CSetCurrentDirectory>(FileCallPath(folder));

  for (MacroRecord& macro : macros) {
    macro.image = -1;
    const std::u16string iconPath = ChangeExtensionToIco(macro.macroPath);
    std::u16string absolute;
    if (!IsRelativePath(iconPath) || !GetFullPath(iconPath, absolute)) {
      // Told, not left silent: zopClip ends after this box.
      messages.ShowMessage(kIconFailure + iconPath, MessageBoxType::Ok);
      // ok is still false here; the icons loaded so far go back with it.
      return loaded;
    }
    MacroIcon icon{LoadIconImage(absolute, kMacroIconSize), LoadIconImage(absolute, kMenuIconSize)};
    if (icon.large.isNull()) {
      messages.ShowMessage(kIconFailure + absolute, MessageBoxType::Ok);
      continue;
    }
    // Numbered by icons loaded, not by macros: if the second of three fails, the third gets
    // kFirstMacroImage + 1, leaving no gap.
    macro.image = kFirstMacroImage + static_cast<int>(loaded.icons.size());
    loaded.icons.push_back(std::move(icon));
  }
  loaded.ok = true;
  return loaded;
}

} // namespace zop::clip
