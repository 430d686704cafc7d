// A zopEdit instance's bus in a process of its own (tests/editor/shell/bus/BusPeer.cpp),
// driven through its standard streams; the suite defines BUS_PEER_PATH.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zop::test {

inline constexpr int kWaitMs = 10000;

// A bus of its own process (tests/editor/shell/bus/BusPeer.cpp) in the runtime folder given.
class Peer {
public:
  // profile: the INI file whose recent list the peer keeps; none when empty.
  explicit Peer(const std::string& runtime, const std::string& profile = "") {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    if (!profile.empty())
      environment.insert("ZOP_PEER_PROFILE", QString::fromStdString(profile));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(BUS_PEER_PATH, QStringList());
  }
  ~Peer() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kWaitMs);
    }
  }

  // Waits for the line "listening <path>" and gives the path, "" when none came.
  std::string WaitListening() {
    const std::optional<std::string> line = WaitForPrefix("listening ");
    return line ? line->substr(10) : std::string();
  }
  bool WaitForLine(const std::string& line) { return WaitForPrefix(line, true).has_value(); }
  // The next line that starts with prefix, without it; nothing when none came in time.
  std::optional<std::string> WaitForLineStarting(const std::string& prefix) {
    const std::optional<std::string> line = WaitForPrefix(prefix);
    return line ? std::optional<std::string>(line->substr(prefix.size())) : std::nullopt;
  }
  void Command(const std::string& command) { process_.write(QByteArray::fromStdString(command + "\n")); }

  // Ends the peer and gives every line it printed.
  std::vector<std::string> Quit() {
    Command("quit");
    process_.closeWriteChannel();
    if (process_.state() != QProcess::NotRunning) {
      QSignalSpy finished(&process_, &QProcess::finished);
      finished.wait(kWaitMs);
    }
    Collect();
    return lines_;
  }

  int Count(const std::string& line) const { return static_cast<int>(std::count(lines_.begin(), lines_.end(), line)); }

private:
  std::optional<std::string> WaitForPrefix(const std::string& prefix, bool whole = false) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
      Collect();
      for (std::size_t index = seen_; index < lines_.size(); ++index)
        if (whole ? lines_[index] == prefix : lines_[index].rfind(prefix, 0) == 0) {
          seen_ = index + 1;
          return lines_[index];
        }
      const qint64 left = kWaitMs - timer.elapsed();
      if (left <= 0 || process_.state() == QProcess::NotRunning)
        return std::nullopt;
      QSignalSpy output(&process_, &QProcess::readyReadStandardOutput);
      output.wait(static_cast<int>(left));
    }
  }

  void Collect() {
    pending_ += process_.readAllStandardOutput().toStdString();
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      lines_.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }

  QProcess process_;
  std::string pending_;
  std::vector<std::string> lines_;
  std::size_t seen_ = 0;
};

} // namespace zop::test
