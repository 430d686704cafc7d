// Where the manual and the web addresses go: the desktop's handler for the URL. Tests
// install one that records the URLs.
#pragma once

#include <string>

namespace zop {

class UrlOpener {
public:
  virtual ~UrlOpener() = default;
  // Opens url; failures report nothing.
  virtual void OpenUrl(const std::u16string& url) = 0;
};

// The desktop's handler (QDesktopServices).
class CQtUrlOpener final : public UrlOpener {
public:
  void OpenUrl(const std::u16string& url) override;
};

} // namespace zop
