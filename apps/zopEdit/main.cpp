// zopEdit: the QApplication, the application object beside it, and the layers above the
// shell that the application reaches through its interfaces.
#include "editor/projects/ProjectLayer.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/ZopEditApp.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv); // takes Qt's own options out of argv

  zop::AppSetup setup;
  for (int i = 1; i < argc; ++i)
    setup.arguments.push_back(zop::Utf8ToUtf16(argv[i]));
  zop::GetOwnExecutablePath(setup.programFile);
  setup.projects = std::make_unique<zop::CProjectLayer>();

  zop::CzopEditApp zopEdit(std::move(setup));
  if (!zopEdit.InitInstance())
    return zopEdit.HandedOver() ? 0 : 1;
  // For start-up checks and timings: end as soon as the window is on screen, closing it
  // first as a user would (a bare quit closes the floating panes in any order).
  if (const char* quit = std::getenv("ZOP_EDIT_QUIT_WHEN_SHOWN"); quit && std::strcmp(quit, "1") == 0)
    QObject::connect(
        &zopEdit, &zop::CzopEditApp::firstIdleDone, &application,
        [&zopEdit] {
          zopEdit.MainFrame()->close();
          QApplication::quit();
        },
        Qt::QueuedConnection);
  const int result = application.exec();
  zopEdit.ExitInstance();
  return result;
}
