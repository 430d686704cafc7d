// A zopEdit instance's bus in a process of its own, for the tests. It listens in
// $XDG_RUNTIME_DIR/zopEdit and prints one line per event on stdout:
//   listening <socket path> | error <text>
//   received <wire line> | refused <bytes read> | broadcast done
// and at "quit" (or the end of stdin) what the application's handlers would hold:
//   hooks <recent-list re-reads> / flag <start-page flag>
// Commands on stdin, one a line: "broadcast <wire line>", "quit".
#include "editor/shell/InstanceBus.h"
#include "editor/shell/InstanceMessage.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void Print(const std::string& line) {
  std::fputs((line + '\n').c_str(), stdout);
  std::fflush(stdout);
}

std::string WireText(const zop::InstanceMessage& message) {
  std::string line = zop::FormatInstanceLine(message);
  line.pop_back();
  return line;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  zop::CInstanceBus bus;
  int hooks = 0;
  std::string flag = "1";

  QObject::connect(&bus, &zop::CInstanceBus::messageReceived, [&](zop::InstanceMessage message) {
    if (message.kind == zop::InstanceMessageKind::LoadMRUList)
      ++hooks;
    else
      flag = message.flag ? "1" : "0";
    Print("received " + WireText(message));
  });
  QObject::connect(&bus, &zop::CInstanceBus::lineRefused,
                   [](qint64 bytes) { Print("refused " + std::to_string(bytes)); });
  QObject::connect(&bus, &zop::CInstanceBus::broadcastFinished, [] { Print("broadcast done"); });

  const zop::InstanceBusListen listen = bus.Listen();
  if (!listen.listening) {
    Print("error " + QString::fromStdU16String(listen.error).toStdString());
    return 1;
  }
  Print("listening " + QString::fromStdU16String(bus.SocketPath()).toStdString());

  auto finish = [&] {
    Print("hooks " + std::to_string(hooks));
    Print("flag " + flag);
    app.quit();
  };
  std::string input;
  QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&commands, &QSocketNotifier::activated, [&] {
    char chunk[4096];
    const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (count <= 0) {
      commands.setEnabled(false);
      finish();
      return;
    }
    input.append(chunk, static_cast<std::size_t>(count));
    for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
      const std::string command = input.substr(0, end);
      input.erase(0, end + 1);
      if (command == "quit") {
        commands.setEnabled(false);
        finish();
        return;
      }
      if (command.rfind("broadcast ", 0) == 0) {
        if (const auto message = zop::ParseInstanceLine(command.substr(10)))
          bus.Broadcast(*message);
        else
          Print("error unknown line " + command.substr(10));
      }
    }
  });
  return app.exec();
}
