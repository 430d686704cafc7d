// The question whether files changed outside are read again (dialog 284).
#pragma once

#include <string>

class QWidget;

namespace zop {

enum class ReloadAnswer : int {
  Yes = -1000,
  YesForAll = -999,
  No = -998,
  NoForAll = -997, // also Escape
};

class ReloadPrompt {
public:
  virtual ~ReloadPrompt() = default;
  // Asks modally about the file at path.
  virtual ReloadAnswer AskReload(QWidget* parent, const std::u16string& path) = 0;
};

} // namespace zop
