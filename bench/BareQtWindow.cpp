// The reference peer of zopEdit's start-up: an empty maximised main window that quits as
// soon as the event loop first has nothing to do.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.showMaximized();
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return app.exec();
}
