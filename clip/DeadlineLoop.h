// A nested event loop that ends when told or at a deadline of a Clock's steady time.
// Every event that arrives meanwhile is handled as usual; nothing is dropped.
#pragma once

#include "foundation/Clock.h"

#include <chrono>

class QEventLoop;

namespace zop {

class DeadlineLoop {
public:
  explicit DeadlineLoop(const Clock& clock) : clock_(clock) {}
  DeadlineLoop(const DeadlineLoop&) = delete;
  DeadlineLoop& operator=(const DeadlineLoop&) = delete;

  // Handles events until Finish is called or limit has passed; true when finished in
  // time (also when Finish came before).
  bool Run(std::chrono::milliseconds limit);
  void Finish();

private:
  const Clock& clock_;
  bool finished_ = false;
  QEventLoop* loop_ = nullptr;
};

} // namespace zop
