// The palette: twelve 64-pixel macro buttons in four columns. A left-button release on a
// button with a macro hands the macro on; a right-button release opens the macro menu.
#pragma once

#include "clip/PaletteModel.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace zop::clip {

constexpr int kPaletteColumns = 4;

class CToolsPalette : public QWidget {
  Q_OBJECT
public:
  explicit CToolsPalette(QWidget* parent = nullptr);

  PaletteModel& Model() { return m_model; }
  const PaletteModel& Model() const { return m_model; }

  // The image list the buttons' image indices point into.
  void SetImages(std::vector<QImage> images);
  const QImage& ImageAt(int index) const;
  // The picture a button shows now.
  const QImage& ButtonImage(int index) const { return ImageAt(m_model.Buttons().at(index).image); }

  // Four column widths by the rows' height, without margins.
  QSize PaletteSize() const;
  // The button under a point of the palette, or -1.
  int HitTest(QPoint point) const;
  QRect ButtonRect(int index) const;

  // The tooltip of a button: its macro's file name over "description"; none without a
  // macro.
  QString ToolTipFor(int index) const;

  // The release handlers: the button under point becomes the marked one; a left release
  // on a button with a macro calls onMacroRelease (developer: Ctrl was held), a right
  // release on any button calls onMacroMenu once the event is done.
  void OnPaletteClick(Qt::KeyboardModifiers modifiers, QPoint point);
  void OnPaletteRightClick(QPoint point);

  std::function<void(const std::u16string& macroPath, bool developer)> onMacroRelease;
  std::function<void()> onMacroMenu;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

private:
  PaletteModel m_model;
  std::vector<QImage> m_images;
};

} // namespace zop::clip
