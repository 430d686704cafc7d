// zopIcon: one icon file from the command line, no window, no output, exit code 0.
#include "icon/ZopIcon.h"
#include "platform/Utf8.h"

#include <QGuiApplication>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// zopIcon reports nothing, Qt's own notices included.
void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value)
      return true;
  return false;
}

} // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(Silent);
  // The fonts need a GUI application; without a display the offscreen one serves.
  if (const char* platform = std::getenv("QT_QPA_PLATFORM"); (!platform || !*platform) && !HasDisplay())
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::vector<std::u16string> arguments;
  for (int i = 0; i < argc; ++i)
    arguments.push_back(zop::Utf8ToUtf16(argv[i]));
  int qtArgc = 1; // Qt takes none of zopIcon's arguments as its own options
  QGuiApplication application(qtArgc, argv);
  return zop::RunZopIcon(arguments);
}
