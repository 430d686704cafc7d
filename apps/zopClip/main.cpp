// zopClip: the QApplication and the application object beside it.
#include "clip/MainFrame.h"
#include "clip/ZopClipApp.h"
#include "clip/x11/SessionHandOff.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv); // takes Qt's own options out of argv

  zop::clip::ClipAppSetup setup;
  for (int i = 1; i < argc; ++i)
    setup.arguments.push_back(zop::Utf8ToUtf16(argv[i]));
  zop::GetOwnExecutablePath(setup.programFile);
  setup.makeHandOff = zop::MakeSessionHandOff;

  zop::clip::CzopClipApp zopClip(std::move(setup));
  if (!zopClip.InitInstance())
    return zopClip.ExitCode();
  // For the restart checks: a first instance restarts itself as soon as it is shown.
  if (const char* restart = std::getenv("ZOP_CLIP_RESTART_WHEN_SHOWN");
      restart && std::strcmp(restart, "1") == 0 && !zopClip.IsRestarted())
    QTimer::singleShot(0, &zopClip, [&zopClip] { zopClip.RestartProgram(); });
  const int result = application.exec();
  zopClip.ExitInstance();
  return result;
}
