// Another program's window for zopClip to work on: a line edit holding "hello world".
// Prints "ready <window id>" once it has the focus, "key <letter>" for each Ctrl+letter
// it gets and "text <text>" for each change, and ends when its standard input ends.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// Logs Ctrl+letter keys; says "ready" at the first focus.
class ControlKeyLog final : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn && !ready_ && edit->isActiveWindow()) {
      ready_ = true;
      Say(QStringLiteral("ready %1").arg(edit->winId()));
    }
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() & Qt::ControlModifier && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
        Say(QStringLiteral("key ") + QChar(u'A' + (key->key() - Qt::Key_A)));
    }
    return QObject::eventFilter(watched, event);
  }

private:
  bool ready_ = false;
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLineEdit edit(QStringLiteral("hello world"));
  edit.setWindowTitle(QStringLiteral("text window"));
  edit.setCursorPosition(0);
  ControlKeyLog log;
  edit.installEventFilter(&log);
  QObject::connect(&edit, &QLineEdit::textChanged, [](const QString& text) { Say(QStringLiteral("text ") + text); });
  edit.show();
  edit.activateWindow();

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char byte;
    if (::read(STDIN_FILENO, &byte, 1) <= 0)
      app.quit();
  });
  return app.exec();
}
