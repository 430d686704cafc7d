// Saves the process-wide run, output and message state and puts it back when it goes;
// with fresh = true the test starts from new state objects.
#pragma once

#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"

namespace zop::test {

class StateGuard {
public:
  explicit StateGuard(bool fresh = true)
      : run_(TheRunState()), output_(TheOutputState()), messages_(TheMessageState()) {
    if (!fresh)
      return;
    TheRunState() = RunState();
    TheOutputState() = OutputState();
    TheMessageState() = MessageState();
    InitMessageParameters();
  }
  ~StateGuard() {
    TheRunState() = run_;
    TheOutputState() = output_;
    TheMessageState() = messages_;
  }
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;

private:
  RunState run_;
  OutputState output_;
  MessageState messages_;
};

} // namespace zop::test
