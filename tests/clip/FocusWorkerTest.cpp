// The focus tracker's worker over a scripted back end: requests carried out one at a time
// after a fresh focus read, nothing read while idle between polls, a request that times
// out withdrawn, and a stop that gives up on a worker that does not end.
#include "clip/FocusWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zop {
namespace {

using namespace std::chrono_literals;

constexpr auto kGenerous = 10s;
constexpr auto kNeverPolls = std::chrono::hours(1);

// What the back end did and whether it may go on, shared with a worker that may outlive
// its test's objects.
struct Script {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> calls;
  int reads = 0;
  bool opens = true;
  std::string blockOn; // a call that waits until released
  bool released = false;
  bool destroyed = false;

  void Record(const std::string& call) {
    std::unique_lock lock(mutex);
    calls.push_back(call);
    changed.notify_all();
    if (call == blockOn)
      changed.wait(lock, [&] { return released; });
  }
  void Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
  template <class Predicate> bool WaitFor(Predicate done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kGenerous, done);
  }
};

class ScriptedBackend final : public FocusBackend {
public:
  explicit ScriptedBackend(std::shared_ptr<Script> script) : script_(std::move(script)) {}
  ~ScriptedBackend() override {
    std::lock_guard lock(script_->mutex);
    script_->destroyed = true;
    script_->changed.notify_all();
  }
  bool Open() override { return script_->opens; }
  void ReadFocus() override {
    std::lock_guard lock(script_->mutex);
    ++script_->reads;
    script_->changed.notify_all();
  }
  void SaveTarget() override { script_->Record("save"); }
  void SetFocusToTarget() override { script_->Record("focus"); }
  void PasteIntoTarget() override { script_->Record("paste"); }
  std::uint64_t LastForeignWindow() const override { return 7; }

private:
  std::shared_ptr<Script> script_;
};

// Asks until the worker has taken the request and is stuck in call: a request made before
// the worker runs may time out untaken.
bool RequestUntilStuck(FocusWorker& tracker, Script& script, FocusRequest request, const std::string& call) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (tracker.Request(request, 50ms))
      return false; // answered: it was not meant to be
    std::lock_guard lock(script.mutex);
    if (!script.calls.empty() && script.calls.back() == call)
      return true;
  }
  return false;
}

struct Worker {
  explicit Worker(std::chrono::milliseconds poll = kNeverPolls)
      : script(std::make_shared<Script>()), tracker(std::make_unique<ScriptedBackend>(script), poll) {}
  std::shared_ptr<Script> script;
  FocusWorker tracker;
};

TEST(FocusWorkerTest, CarriesOutEachRequestAfterReadingTheFocusAndWaitsWhileIdle) {
  Worker worker;
  worker.tracker.Start();
  EXPECT_TRUE(worker.tracker.Request(FocusRequest::SaveRectangle, kGenerous));
  EXPECT_TRUE(worker.tracker.Request(FocusRequest::SetFocus, kGenerous));
  EXPECT_TRUE(worker.tracker.Request(FocusRequest::Paste, kGenerous));
  EXPECT_TRUE(worker.tracker.Stop(kGenerous));
  EXPECT_EQ(worker.script->calls, (std::vector<std::string>{"save", "focus", "paste"}));
  // One read per request and none besides: a worker that looped would have read more.
  EXPECT_EQ(worker.script->reads, 3);
  EXPECT_EQ(worker.tracker.LastForeignWindow(), 7u);
}

TEST(FocusWorkerTest, ReadsTheFocusAgainEachPollInterval) {
  Worker worker(1ms);
  worker.tracker.Start();
  EXPECT_TRUE(worker.script->WaitFor([&] { return worker.script->reads >= 3; }));
  EXPECT_TRUE(worker.tracker.Stop(kGenerous));
  EXPECT_TRUE(worker.script->calls.empty());
}

// A request the worker did not take in time is withdrawn: the worker, free again, never
// acts on it, and the next request is answered.
TEST(FocusWorkerTest, ARequestThatTimedOutIsNotCarriedOutLater) {
  Worker worker;
  worker.script->blockOn = "save";
  worker.tracker.Start();
  ASSERT_TRUE(RequestUntilStuck(worker.tracker, *worker.script, FocusRequest::SaveRectangle, "save"));
  EXPECT_FALSE(worker.tracker.Request(FocusRequest::SetFocus, 20ms));
  worker.script->Release();
  EXPECT_TRUE(worker.tracker.Request(FocusRequest::Paste, kGenerous));
  EXPECT_TRUE(worker.tracker.Stop(kGenerous));
  EXPECT_EQ(worker.script->calls, (std::vector<std::string>{"save", "paste"}));
}

// The stop gives up after its limit on a worker stuck in a request; the worker ends on
// its own later and takes its back end with it.
TEST(FocusWorkerTest, AStopGivesUpOnAWorkerThatDoesNotEnd) {
  std::shared_ptr<Script> script;
  {
    Worker worker;
    script = worker.script;
    script->blockOn = "focus";
    worker.tracker.Start();
    ASSERT_TRUE(RequestUntilStuck(worker.tracker, *script, FocusRequest::SetFocus, "focus"));
    EXPECT_FALSE(worker.tracker.Stop(20ms));
    EXPECT_FALSE(worker.tracker.Request(FocusRequest::Paste, 20ms));
    EXPECT_FALSE(script->destroyed);
  }
  script->Release();
  EXPECT_TRUE(script->WaitFor([&] { return script->destroyed; }));
  EXPECT_EQ(script->calls, (std::vector<std::string>{"focus"}));
}

TEST(FocusWorkerTest, AWorkerWithoutAConnectionAnswersNothing) {
  Worker worker;
  worker.script->opens = false;
  worker.tracker.Start();
  EXPECT_FALSE(worker.tracker.Request(FocusRequest::SaveRectangle, kGenerous));
  EXPECT_TRUE(worker.tracker.Stop(kGenerous));
  EXPECT_TRUE(worker.script->calls.empty());
}

TEST(FocusWorkerTest, NoRequestIsAnsweredBeforeTheStartOrAfterTheStop) {
  Worker worker;
  EXPECT_FALSE(worker.tracker.Request(FocusRequest::SaveRectangle, 20ms));
  worker.tracker.Start();
  EXPECT_TRUE(worker.tracker.Stop(kGenerous));
  EXPECT_FALSE(worker.tracker.Request(FocusRequest::SaveRectangle, 20ms));
  EXPECT_TRUE(worker.script->calls.empty());
}

} // namespace
} // namespace zop
