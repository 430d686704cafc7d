// zopEdit running zopGen (offscreen): the launch's overhead over a plain QProcess run of
// the same command line, the time from Stop to the end of the run, and the resident
// memory that launches leave. Its program name ends in "zopEdit", so zopGen writes its
// message records as under the product. Run as "zopGen" (a link in its folder) it is the
// child that ignores the cancel request.
//
// Prints:
//   - the median of 50 runs of hello.zop through Start (Start to the end reaching the
//     frame) and of 50 QProcess runs, and their difference (wanted: at most 20 ms);
//   - the median of 10 Stops: zopGen waiting for input (wanted: below 500 ms, it ends by
//     itself), a child that ignores the cancel (wanted: 500 to 600 ms);
// and fails only when 200 launches leave more than 3 MiB of resident memory beyond what
// 20 left, or when a run does not end as it should.

#include "BenchHarness.h"

#include "editor/projects/GenerationDoc.h"
#include "editor/projects/ProjectLayer.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/PaneGeneration.h"
#include "editor/shell/RegisteredMessages.h"
#include "editor/shell/ZopEditApp.h"

#include <QApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace zop::bench;

constexpr int kRuns = 50;
constexpr int kStops = 10;
constexpr int kEarlyLaunches = 20;
constexpr int kLaunches = 200;
constexpr long kGrowthLimitKiB = 3072;

class NoBoxes final : public zop::MessageSink {
public:
  zop::MessageBoxResult ShowMessage(const std::u16string&, zop::MessageBoxType) override {
    return zop::MessageBoxResult::Ok;
  }
};

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out)
    Fail("cannot write " + path);
}

// The child: "ready", then it waits, ignoring the cancel request.
int RunAsChild() {
  std::signal(SIGUSR1, [](int) {});
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  alarm(60);
  for (;;)
    pause();
}

// A project of one robot whose active configuration runs main.zop with who and count.
void WriteProject(const std::string& folder, const std::string& mainText) {
  std::filesystem::create_directories(folder);
  Write(folder + "/main.zop", mainText);
  Write(folder + "/r.zopRobo",
        "<zopRobo version = \"1.0.0\" name = \"r\">\r\n\t<main name = \"main\" path = \"main.zop\"/>\r\n"
        "\t<config name = \"c\" cycletime = \"0\" active = \"yes\">\r\n"
        "\t\t<argument name = \"who\" value = \"World\"/>\r\n\t\t<argument name = \"count\" value = \"3\"/>\r\n"
        "\t</config>\r\n</zopRobo>");
  Write(folder + "/p.zopEdit", "<zopEdit version=\"3.0.0\" name=\"p.zopEdit\">\r\n\t<Workspace>\r\n"
                               "\t\t<Folder name=\"ROBO\" lastpath=\".\">\r\n"
                               "\t\t\t<File name=\"r.zopRobo\" path=\".\" active=\"yes\"/>\r\n"
                               "\t\t</Folder>\r\n\t</Workspace>\r\n</zopEdit>");
}

const char kHello[] = "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN hello(#who::STREAM, #count::INTEGER)$\n"
                      "$d :: ZOP:DIRECTORY$\n$n :: INTEGER = count * 2 + 1$\n$msg :: STREAM = \"Hello, $who$!\\n\"$\n"
                      "$msg += \"n is $n$\\n\"$\n$d:FILE(\"hello.txt\") = msg$\n"
                      "$END MAIN hello(#who::STREAM, #count::INTEGER)$\n$END ZOP VERSION=\"1.0.0\"$\n";
const char kAsking[] = "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m(#who::STREAM, #count::INTEGER)$\n"
                       "$n :: STREAM = ZOP:GENERATION:USER_INPUT(\"Name?\")$\n"
                       "$END MAIN m(#who::STREAM, #count::INTEGER)$\n$END ZOP VERSION=\"1.0.0\"$\n";

// Counts the run ends that reach the frame.
class EndCounter final : public QObject {
public:
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == zop::EventTypeOf(zop::RegisteredMessage::DoAfterGenerationTerminate))
      ++count;
    return false;
  }
};

