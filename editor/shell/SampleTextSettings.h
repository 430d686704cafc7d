// What the font sample reads of the editor's format settings being edited.
#pragma once

#include <cstdint>
#include <string>

namespace zop {

class SampleTextSettings {
public:
  virtual ~SampleTextSettings() = default;
  virtual std::u16string FaceName() const = 0;
  virtual int PointSize() const = 0;
  // Colours as 0x00BBGGRR.
  virtual std::uint32_t TextColor() const = 0;
  virtual std::uint32_t BackgroundColor() const = 0;
};

} // namespace zop
