// zopEdit's message box: titled "zopEdit", on top of every window, centred across the
// desktop with its centre at a third of the desktop's height; a showing splash is hidden
// first so that it never covers the box.
#pragma once

#include "editor/shell/ScreenInfo.h"
#include "foundation/MessageSink.h"

#include <QMessageBox>
#include <QPointer>

#include <string>

namespace zop {

class CCenteredMessageBox : public QMessageBox {
  Q_OBJECT

public:
  // The desktop must outlive the box; splash may be null.
  CCenteredMessageBox(const std::u16string& text, MessageBoxType type, const ScreenInfo& desktop,
                      QWidget* splash = nullptr, QWidget* parent = nullptr);

  // Shows the box modally: the button chosen. Closing the box counts as its Cancel or No.
  MessageBoxResult Run();

protected:
  void showEvent(QShowEvent* event) override;

private:
  MessageBoxType type_;
  const ScreenInfo& desktop_;
  QPointer<QWidget> splash_;
};

// The answer of an ended QMessageBox run (exec's value) for a box of type.
MessageBoxResult MessageBoxResultFor(int execResult, MessageBoxType type);

// The sink zopEdit installs: centred boxes, and plain ones where Qt puts them.
class CQtMessageSink final : public MessageSink {
public:
  // The desktop must outlive the sink.
  explicit CQtMessageSink(const ScreenInfo& desktop) : desktop_(desktop) {}

  // The splash that a centred box hides; it may go away at any time.
  void SetSplash(QWidget* splash) { splash_ = splash; }

  MessageBoxResult ShowMessage(const std::u16string& text, MessageBoxType type) override;
  MessageBoxResult ShowPlainMessage(const std::u16string& text, MessageBoxType type) override;

private:
  const ScreenInfo& desktop_;
  QPointer<QWidget> splash_;
};

} // namespace zop
