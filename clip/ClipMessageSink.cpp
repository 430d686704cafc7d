/*
 * Shows a text in a modal QMessageBox with the buttons its type asks for, and maps the pressed
 * button back to a MessageBoxResult. The call returns only when the box is closed.
 */
#include "clip/ClipMessageSink.h"

#include <QMessageBox>
#include <QString>

namespace zop::clip {

namespace {

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MessageBoxResult CClipMessageSink::ShowMessage(const std::u16string& text, MessageBoxType type) {
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (type == MessageBoxType::OkCancel)
    buttons = QMessageBox::Ok | QMessageBox::Cancel;
  else if (type == MessageBoxType::YesNo)
    buttons = QMessageBox::Yes | QMessageBox::No;
  QMessageBox box(QMessageBox::NoIcon, ToQString(kClipTitle), ToQString(text), buttons);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  switch (box.exec()) {
  case QMessageBox::Cancel:
    return MessageBoxResult::Cancel;
  case QMessageBox::Yes:
    return MessageBoxResult::Yes;
  case QMessageBox::No:
    return MessageBoxResult::No;
  default:
    // Ok has no case of its own and arrives here; any other unlisted result of a Yes/No question
    // counts as No.
    return type == MessageBoxType::YesNo ? MessageBoxResult::No : MessageBoxResult::Ok;
  }
}

} // namespace zop::clip
