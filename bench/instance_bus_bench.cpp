// The instance bus: one broadcast to 8 live zopEdit instances (this program again, with
// --peer) among 50 stale socket files. Prints the median time of a few rounds against the
// 300 ms target, whether the stale files are gone and whether every peer got the line;
// exits non-zero only when one of those two fails, never because of a timing.

#include "BenchHarness.h"
#include "editor/shell/InstanceBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace zop;

constexpr int kPeers = 8;
constexpr int kStaleFiles = 50;
constexpr int kRounds = 5;
constexpr double kTargetMs = 300;
constexpr int kWaitMs = 10000;

// A peer: listens, says "ready", prints "received" per message, ends with its stdin.
int RunPeer(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  CInstanceBus bus;
  if (!bus.Listen().listening)
    return 1;
  QObject::connect(&bus, &CInstanceBus::messageReceived, [](InstanceMessage) {
    std::fputs("received\n", stdout);
    std::fflush(stdout);
  });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[256];
    if (::read(STDIN_FILENO, chunk, sizeof chunk) <= 0)
      app.quit();
  });
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  return app.exec();
}

// Runs the event loop until done holds or the wait is over.
template <typename Done> bool WaitFor(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > kWaitMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

std::string SocketName(int number) {
  const std::u16string prefix = kInstanceSocketPrefix;
  return std::string(prefix.begin(), prefix.end()) + std::to_string(number);
}

void MakeStaleSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0)
    ::close(fd);
  if (!bound)
    bench::Fail("cannot make the stale socket " + path);
}

int RunBench(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::TempFolder temp;
  const std::string runtime = temp / "runtime";
  const std::string folder = runtime + "/zopEdit";
  std::filesystem::create_directory(runtime);
  ::chmod(runtime.c_str(), 0700);

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
  std::vector<std::unique_ptr<QProcess>> peers;
  std::vector<int> received(kPeers, 0);
  int ready = 0;
  for (int index = 0; index < kPeers; ++index) {
    auto peer = std::make_unique<QProcess>();
    peer->setProcessEnvironment(environment);
    QProcess* process = peer.get();
    QObject::connect(process, &QProcess::readyReadStandardOutput, [process, index, &ready, &received] {
      while (process->canReadLine()) {
        const QByteArray line = process->readLine().trimmed();
        if (line == "ready")
          ++ready;
        else if (line == "received")
          ++received[index];
      }
    });
    peer->start(QCoreApplication::applicationFilePath(), {"--peer"});
    peers.push_back(std::move(peer));
  }
  if (!WaitFor([&] { return ready == kPeers; }))
    bench::Fail("the peers did not start");

  CInstanceBus bus(QString::fromStdString(folder).toStdU16String());
  if (!bus.Listen().listening)
    bench::Fail("the bus cannot listen");
  bool finished = false;
  QObject::connect(&bus, &CInstanceBus::broadcastFinished, [&] { finished = true; });

  std::vector<double> times;
  bool staleGone = true;
  bool allReached = true;
  for (int round = 1; round <= kRounds; ++round) {
    for (int number = 1; number <= kStaleFiles; ++number)
      MakeStaleSocket(folder + "/" + SocketName(number));
    finished = false;
    QElapsedTimer timer;
    timer.start();
    bus.Broadcast({InstanceMessageKind::LoadMRUList, false});
    if (!WaitFor([&] { return finished; }))
      bench::Fail("the broadcast did not end");
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    for (int number = 1; number <= kStaleFiles; ++number)
      staleGone = staleGone && !std::filesystem::exists(folder + "/" + SocketName(number));
    const bool reached = WaitFor([&] {
      for (int count : received)
        if (count < round)
          return false;
      return true;
    });
    allReached = allReached && reached;
  }

  const double median = bench::Median(times);
  std::printf("instance bus: broadcast to %d peers among %d stale sockets: %.1f ms median of %d (target %.0f ms: %s); "
              "stale files gone: %s; every peer reached: %s\n",
              kPeers, kStaleFiles, median, kRounds, kTargetMs, median <= kTargetMs ? "met" : "missed",
              staleGone ? "yes" : "no", allReached ? "yes" : "no");
  for (auto& peer : peers) {
    peer->closeWriteChannel();
    peer->waitForFinished(kWaitMs);
  }
  return staleGone && allReached ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 2 && std::strcmp(argv[1], "--peer") == 0)
      return RunPeer(argc, argv);
    return RunBench(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "instance_bus_bench: %s\n", error.what());
    return 1;
  }
}
