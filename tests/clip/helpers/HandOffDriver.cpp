// zopClip's side of the X11 end-to-end run: starts the text window program, waits until
// the session's focus tracker has seen its window, runs a palette action on the macro and
// waits for the window's text to change. Prints what happened, one fact a line:
//   tracked yes|no, result done|not answered, message <text>, restart,
//   window: <line of the text window> (its keys and text changes)
//   driver <text window program> <macro path> [<text to wait for>]
#include "clip/ClipMacroHandOff.h"
#include "clip/x11/SessionHandOff.h"
#include "foundation/MessageSink.h"
#include "platform/Utf8.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kGenerousMs = 20000;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class PrintingSink final : public zop::MessageSink {
public:
  zop::MessageBoxResult ShowMessage(const std::u16string& text, zop::MessageBoxType) override {
    std::string line = zop::Utf16ToUtf8(text);
    for (std::size_t at; (at = line.find('\n')) != std::string::npos;)
      line.replace(at, 1, "\\n");
    Say("message " + line);
    return zop::MessageBoxResult::Ok;
  }
};

class PrintingRestart final : public zop::RestartHook {
public:
  void RestartProgram() override { Say("restart"); }
};

// The window program's lines, passed on as they come.
class Window {
public:
  explicit Window(const QString& program) {
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
      while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        lines_.push_back(line);
        Say("window: " + line.toStdString());
      }
    });
    process_.start(program, {});
  }
  ~Window() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kGenerousMs))
      process_.kill();
  }

  // Handles events until a line starts with prefix; that line, or empty after the limit.
  QString WaitFor(const QString& prefix) {
    QDeadlineTimer deadline(kGenerousMs);
    while (!deadline.hasExpired()) {
      for (const QString& line : lines_)
        if (line.startsWith(prefix))
          return line;
      process_.waitForReadyRead(50);
      QCoreApplication::processEvents();
    }
    return {};
  }

private:
  QProcess process_;
  QStringList lines_;
};

bool WaitUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(kGenerousMs);
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3)
    return 2;
  Window window(QString::fromLocal8Bit(argv[1]));
  const QString ready = window.WaitFor(QStringLiteral("ready "));
  if (ready.isEmpty()) {
    Say("no window");
    return 1;
  }
  const std::uint64_t windowId = ready.mid(6).toULongLong();

  PrintingSink messages;
  PrintingRestart restart;
  zop::HandOffParts parts = zop::MakeSessionHandOffParts();
  const zop::FocusTracker& tracker = *parts.tracker;
  zop::ClipMacroHandOff handOff(std::move(parts), zop::HandOffServices{messages, restart});
  handOff.Start();
  if (tracker.FollowsOtherPrograms())
    Say(WaitUntil([&] { return tracker.LastForeignWindow() == windowId; }) ? "tracked yes" : "tracked no");

  const zop::HandOffResult result = handOff.ApplyMacro(zop::Utf8ToUtf16(argv[2]));
  Say(result == zop::HandOffResult::Done ? "result done" : "result not answered");
  if (argc > 3 && *argv[3])
    window.WaitFor(QStringLiteral("text ") + QString::fromUtf8(argv[3]));
  handOff.Stop();
  return 0;
}
