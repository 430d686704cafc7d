#include "editor/shell/InstanceBus.h"
#include "editor/shell/ShellTables.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zop {
namespace {

constexpr std::u16string_view kPrefix = kInstanceSocketPrefix;
static_assert(kPrefix.substr(0, kPrefix.size() - 1) == std::u16string_view(kInstanceName) && kPrefix.back() == u'.');

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The folder exists as a folder of this user with mode 0700; "" or why not.
QString MakePrivateFolder(const QString& folder) {
  const QByteArray path = QFile::encodeName(folder);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
    return QStringLiteral("The instance folder %1 cannot be created: %2").arg(folder, ErrorText(errno));
  struct stat facts{};
  if (::lstat(path.constData(), &facts) != 0)
    return QStringLiteral("The instance folder %1 cannot be read: %2").arg(folder, ErrorText(errno));
  if (!S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid())
    return QStringLiteral("The instance folder %1 is not a folder of this user.").arg(folder);
  if ((facts.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
    return QStringLiteral("The instance folder %1 cannot be made private: %2").arg(folder, ErrorText(errno));
  return {};
}

bool IsSocketFile(const QByteArray& path) {
  struct stat facts{};
  return ::lstat(path.constData(), &facts) == 0 && S_ISSOCK(facts.st_mode);
}

// A refused connection means no one listens there any more: the file goes.
void RemoveIfStale(const QString& path, QLocalSocket::LocalSocketError error) {
  if (error != QLocalSocket::ConnectionRefusedError)
    return;
  const QByteArray file = QFile::encodeName(path);
  if (IsSocketFile(file))
    ::unlink(file.constData());
}

// Connects within the deadline; false when that failed.
bool ConnectBefore(QLocalSocket& socket, const QString& path, const QDeadlineTimer& deadline) {
  socket.connectToServer(path);
  if (socket.state() != QLocalSocket::ConnectedState &&
      !socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
    RemoveIfStale(path, socket.error());
    return false;
  }
  return true;
}

// Writes bytes within the deadline.
bool WriteBefore(QLocalSocket& socket, const QByteArray& bytes, const QDeadlineTimer& deadline) {
  if (socket.write(bytes) != bytes.size())
    return false;
  while (socket.bytesToWrite() > 0)
    if (deadline.hasExpired() || !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
      return false;
  return true;
}

} // namespace

// One connection being read.
struct CInstanceBus::Incoming {
  QByteArray buffer;
  bool ended = false;
};

std::u16string CInstanceBus::DefaultFolder() {
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!QDir::isAbsolutePath(runtime))
    runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty())
    return {};
  return (runtime + QStringLiteral("/zopEdit")).toStdU16String();
}

CInstanceBus::CInstanceBus(const std::u16string& folder, QObject* parent)
    : QObject(parent), folder_(QDir::cleanPath(QString::fromStdU16String(folder))),
      socketPath_(folder_ + u'/' + QString::fromUtf16(kInstanceSocketPrefix) +
                  QString::number(QCoreApplication::applicationPid())) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &CInstanceBus::OnNewConnection);
}

CInstanceBus::~CInstanceBus() {
  // The connections still open must not call back into a bus that is going.
  for (QLocalSocket* socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly))
    socket->disconnect();
  server_.close();
}

InstanceBusListen CInstanceBus::Listen() {
  if (server_.isListening())
    return {true, {}};
  if (folder_.isEmpty())
    return {false, u"There is no runtime folder for the instance socket."};
  if (const QString error = MakePrivateFolder(folder_); !error.isEmpty())
    return {false, error.toStdU16String()};
  const QByteArray path = QFile::encodeName(socketPath_);
  if (static_cast<std::size_t>(path.size()) >= sizeof(sockaddr_un{}.sun_path))
    return {false, QStringLiteral("The instance socket path %1 is too long.").arg(socketPath_).toStdU16String()};
  // A file under this process's own name was left by a process that is gone.
  QLocalServer::removeServer(socketPath_);
  if (!server_.listen(socketPath_))
    return {false, QStringLiteral("The instance socket %1 cannot listen: %2")
                       .arg(socketPath_, server_.errorString())
                       .toStdU16String()};
  return {true, {}};
}

void CInstanceBus::OnNewConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    if (incoming_ >= kMaxIncomingConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++incoming_;
    socket->setReadBufferSize(static_cast<qint64>(kInstanceLineLimit));
    auto incoming = std::make_shared<Incoming>();
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, incoming] { ReadLine(socket, incoming); });
    connect(socket, &QLocalSocket::disconnected, socket, [this, socket, incoming] {
      ReadLine(socket, incoming);
      if (incoming->ended)
        return;
      EndIncoming(socket, *incoming);
      emit lineRefused(incoming->buffer.size());
    });
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [this, socket, incoming] {
      if (incoming->ended)
        return;
      EndIncoming(socket, *incoming);
      emit lineRefused(incoming->buffer.size());
    });
    deadline->start(kReceiveConnectionMs);
    ReadLine(socket, incoming);
  }
}

