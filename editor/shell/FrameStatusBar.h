// The main window's status bar: seven indicators (252, the message pane, 253, the line
// indicator 254, 255, caps lock and num lock) with the texts of the language table.
#pragma once

#include "editor/shell/ActiveViewSource.h"
#include "editor/shell/LanguageTexts.h"

#include <QStatusBar>

#include <array>
#include <string>

class QLabel;

namespace zop {

// The indicators in order; 0 is the message pane.
inline constexpr std::array<int, 7> kStatusIndicators = {252, 0, 253, 254, 255, 59137, 59138};
inline constexpr int kLineIndicator = 254;

// String 254 without its trailing '9's, then the line (0 first) plus 1 in six places.
std::u16string LineIndicatorText(const CLanguageTexts& texts, int caretBlock);

class CFrameStatusBar : public QStatusBar {
  Q_OBJECT
public:
  explicit CFrameStatusBar(QWidget* parent = nullptr);

  // The indicators again with texts' texts, and the idle message (57345).
  void Reload(const CLanguageTexts& texts);
  void ShowMessageText(const std::u16string& text);
  // The line of an editor view, enabled; otherwise empty and disabled.
  void UpdateLineIndicator(const ActiveViewFacts& view);

  // The indicator's label; id 0 is the message pane.
  QLabel* Indicator(int id) const;

private:
  std::array<QLabel*, kStatusIndicators.size()> labels_{};
  CLanguageTexts texts_;
};

} // namespace zop
