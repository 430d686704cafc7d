// The small window: zopClip's icon on white, 64 by 64 pixels. Dragging it outside its
// middle ninth moves the whole frame.
#pragma once

#include <QImage>
#include <QWidget>

namespace zop::clip {

class CMainSmall : public QWidget {
  Q_OBJECT
public:
  explicit CMainSmall(QWidget* parent);

  const QImage& Picture() const { return m_picture; }
  // Its rectangle on the screen.
  QRect ScreenRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  QImage m_picture;
};

} // namespace zop::clip
