// The news between the zopEdit processes of one user. Each instance listens on a socket
// of its own in "<runtime>/zopEdit/" (0700, sockets user-only) and broadcasts to the
// sockets of all others. Users: start-up makes the application's bus listen and hands
// what arrives to the recent-file list ("LoadMRUList": read it again) and the start-page
// flag ("ShowStartPage"); the recent-file list broadcasts "LoadMRUList" after each change
// it writes to the profile, the start-page command "ShowStartPage" after storing its state.
// "PROJECT?" is answered on its connection with the open project's path (SetProjectSource).
// The bus itself never waits: connections run on the event loop and end by a deadline.
// Only the two calls made to hand a project over (AskOpenProject, SendNow) block, each
// for a bounded time, so that start-up can use them before any event loop runs.
#pragma once

#include "editor/shell/InstanceMessage.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLocalSocket;

namespace zop {

// The first part of every instance's socket name; the process id follows.
inline constexpr char16_t kInstanceSocketPrefix[] = u"D8D54400-D20E-4188-8881-AA6C9E2D67E2.";
// How long a broadcast gives one peer to take its line.
inline constexpr int kBroadcastConnectionMs = 500;
// How long a peer may take to send its line.
inline constexpr int kReceiveConnectionMs = 2000;
// Connections served at once; more are closed as they come.
inline constexpr int kMaxIncomingConnections = 64;

struct InstanceBusListen {
  bool listening = false;
  std::u16string error; // why not, for the user
};

class CInstanceBus : public QObject {
  Q_OBJECT

public:
  // "<runtime>/zopEdit": runtime is $XDG_RUNTIME_DIR, else Qt's runtime location; "" when
  // there is neither.
  static std::u16string DefaultFolder();

  explicit CInstanceBus(const std::u16string& folder = DefaultFolder(), QObject* parent = nullptr);
  ~CInstanceBus() override;
  CInstanceBus(const CInstanceBus&) = delete;
  CInstanceBus& operator=(const CInstanceBus&) = delete;

  // Makes the folder (0700) and listens on this process's socket until the bus goes. A
  // socket file left under this process's name by an earlier process is replaced.
  InstanceBusListen Listen();
  bool IsListening() const { return server_.isListening(); }
  // The folder and this instance's socket in it.
  std::u16string Folder() const { return folder_.toStdU16String(); }
  std::u16string SocketPath() const { return socketPath_.toStdU16String(); }

  // Sends message to every other instance's socket in the folder, in name order, without
  // waiting. A socket no one listens on is stale: its file is removed.
  void Broadcast(const InstanceMessage& message);
  // Connections of broadcasts still under way.
  int PendingBroadcasts() const { return pending_; }

  // What "PROJECT?" is answered with; "" while none is set.
  void SetProjectSource(std::function<std::u16string()> source) { projectSource_ = std::move(source); }
  // The sockets of the other instances in the folder, in name order.
  std::vector<QString> PeerSockets() const;

  // Asks the instance at socketPath which project it has open, waiting at most timeoutMs
  // in all; nothing when no answer came in time. A socket no one listens on is removed.
  static std::optional<std::u16string> AskOpenProject(const QString& socketPath, int timeoutMs);
  // Sends message to the one instance, waiting at most timeoutMs until it is written to
  // its connection (the receiver reads it even after this process ends); false when it
  // could not be.
  static bool SendNow(const QString& socketPath, const InstanceMessage& message, int timeoutMs);

signals:
  void messageReceived(zop::InstanceMessage message);
  // A connection closed without a known line: unknown, too long, or none. bytesRead is
  // what was read of it (at most kInstanceLineLimit).
  void lineRefused(qint64 bytesRead);
  // The last connection of every broadcast begun so far has ended. It can come before
  // Broadcast returns, when no peer needed the event loop.
  void broadcastFinished();

private:
  struct Incoming;

  void OnNewConnection();
  void ReadLine(QLocalSocket* socket, const std::shared_ptr<Incoming>& incoming);
  void EndIncoming(QLocalSocket* socket, Incoming& incoming);
  void AnswerProjectQuery(QLocalSocket* socket, Incoming& incoming);
  void SendTo(const QString& path, const QByteArray& line);
  void ReleaseBroadcast();

  QString folder_;
  QString socketPath_;
  QLocalServer server_;
  std::function<std::u16string()> projectSource_;
  int pending_ = 0;
  int incoming_ = 0;
};

} // namespace zop
