// The focus tracker's worker thread: reads the focus every poll interval and on each
// request, and carries requests out one at a time. Requests and answers pass through a
// mutex and a condition variable; while idle the worker waits and costs nothing.
#pragma once

#include "clip/FocusTracker.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace zop {

// What the worker does, on the worker's thread only (LastForeignWindow on any thread).
class FocusBackend {
public:
  virtual ~FocusBackend() = default;
  // Before the first round; false ends the worker, and every later request times out.
  virtual bool Open() = 0;
  virtual void ReadFocus() = 0;
  virtual void SaveTarget() = 0;
  virtual void SetFocusToTarget() = 0;
  virtual void PasteIntoTarget() = 0;
  virtual std::uint64_t LastForeignWindow() const = 0;
};

class FocusWorker final : public FocusTracker {
public:
  static constexpr std::chrono::milliseconds kPollInterval{100};

  explicit FocusWorker(std::unique_ptr<FocusBackend> backend,
                       std::chrono::milliseconds pollInterval = kPollInterval);
  // Stops a worker still running, as Stop with kDefaultJoinLimit.
  ~FocusWorker() override;
  FocusWorker(const FocusWorker&) = delete;
  FocusWorker& operator=(const FocusWorker&) = delete;

  static constexpr std::chrono::milliseconds kDefaultJoinLimit{2000};

  bool FollowsOtherPrograms() const override { return true; }
  void Start() override;
  bool Request(FocusRequest request, std::chrono::milliseconds timeout) override;
  bool Stop(std::chrono::milliseconds joinLimit) override;
  std::uint64_t LastForeignWindow() const override;

private:
  struct State; // shared with the thread, which may outlive this object after a stop
  std::shared_ptr<State> state_;
  std::thread thread_;
  std::chrono::milliseconds pollInterval_;
};

} // namespace zop
