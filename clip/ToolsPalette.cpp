/*
 * Draws the model's buttons as a grid and turns mouse releases and tooltip requests into button
 * indices through HitTest. A release on a button first marks it in the model and schedules a
 * repaint, and only then calls back, so a callback finds the chosen button already marked. The
 * pictures come from m_images, by the index each button holds.
 */
#include "clip/ToolsPalette.h"

#include "clip/ClipImages.h"
#include "clip/ClipPaths.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>

namespace zop::clip {

namespace {

// Rounds up: 12 buttons give 15 / 4 = 3 rows, 13 give 16 / 4 = 4.
int Rows(std::size_t buttons) { return static_cast<int>((buttons + kPaletteColumns - 1) / kPaletteColumns); }

} // namespace

CToolsPalette::CToolsPalette(QWidget* parent) : QWidget(parent), m_images(PaletteBaseImages()) {
  setMouseTracking(true);
  resize(PaletteSize());
}

void CToolsPalette::SetImages(std::vector<QImage> images) {
  m_images = std::move(images);
  update();
}

const QImage& CToolsPalette::ImageAt(int index) const {
  // The method returns a reference, so the null image for an index outside must outlive the call.
  static const QImage kNone;
  return index >= 0 && index < static_cast<int>(m_images.size()) ? m_images[index] : kNone;
}

QSize CToolsPalette::PaletteSize() const {
  return {kPaletteColumns * kButtonSize, Rows(m_model.Buttons().size()) * kButtonSize};
}

// Index 6 is column 2, row 1; with 64-pixel buttons its corner is at (128, 64).
QRect CToolsPalette::ButtonRect(int index) const {
  return {(index % kPaletteColumns) * kButtonSize, (index / kPaletteColumns) * kButtonSize, kButtonSize,
          kButtonSize};
}

int CToolsPalette::HitTest(QPoint point) const {
  for (int i = 0; i < static_cast<int>(m_model.Buttons().size()); ++i)
    if (ButtonRect(i).contains(point))
      return i;
  return -1;
}

QString CToolsPalette::ToolTipFor(int index) const {
  if (index < 0 || index >= static_cast<int>(m_model.Buttons().size()))
    return {};
  const std::u16string& path = m_model.Buttons()[index].macroPath;
  if (path.empty())
    return {};
  const std::u16string name = GetFileNameOfPath(path);
  // The tooltip is rich text, so a file name with & or < must be escaped to show as written.
  return QStringLiteral("<b>%1</b><br>description")
      .arg(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).toHtmlEscaped());
}

void CToolsPalette::OnPaletteClick(Qt::KeyboardModifiers modifiers, QPoint point) {
  const int index = HitTest(point);
  if (index < 0)
    return;
  m_model.MarkButton(index);
  update();
  // A copy, so the path stays valid even if the callback refills the model's buttons.
  const std::u16string path = m_model.Buttons()[index].macroPath;
  if (path.empty() || !onMacroRelease)
    return;
  onMacroRelease(path, modifiers.testFlag(Qt::ControlModifier));
}

void CToolsPalette::OnPaletteRightClick(QPoint point) {
  const int index = HitTest(point);
  if (index < 0)
    return;
  m_model.MarkButton(index);
  update();
  // As a posted message: the menu opens after this release is handled.
  QTimer::singleShot(0, this, [this] {
    // Tested when the timer fires, not at the release; with this as context the call is dropped if
    // the palette is gone by then.
    if (onMacroMenu)
      onMacroMenu();
  });
}

void CToolsPalette::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  for (int i = 0; i < static_cast<int>(m_model.Buttons().size()); ++i) {
    const QRect area = ButtonRect(i);
    const QImage& image = ButtonImage(i);
    if (!image.isNull())
      painter.drawImage(area, image);
    // Drawn after the picture, so the pressed look lies over it.
    if (m_model.Buttons()[i].marked) {
      QStyleOptionToolButton option;
      option.initFrom(this);
      option.rect = area;
      option.state |= QStyle::State_Sunken | QStyle::State_On;
      style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    }
  }
}

void CToolsPalette::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    OnPaletteClick(event->modifiers(), point);
  else if (event->button() == Qt::RightButton)
    OnPaletteRightClick(point);
}

bool CToolsPalette::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Outside the buttons HitTest's -1 gives an empty text, as a free button does, and a tip still
    // showing is hidden.
    const QString text = ToolTipFor(HitTest(help->pos()));
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), text, this);
    return true;
  }
  return QWidget::event(event);
}

} // namespace zop::clip
