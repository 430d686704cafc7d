// The font sample of the format dialog: "Sample Text" centred in the settings' face, size
// and colours; nothing is painted until the settings are set.
#pragma once

#include "editor/shell/SampleTextSettings.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <cstdint>

namespace zop {

class CSampleWnd : public QWidget {
  Q_OBJECT

public:
  explicit CSampleWnd(QWidget* parent = nullptr);

  // The settings being edited, read at every paint; they must outlive the sample or be
  // reset to null first.
  void SetSettings(const SampleTextSettings* settings);

  // The font for settings on a device of dpiY dots per inch: the face's first 31
  // characters, the point size as the height of a character cell.
  static QFont SampleFont(const SampleTextSettings& settings, int dpiY);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const SampleTextSettings* settings_ = nullptr;
};

// A 0x00BBGGRR colour.
QColor ColorFromColorRef(std::uint32_t color);

} // namespace zop