bool WaitFor(const std::function<bool()>& done) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
  while (!done() && Clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// zopEdit over the real projects layer with its program folder.
struct Editor {
  Editor(const TempFolder& folder, const std::string& programFolder, const std::string& name) {
    zop::AppSetup setup;
    setup.programFile = Utf16(programFolder + "zopEdit");
    setup.profilePath = Utf16(folder / (name + ".conf"));
    setup.documentsFolder = Utf16(folder / "Documents/ZOP");
    setup.uiLanguages = {u"de_DE"};
    setup.sink = std::make_unique<NoBoxes>();
    setup.projects = std::make_unique<zop::CProjectLayer>();
    setup.installCrashHandler = false;
    app = std::make_unique<zop::CzopEditApp>(std::move(setup));
    if (!app->InitInstance())
      Fail("zopEdit did not start");
    QApplication::processEvents();
    app->MainFrame()->installEventFilter(&ends);
  }
  void Open(const std::string& project) {
    if (!app->Projects().OpenProject(*app, Utf16(project)))
      Fail("the project did not open");
  }
  // One run through Start, to its end reaching the frame; what it left is deleted.
  double Run() {
    const int before = ends.count;
    const Clock::time_point start = Clock::now();
    app->OnGenerationStart();
    if (!WaitFor([&] { return ends.count > before; }))
      Fail("a run did not end");
    const double ms = MsSince(start);
    if (app->GenerationPane()->LastExitCode() != 0)
      Fail("a run failed");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
  }
  // Start, then Stop once the run is waiting: the time Stop took to end it.
  double Stop(const std::u16string& waiting) {
    const int before = ends.count;
    app->OnGenerationStart();
    const auto text = [&] {
      auto* view = qobject_cast<zop::CGenerationView*>(app->GenerationPane()->HostedView());
      return view ? view->Text() : u"";
    };
    if (!WaitFor([&] { return text().find(waiting) != std::u16string::npos; }))
      Fail("a run did not come to its wait");
    const Clock::time_point start = Clock::now();
    app->OnGenerationStop();
    const double ms = MsSince(start);
    if (!WaitFor([&] { return ends.count > before; }) || app->GenerationPane()->LastExitCode() != 7)
      Fail("a stopped run did not end with 7");
    return ms;
  }

  std::unique_ptr<zop::CzopEditApp> app;
  EndCounter ends;
};

// The same command line as a plain QProcess, to the end of its output.
double DirectRun(const std::string& program, const QStringList& arguments, const std::string& folder) {
  QProcess process;
  process.setWorkingDirectory(QString::fromStdString(folder));
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] { process.readAllStandardOutput(); });
  bool finished = false;
  QObject::connect(&process, &QProcess::finished, [&] { finished = true; });
  const Clock::time_point start = Clock::now();
  process.start(QString::fromStdString(program), arguments);
  if (!WaitFor([&] { return finished; }) || process.exitCode() != 0)
    Fail("a direct run failed");
  return MsSince(start);
}

int Run(int argc, char** argv) {
  TempFolder folder;
  if (::mkdir((folder / "runtime").c_str(), 0700) != 0)
    Fail("cannot make the runtime folder");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
  QApplication application(argc, argv);
  const std::string bin = std::string(ZOP_BIN_DIR) + "/";
  WriteProject(folder / "hello", kHello);
  WriteProject(folder / "asking", kAsking);

  std::vector<double> start, direct;
  {
    Editor editor(folder, bin, "hello");
    editor.Open(folder / "hello/p.zopEdit");
    const QStringList arguments = {QString::fromStdString(folder / "hello/main.zop"), "who=\"World\"", "count=\"3\"",
                                   "-zop_overwrite=yes", "-zop_handle_generation=0000002A"};
    for (int i = 0; i < kRuns; ++i) {
      start.push_back(editor.Run());
      direct.push_back(DirectRun(bin + "zopGen", arguments, folder / "hello"));
    }
  }
  long earlyKiB = 0, lateKiB = 0;
  {
    Editor editor(folder, bin, "memory");
    editor.Open(folder / "hello/p.zopEdit");
    for (int i = 1; i <= kLaunches; ++i) {
      editor.Run();
      if (i == kEarlyLaunches)
        earlyKiB = ResidentKiB();
    }
    lateKiB = ResidentKiB();
  }
  std::vector<double> stopZopGen, stopChild;
  {
    Editor editor(folder, bin, "asking");
    editor.Open(folder / "asking/p.zopEdit");
    for (int i = 0; i < kStops; ++i)
      stopZopGen.push_back(editor.Stop(u"Name?"));
  }
  {
    std::filesystem::create_directories(folder / "child");
    std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), folder / "child/zopGen");
    Editor editor(folder, folder / "child/", "child");
    editor.Open(folder / "asking/p.zopEdit");
    for (int i = 0; i < kStops; ++i)
      stopChild.push_back(editor.Stop(u"ready\n"));
  }

  const double difference = Median(start) - Median(direct);
  std::printf("\nzopGen runs of hello.zop, %d each (offscreen)\n", kRuns);
  std::printf("  through Start, to the end at the frame  %8.2f ms median\n", Median(start));
  std::printf("  QProcess of the same command line       %8.2f ms median\n", Median(direct));
  std::printf("  launch overhead                         %8.2f ms (wanted: at most 20 ms) %s\n", difference,
              difference <= 20 ? "ok" : "OVER");
  std::printf("Stop to the end of the run, median of %d\n", kStops);
  std::printf("  zopGen waiting for input                %8.2f ms (wanted: below 500 ms) %s\n", Median(stopZopGen),
              Median(stopZopGen) < 500 ? "ok" : "OVER");
  std::printf("  a child ignoring the cancel             %8.2f ms (wanted: 500 to 600 ms) %s\n", Median(stopChild),
              Median(stopChild) >= 500 && Median(stopChild) <= 600 ? "ok" : "OUTSIDE");
  std::printf("  resident after %d launches: %ld KiB, after %d: %ld KiB (growth %ld KiB, limit %ld)\n",
              kEarlyLaunches, earlyKiB, kLaunches, lateKiB, lateKiB - earlyKiB, kGrowthLimitKiB);
  if (lateKiB - earlyKiB > kGrowthLimitKiB)
    Fail("resident memory grew by more than 3 MiB between 20 and 200 launches");
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (std::strcmp(std::filesystem::path(argv[0]).filename().c_str(), "zopGen") == 0)
    return RunAsChild();
  return zop::bench::Main("launch_bench_zopEdit", [&] { return Run(argc, argv); });
}
