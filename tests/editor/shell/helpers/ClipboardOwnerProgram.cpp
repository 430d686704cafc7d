// Puts its argument (UTF-8) on the clipboard through zopEdit's adapter, prints "set" or
// "failed", and keeps serving the selection until its standard input ends.
#include "editor/shell/ClipboardAdapter.h"
#include "platform/Utf8.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2)
    return 2;
  const bool set = zop::SetClipboardTextChecked(zop::Utf8ToUtf16(argv[1]));
  std::printf(set ? "set\n" : "failed\n");
  std::fflush(stdout);
  if (!set)
    return 1;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char byte;
    if (::read(STDIN_FILENO, &byte, 1) <= 0)
      app.quit();
  });
  return app.exec();
}
