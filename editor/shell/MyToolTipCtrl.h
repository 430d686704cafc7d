// The in-place tooltip of the project tree: a label its owner sets (bold or not), shown
// beside the item and kept on screen; leaving the owner or clicking the tooltip hides it,
// and the click goes on to the owner. The three delays are kept here for the owner.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <string>

namespace zop {

class CMyToolTipCtrl : public QLabel {
  Q_OBJECT
public:
  // The cursor height the placement keeps free below the cursor.
  static constexpr int kCursorHeight = 32;

  explicit CMyToolTipCtrl(QWidget* owner);

  void SetLabel(const std::u16string& label);
  const std::u16string& Label() const { return m_strLabel; }
  void SetBoldLabel(bool bold);
  bool BoldLabel() const { return m_bBoldLabel; }
  QWidget* Owner() const { return m_owner; }

  // The tooltip font one pixel larger, bold when asked.
  QFont LabelFont() const;
  // The label's size: several lines for a label with line breaks.
  QSize MeasureLabel() const;

  // Where a tooltip of size at location goes so that it stays inside workArea: above the
  // cursor when it would pass the bottom, left of it (or at the right edge) when it would
  // pass the right edge.
  static QPoint PlaceOnScreen(QPoint location, QSize size, QPoint cursor, int cursorHeight, QRect workArea);

  // Shows the label at location (global), sized to it, on top; Deactivate hides it.
  void Activate(QPoint location);
  void Deactivate();

  int m_nInitialDelay = 0;
  int m_nReshowDelay = 0;
  int m_nAutoPopDelay = 0;

protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  // The widget the clicks go to: the owner's viewport for a scroll area.
  QWidget* ClickTarget() const;

  QPointer<QWidget> m_owner;
  std::u16string m_strLabel;
  bool m_bBoldLabel = false;
};

} // namespace zop
