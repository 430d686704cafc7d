// The splash shown while zopEdit starts: its picture with the version, on top of every
// window and without a taskbar entry. Keys on it are eaten; a left, right or middle press
// on it removes it. Nothing removes it on a timer: the application removes it at the
// first such press anywhere (IsSplashRemovingPress) and holds it through a QPointer, as
// the splash deletes itself.
#pragma once

#include "editor/shell/ScreenInfo.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QEvent;

namespace zop {

class CSplashWnd : public QWidget {
  Q_OBJECT

public:
  CSplashWnd();

  // The picture; null when it could not be loaded.
  const QPixmap& Bitmap() const { return bitmap_; }
  // Hides the window and deletes it once control is back in the event loop.
  void Remove();

  static QString VersionText();
  static QFont VersionFont();
  // Where the version text goes in a client rectangle.
  static QRect TextBand(const QRect& client);

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap bitmap_;
};

// Creates the splash at the upper third of the desktop, sized to its picture, and shows it.
QPointer<CSplashWnd> ShowSplashWindow(const ScreenInfo& desktop);

// A press that removes the splash: the left, right or middle button, in a window or on
// its frame.
bool IsSplashRemovingPress(const QEvent& event);

} // namespace zop
