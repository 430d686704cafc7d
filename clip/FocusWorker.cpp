/*
 * Runs a FocusBackend on a thread of its own and lets callers wait for its answers. Request puts a
 * numbered entry into the single pending slot and sleeps until the worker reports that number, the
 * worker ends or the time is up. One mutex guards the flags, the slot and the ids, and one
 * condition variable signals changes in both directions.
 */
#include "clip/FocusWorker.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace zop {

// Held by shared_ptr from both the FocusWorker and the thread's lambda, so a detached worker keeps
// its backend and mutex alive after the owner is gone.
struct FocusWorker::State {
  explicit State(std::unique_ptr<FocusBackend> b) : backend(std::move(b)) {}

  struct Pending {
    FocusRequest request;
    std::uint64_t id;
  };

  const std::unique_ptr<FocusBackend> backend;
  std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  bool ended = false;
  std::optional<Pending> pending;
  std::uint64_t lastId = 0;
  std::uint64_t answeredId = 0;
};

namespace {

void CarryOut(FocusBackend& backend, FocusRequest request) {
  switch (request) {
  case FocusRequest::SaveRectangle:
    backend.SaveTarget();
    break;
  case FocusRequest::SetFocus:
    backend.SetFocusToTarget();
    break;
  case FocusRequest::Paste:
    backend.PasteIntoTarget();
    break;
  }
}

} // namespace

FocusWorker::FocusWorker(std::unique_ptr<FocusBackend> backend, std::chrono::milliseconds pollInterval)
    : state_(std::make_shared<State>(std::move(backend))), pollInterval_(pollInterval) {}

FocusWorker::~FocusWorker() { Stop(kDefaultJoinLimit); }

void FocusWorker::Start() {
  if (thread_.joinable())
    return;
  thread_ = std::thread([state = state_, poll = pollInterval_] {
    const bool opened = state->backend->Open();
    std::unique_lock lock(state->mutex);
    while (opened && !state->stop) {
      state->changed.wait_for(lock, poll, [&] { return state->stop || state->pending.has_value(); });
      if (state->stop)
        break;
      // Emptying the slot under the lock marks the request as taken. The backend then runs
      // unlocked, so a slow call does not keep Request or Stop from the mutex.
      const std::optional<State::Pending> taken = std::exchange(state->pending, std::nullopt);
      lock.unlock();
      state->backend->ReadFocus();
      if (taken)
        CarryOut(*state->backend, taken->request);
      lock.lock();
      if (taken) {
        state->answeredId = taken->id;
        state->changed.notify_all();
      }
    }
    // Also reached when Open fails, so waiting callers wake at once instead of sitting out their
    // timeout.
    state->ended = true;
    state->changed.notify_all();
  });
}

bool FocusWorker::Request(FocusRequest request, std::chrono::milliseconds timeout) {
  // Fixed before locking, so time spent waiting for the mutex counts against the timeout.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(state_->mutex);
  if (!thread_.joinable() || state_->ended || state_->stop)
    return false;
  const std::uint64_t id = ++state_->lastId;
  state_->pending = State::Pending{request, id};
  state_->changed.notify_all();
  if (state_->changed.wait_until(lock, deadline, [&] { return state_->answeredId >= id || state_->ended; }) &&
      state_->answeredId >= id)
    return true;
  // Not taken yet: withdrawn, so that a late worker does not act on it.
  if (state_->pending && state_->pending->id == id)
    state_->pending.reset();
  // A request the worker has already taken cannot be withdrawn and may still be carried out after
  // this false.
  return false;
}

bool FocusWorker::Stop(std::chrono::milliseconds joinLimit) {
  if (!thread_.joinable())
    return true;
  bool ended = false;
  {
    std::unique_lock lock(state_->mutex);
    state_->stop = true;
    state_->changed.notify_all();
    ended = state_->changed.wait_for(lock, joinLimit, [&] { return state_->ended; });
  }
  // The worker sets ended as its last step, so this join is short.
  if (ended)
    thread_.join();
  else
    thread_.detach(); // it keeps its own share of the state
  return ended;
}

std::uint64_t FocusWorker::LastForeignWindow() const { return state_->backend->LastForeignWindow(); }

} // namespace zop
