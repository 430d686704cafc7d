#include "editor/shell/CenteredMessageBox.h"

#include <QShowEvent>
#include <QString>

namespace zop {
namespace {

const QString kTitle = QStringLiteral("zopEdit");

QMessageBox::StandardButtons ButtonsFor(MessageBoxType type) {
  switch (type) {
  case MessageBoxType::OkCancel:
    return QMessageBox::Ok | QMessageBox::Cancel;
  case MessageBoxType::YesNoCancel:
    return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  case MessageBoxType::YesNo:
    return QMessageBox::Yes | QMessageBox::No;
  case MessageBoxType::Ok:
    break;
  }
  return QMessageBox::Ok;
}

// The title, the text as plain text and the buttons of type.
void Prepare(QMessageBox& box, const std::u16string& text, MessageBoxType type) {
  box.setWindowTitle(kTitle);
  box.setText(QString::fromStdU16String(text));
  box.setTextFormat(Qt::PlainText);
  box.setStandardButtons(ButtonsFor(type));
}

} // namespace

CCenteredMessageBox::CCenteredMessageBox(const std::u16string& text, MessageBoxType type,
                                         const ScreenInfo& desktop, QWidget* splash, QWidget* parent)
    : QMessageBox(parent), type_(type), desktop_(desktop), splash_(splash) {
  Prepare(*this, text, type);
  setWindowFlag(Qt::WindowStaysOnTopHint);
}

MessageBoxResult CCenteredMessageBox::Run() { return MessageBoxResultFor(exec(), type_); }

void CCenteredMessageBox::showEvent(QShowEvent* event) {
  // The base class gives the box its final size here.
  QMessageBox::showEvent(event);
  if (event->spontaneous())
    return;
  if (splash_ && splash_->isVisible())
    splash_->hide();
  const QSize frame = frameGeometry().size();
  const WindowPlace place = PlaceAtUpperThird(desktop_.DesktopRect(), frame.width(), frame.height());
  move(place.x, place.y);
}

MessageBoxResult MessageBoxResultFor(int execResult, MessageBoxType type) {
  switch (execResult) {
  case QMessageBox::Ok:
    return MessageBoxResult::Ok;
  case QMessageBox::Cancel:
    return MessageBoxResult::Cancel;
  case QMessageBox::Yes:
    return MessageBoxResult::Yes;
  case QMessageBox::No:
    return MessageBoxResult::No;
  default:
    break;
  }
  switch (type) {
  case MessageBoxType::OkCancel:
  case MessageBoxType::YesNoCancel:
    return MessageBoxResult::Cancel;
  case MessageBoxType::YesNo:
    return MessageBoxResult::No;
  case MessageBoxType::Ok:
    break;
  }
  return MessageBoxResult::Ok;
}

MessageBoxResult CQtMessageSink::ShowMessage(const std::u16string& text, MessageBoxType type) {
  CCenteredMessageBox box(text, type, desktop_, splash_);
  return box.Run();
}

MessageBoxResult CQtMessageSink::ShowPlainMessage(const std::u16string& text, MessageBoxType type) {
  QMessageBox box;
  Prepare(box, text, type);
  return MessageBoxResultFor(box.exec(), type);
}

} // namespace zop