// Reads no further than the limit: a longer line is refused after kInstanceLineLimit bytes.
void CInstanceBus::ReadLine(QLocalSocket* socket, const std::shared_ptr<Incoming>& incoming) {
  constexpr auto limit = static_cast<qsizetype>(kInstanceLineLimit);
  while (!incoming->ended) {
    const QByteArray chunk = socket->read(limit - incoming->buffer.size());
    if (chunk.isEmpty())
      return;
    const qsizetype start = incoming->buffer.size();
    incoming->buffer += chunk;
    const qsizetype lineFeed = incoming->buffer.indexOf('\n', start);
    if (lineFeed >= 0) {
      const QByteArray line = incoming->buffer.left(lineFeed);
      const auto message = ParseInstanceLine(std::string_view(line.constData(), line.size()));
      if (message && message->kind == InstanceMessageKind::ProjectQuery) {
        AnswerProjectQuery(socket, *incoming);
        return;
      }
      EndIncoming(socket, *incoming);
      if (message)
        emit messageReceived(*message);
      else
        emit lineRefused(incoming->buffer.size());
      return;
    }
    if (incoming->buffer.size() >= limit) {
      EndIncoming(socket, *incoming);
      emit lineRefused(incoming->buffer.size());
      return;
    }
  }
}

void CInstanceBus::EndIncoming(QLocalSocket* socket, Incoming& incoming) {
  if (incoming.ended)
    return;
  incoming.ended = true;
  --incoming_;
  socket->abort();
  socket->deleteLater();
}

// The answer is written and the connection closed once it is out; a peer that does not
// take it loses it at the receive deadline.
void CInstanceBus::AnswerProjectQuery(QLocalSocket* socket, Incoming& incoming) {
  incoming.ended = true;
  --incoming_;
  const std::string answer = FormatProjectAnswer(projectSource_ ? projectSource_() : std::u16string());
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(kReceiveConnectionMs, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  socket->write(answer.data(), static_cast<qint64>(answer.size()));
  socket->disconnectFromServer();
}

std::optional<std::u16string> CInstanceBus::AskOpenProject(const QString& socketPath, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  const std::string question = FormatInstanceLine({InstanceMessageKind::ProjectQuery, false});
  if (!ConnectBefore(socket, socketPath, deadline) ||
      !WriteBefore(socket, QByteArray(question.data(), static_cast<qsizetype>(question.size())), deadline))
    return std::nullopt;
  QByteArray answer;
  for (;;) {
    answer += socket.read(static_cast<qint64>(kProjectAnswerLimit) - answer.size());
    if (const qsizetype lineFeed = answer.indexOf('\n'); lineFeed >= 0)
      return ParseProjectAnswer(std::string_view(answer.constData(), static_cast<std::size_t>(lineFeed)));
    if (answer.size() >= static_cast<qsizetype>(kProjectAnswerLimit) || deadline.hasExpired() ||
        socket.state() != QLocalSocket::ConnectedState ||
        !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      break;
  }
  // What came before the peer closed.
  answer += socket.read(static_cast<qint64>(kProjectAnswerLimit) - answer.size());
  if (const qsizetype lineFeed = answer.indexOf('\n'); lineFeed >= 0)
    return ParseProjectAnswer(std::string_view(answer.constData(), static_cast<std::size_t>(lineFeed)));
  return std::nullopt;
}

bool CInstanceBus::SendNow(const QString& socketPath, const InstanceMessage& message, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  const std::string line = FormatInstanceLine(message);
  if (line.empty() || !ConnectBefore(socket, socketPath, deadline) ||
      !WriteBefore(socket, QByteArray(line.data(), static_cast<qsizetype>(line.size())), deadline))
    return false;
  socket.disconnectFromServer();
  return true;
}

std::vector<QString> CInstanceBus::PeerSockets() const {
  std::vector<QString> names;
  const QByteArray folder = QFile::encodeName(folder_);
  DIR* listing = ::opendir(folder.constData());
  if (!listing)
    return names;
  const QString prefix = QString::fromUtf16(kInstanceSocketPrefix);
  const QString own = QFileInfo(socketPath_).fileName();
  while (const dirent* entry = ::readdir(listing)) {
    const QString name = QFile::decodeName(entry->d_name);
    if (name.startsWith(prefix) && name != own && IsSocketFile(folder + '/' + entry->d_name))
      names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return QFile::encodeName(a) < QFile::encodeName(b); });
  for (QString& name : names)
    name = folder_ + u'/' + name;
  return names;
}

void CInstanceBus::Broadcast(const InstanceMessage& message) {
  const std::string text = FormatInstanceLine(message);
  const QByteArray line(text.data(), static_cast<qsizetype>(text.size()));
  // Held while the connections start, so that one ending at once does not finish the rest.
  ++pending_;
  for (const QString& path : PeerSockets())
    SendTo(path, line);
  ReleaseBroadcast();
}

void CInstanceBus::SendTo(const QString& path, const QByteArray& line) {
  auto* socket = new QLocalSocket(this);
  auto* deadline = new QTimer(socket);
  deadline->setSingleShot(true);
  ++pending_;
  auto ended = std::make_shared<bool>(false);
  auto end = [this, socket, ended] {
    if (*ended)
      return;
    *ended = true;
    socket->abort();
    socket->deleteLater();
    ReleaseBroadcast();
  };
  connect(socket, &QLocalSocket::connected, socket, [socket, line] {
    socket->write(line);
    // Closes once the line is written.
    socket->disconnectFromServer();
  });
  connect(socket, &QLocalSocket::disconnected, socket, end);
  connect(socket, &QLocalSocket::errorOccurred, socket, [path, end](QLocalSocket::LocalSocketError error) {
    RemoveIfStale(path, error);
    end();
  });
  connect(deadline, &QTimer::timeout, socket, end);
  deadline->start(kBroadcastConnectionMs);
  socket->connectToServer(path, QIODevice::WriteOnly);
}

void CInstanceBus::ReleaseBroadcast() {
  if (--pending_ == 0)
    emit broadcastFinished();
}

} // namespace zop
