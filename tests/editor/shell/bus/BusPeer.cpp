// A zopEdit instance's bus in a process of its own, for the tests. It listens in
// $XDG_RUNTIME_DIR/zopEdit and prints one line per event on stdout:
//   listening <socket path> | error <text>
//   received <wire line> | refused <bytes read> | broadcast done
// and at "quit" (or the end of stdin) what the application's handlers would hold:
//   hooks <recent-list re-reads> / flag <start-page flag>
// Commands on stdin, one a line: "broadcast <wire line>", "quit", "project <path>" (the
// answer to "PROJECT?" from now on; prints "project set").
// With ZOP_PEER_PROFILE=<INI file> it also keeps the recent list of that profile as the
// application does: "add <path>" adds to it, and after that and after every re-read on
// "LoadMRUList" it prints "recent <menu text>|<menu text>...".
#include "editor/shell/AppProfile.h"
#include "editor/shell/InstanceBus.h"
#include "editor/shell/InstanceMessage.h"
#include "editor/shell/MyRecentFileList.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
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
  std::u16string project;
  bus.SetProjectSource([&project] { return project; });

  std::unique_ptr<zop::CAppProfile> profile;
  std::unique_ptr<zop::CMyRecentFileList> recent;
  if (const QString file = qEnvironmentVariable("ZOP_PEER_PROFILE"); !file.isEmpty()) {
    profile = std::make_unique<zop::CAppProfile>(file.toStdU16String());
    recent = std::make_unique<zop::CMyRecentFileList>(*profile);
    recent->SetChangeBroadcast([&bus] { bus.Broadcast({zop::InstanceMessageKind::LoadMRUList, false}); });
    recent->ReadList();
  }
  auto printRecent = [&recent] {
    QString texts;
    for (int i = 0; i < recent->GetSize() && !recent->Entry(i).empty(); ++i)
      texts += (i ? QStringLiteral("|") : QString()) + QString::fromStdU16String(recent->MenuText(i));
    Print("recent " + texts.toStdString());
  };

  QObject::connect(&bus, &zop::CInstanceBus::messageReceived, [&](zop::InstanceMessage message) {
    Print("received " + WireText(message));
    if (message.kind == zop::InstanceMessageKind::LoadMRUList) {
      ++hooks;
      if (recent) {
        profile->Flush();
        recent->ReadList();
        printRecent();
      }
    } else if (message.kind == zop::InstanceMessageKind::ShowStartPage) {
      flag = message.flag ? "1" : "0";
    }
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
      if (command.rfind("project ", 0) == 0) {
        project = QString::fromStdString(command.substr(8)).toStdU16String();
        Print("project set");
      } else if (command.rfind("add ", 0) == 0 && recent) {
        recent->Add(QString::fromStdString(command.substr(4)).toStdU16String());
        printRecent();
      } else if (command.rfind("broadcast ", 0) == 0) {
        if (const auto message = zop::ParseInstanceLine(command.substr(10)))
          bus.Broadcast(*message);
        else
          Print("error unknown line " + command.substr(10));
      }
    }
  });
  return app.exec();
}
