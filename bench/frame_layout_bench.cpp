// zopEdit's main window switching between the layouts "2-Pages" and "Default" (offscreen):
// prints the median time of one switch, and fails when 1,000 switches leave more than
// 2 MiB of resident memory beyond what 100 left, or when a switch made or lost a pane.

#include "BenchHarness.h"

#include "editor/shell/MainFrame.h"
#include "editor/shell/PaneLayouts.h"
#include "editor/shell/ZopEditApp.h"

#include <QApplication>
#include <QDockWidget>
#include <QPixmapCache>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

using namespace zop::bench;

constexpr int kSwitches = 1000;
constexpr int kEarlySwitches = 100;
constexpr long kGrowthLimitKiB = 2048;

class NoBoxes final : public zop::MessageSink {
public:
  zop::MessageBoxResult ShowMessage(const std::u16string&, zop::MessageBoxType) override {
    return zop::MessageBoxResult::Ok;
  }
};

class NoProjects final : public zop::ProjectServices {
public:
  bool OpenProject(zop::CzopEditApp&, const std::u16string&) override { return false; }
  std::u16string OpenProjectPath() const override { return u""; }
  bool LoadDocSettings(zop::CzopEditApp&) override { return false; }
  void SetDefaultDocSettings() override {}
};

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

int Run(int argc, char** argv) {
  TempFolder folder;
  if (::mkdir((folder / "runtime").c_str(), 0700) != 0)
    Fail("cannot make the runtime folder");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
  // The offscreen platform says for each floating pane what it cannot do.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtWarningMsg)
      std::fprintf(stderr, "%s\n", qPrintable(text));
  });
  QApplication application(argc, argv);
  // Without Qt's pixmap cache: the style caches what it paints for each new size and
  // state up to the cache's limit (10 MiB; about 2.3 KiB a switch here), which says
  // nothing about what a switch leaves behind.
  QPixmapCache::setCacheLimit(0);

  zop::AppSetup setup;
  setup.programFile = Utf16(folder / "bin/zopEdit");
  setup.profilePath = Utf16(folder / "zopEdit.conf");
  setup.documentsFolder = Utf16(folder / "Documents/ZOP");
  setup.uiLanguages = {u"de_DE"};
  setup.sink = std::make_unique<NoBoxes>();
  setup.projects = std::make_unique<NoProjects>();
  setup.installCrashHandler = false;
  zop::CzopEditApp app(std::move(setup));
  if (!app.InitInstance())
    Fail("zopEdit did not start");
  QApplication::processEvents();
  zop::CMainFrame& frame = *app.MainFrame();

  std::vector<double> ms;
  long earlyKiB = 0;
  for (int i = 1; i <= kSwitches; ++i) {
    const Clock::time_point start = Clock::now();
    frame.SetLayout(i % 2 ? zop::kLayout2Pages : zop::kLayoutDefault);
    QApplication::processEvents();
    // What deleteLater left, as a running event loop would delete it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ms.push_back(MsSince(start));
    if (i == kEarlySwitches)
      earlyKiB = ResidentKiB();
  }
  const long lateKiB = ResidentKiB();
  const auto panes = frame.findChildren<QDockWidget*>().size();

  std::printf("\nLayout switches 2-Pages <-> Default (offscreen), %d switches\n", kSwitches);
  std::printf("  median per switch %10.3f ms\n", Median(ms));
  std::printf("  resident after %d: %ld KiB, after %d: %ld KiB (growth %ld KiB, limit %ld)\n", kEarlySwitches,
              earlyKiB, kSwitches, lateKiB, lateKiB - earlyKiB, kGrowthLimitKiB);
  std::printf("  docking panes: %lld\n", static_cast<long long>(panes));
  if (lateKiB - earlyKiB > kGrowthLimitKiB)
    Fail("resident memory grew by more than 2 MiB between 100 and 1,000 switches");
  if (panes != zop::kPaneCount)
    Fail("the switches changed the number of docking panes");
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  return zop::bench::Main("frame_layout_bench", [&] { return Run(argc, argv); });
}
