#include "foundation/TextFileSettings.h"

#include <utility>

namespace zop {
namespace {

TextFileSettings& Settings() {
  static TextFileSettings settings;
  return settings;
}

} // namespace

const TextFileSettings& TheTextFileSettings() { return Settings(); }

TextFileSettings InstallTextFileSettings(TextFileSettings settings) {
  return std::exchange(Settings(), std::move(settings));
}

} // namespace zop
