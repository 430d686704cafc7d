// Fakes for the macro hand-off's parts. Each writes what it is asked into one shared log,
// so that a test sees the order across them: "save", "focus", "paste" (with " timed out"
// when not answered), "C", "A", "V", "wait", "run", "dialog".
#pragma once

#include "clip/ClipMacroHandOff.h"
#include "clip/MacroHandOff.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zop::test {

struct HandOffLog {
  std::vector<std::string> events;
  std::vector<std::chrono::steady_clock::time_point> times;

  void Add(std::string event) {
    events.push_back(std::move(event));
    times.push_back(std::chrono::steady_clock::now());
  }
  // When the index-th event happened.
  std::chrono::steady_clock::time_point TimeOf(std::size_t index) const { return times.at(index); }
};

class FakeTracker final : public FocusTracker {
public:
  explicit FakeTracker(HandOffLog& log) : log_(log) {}

  bool FollowsOtherPrograms() const override { return follows; }
  void Start() override { ++starts; }
  bool Request(FocusRequest request, std::chrono::milliseconds timeout) override {
    timeouts.push_back(timeout);
    const bool answered = static_cast<int>(timeouts.size()) - 1 != unansweredAt;
    static const char* const kNames[] = {"save", "focus", "paste"};
    log_.Add(std::string(kNames[static_cast<int>(request)]) + (answered ? "" : " timed out"));
    return answered;
  }
  bool Stop(std::chrono::milliseconds joinLimit) override {
    stops.push_back(joinLimit);
    return !neverEnds;
  }
  std::uint64_t LastForeignWindow() const override { return 0; }

  bool follows = true;
  int unansweredAt = -1; // the request, counted from 0, that times out
  bool neverEnds = false;
  int starts = 0;
  std::vector<std::chrono::milliseconds> timeouts;
  std::vector<std::chrono::milliseconds> stops;

private:
  HandOffLog& log_;
};

class FakeKeys final : public KeySender {
public:
  explicit FakeKeys(HandOffLog& log) : log_(log) {}
  bool SendControlKey(ControlKey key) override {
    log_.Add(key == ControlKey::Copy ? "C" : key == ControlKey::SelectAll ? "A" : "V");
    return true;
  }

private:
  HandOffLog& log_;
};

// Answers each wait from a script, then "unchanged".
class FakeClipboard final : public ClipboardWatcher {
public:
  FakeClipboard(HandOffLog& log, std::deque<bool> answers) : log_(log), answers_(std::move(answers)) {}
  bool WaitForClipboardUpdate() override {
    log_.Add("wait");
    if (duringWait)
      duringWait();
    if (answers_.empty())
      return false;
    const bool changed = answers_.front();
    answers_.pop_front();
    return changed;
  }

private:
public:
  // Runs inside each wait, as an event handled meanwhile.
  std::function<void()> duringWait;

private:
  HandOffLog& log_;
  std::deque<bool> answers_;
};

// Records the run and the current folder at that moment; runs a real runner behind it
// when one is given.
class RecordingRunner final : public MacroRunner {
public:
  RecordingRunner(HandOffLog& log, std::unique_ptr<MacroRunner> real, unsigned exitCode)
      : log_(log), real_(std::move(real)), exitCode_(exitCode) {}
  MacroRun Run(const std::u16string& program, const std::vector<std::u16string>& arguments) override {
    log_.Add("run");
    this->program = program;
    this->arguments = arguments;
    folder = std::filesystem::current_path();
    return real_ ? real_->Run(program, arguments) : MacroRun{true, 0, exitCode_};
  }

  std::u16string program;
  std::vector<std::u16string> arguments;
  std::filesystem::path folder;

private:
  HandOffLog& log_;
  std::unique_ptr<MacroRunner> real_;
  unsigned exitCode_;
};

class CountingRestart final : public RestartHook {
public:
  void RestartProgram() override { ++calls; }
  int calls = 0;
};

} // namespace zop::test
