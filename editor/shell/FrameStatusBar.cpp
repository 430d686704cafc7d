#include "editor/shell/FrameStatusBar.h"

#include <QLabel>

#include <cstdio>

namespace zop {
namespace {

constexpr int kIdleMessage = 57345;
constexpr int kCapsLock = 59137;
constexpr int kNumLock = 59138;

} // namespace

std::u16string LineIndicatorText(const CLanguageTexts& texts, int caretBlock) {
  std::u16string text = texts.String(kLineIndicator);
  while (!text.empty() && text.back() == u'9')
    text.pop_back();
  char number[16];
  std::snprintf(number, sizeof number, "%6d", caretBlock + 1);
  for (const char* c = number; *c; ++c)
    text += static_cast<char16_t>(*c);
  return text;
}

CFrameStatusBar::CFrameStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("statusBar"));
  for (std::size_t i = 0; i < kStatusIndicators.size(); ++i) {
    auto* label = new QLabel(this);
    const int id = kStatusIndicators[i];
    label->setObjectName(id ? QStringLiteral("indicator%1").arg(id) : QStringLiteral("message"));
    addPermanentWidget(label, id == 0 ? 1 : 0);
    labels_[i] = label;
  }
}

QLabel* CFrameStatusBar::Indicator(int id) const {
  for (std::size_t i = 0; i < kStatusIndicators.size(); ++i)
    if (kStatusIndicators[i] == id)
      return labels_[i];
  return nullptr;
}

void CFrameStatusBar::Reload(const CLanguageTexts& texts) {
  texts_ = texts;
  for (std::size_t i = 0; i < kStatusIndicators.size(); ++i) {
    const int id = kStatusIndicators[i];
    QLabel* label = labels_[i];
    if (id == 0)
      continue;
    // Caps and num lock have no portable state to show: they stay blank.
    const bool blank = id == kCapsLock || id == kNumLock;
    const QString text = QString::fromStdU16String(texts.String(id));
    label->setText(blank || id == kLineIndicator ? QString() : text);
    // The resource text sizes the pane.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 4);
  }
  ShowMessageText(texts.String(kIdleMessage));
  repaint();
}

void CFrameStatusBar::ShowMessageText(const std::u16string& text) {
  labels_[1]->setText(QString::fromStdU16String(text));
}

void CFrameStatusBar::UpdateLineIndicator(const ActiveViewFacts& view) {
  QLabel* label = Indicator(kLineIndicator);
  const bool edit = view.hasView && view.editView;
  label->setEnabled(edit);
  label->setText(edit ? QString::fromStdU16String(LineIndicatorText(texts_, view.caretBlock)) : QString());
}

} // namespace zop
