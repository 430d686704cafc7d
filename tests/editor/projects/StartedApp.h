// zopEdit started in this process over the real projects layer, with a profile, a
// documents folder and a program folder of the test's own; boxes are recorded and
// answered from the sink's script. The program folder holds the language files of the
// build (linked) unless it is the build's bin/ itself. A test may set further seams of the
// setup before the start.
#pragma once

#include "editor/projects/PaneWorkspace.h"
#include "editor/projects/ProjectLayer.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/ZopEditApp.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QSignalSpy>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zop::test {

inline std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

struct StartedApp {
  // programFolder ends in '/'; languagesFrom: the folder whose Languages/ it gets.
  StartedApp(const TempDir& temp, const std::string& programFolder, const std::string& languagesFrom,
             const std::function<void(AppSetup&)>& adjust = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(programFolder);
    if (!fs::exists(programFolder + "Languages"))
      fs::create_directory_symlink(fs::path(languagesFrom) / "Languages", programFolder + "Languages");
    AppSetup setup;
    setup.programFile = U16(programFolder + "zopEdit");
    setup.profilePath = U16(temp / "zopEdit.conf");
    setup.documentsFolder = U16(temp / "Documents/ZOP");
    setup.uiLanguages = {u"de_DE"};
    auto recording = std::make_unique<RecordingMessageSink>();
    boxes = recording.get();
    setup.sink = std::move(recording);
    setup.screen = std::make_unique<FixedScreenInfo>(ScreenRect{0, 0, 1000, 800});
    auto projects = std::make_unique<CProjectLayer>();
    layer = projects.get();
    setup.projects = std::move(projects);
    setup.installCrashHandler = false;
    if (adjust)
      adjust(setup);
    app = std::make_unique<CzopEditApp>(std::move(setup));
    started = app->InitInstance();
    QSignalSpy shown(app.get(), &CzopEditApp::firstIdleDone);
    shown.wait(30000);
  }

  CMainFrame& Frame() const { return *app->MainFrame(); }
  CTreeWorkspace& Tree() const { return static_cast<CTreeWorkspace&>(*layer->Tree()); }

  RecordingMessageSink* boxes = nullptr;
  CProjectLayer* layer = nullptr;
  std::unique_ptr<CzopEditApp> app;
  bool started = false;
};

} // namespace zop::test
