#include "runtime/RunState.h"

namespace zop {

// The state objects are never destroyed: the exit handler still reports messages after
// static destructors have run.

RunState& TheRunState() {
  static RunState& state = *new RunState();
  return state;
}

MessageState& TheMessageState() {
  static MessageState& state = *new MessageState();
  return state;
}

std::recursive_mutex& MessageLock() {
  static std::recursive_mutex& lock = *new std::recursive_mutex();
  return lock;
}

OutputState& TheOutputState() {
  static OutputState& state = *new OutputState();
  return state;
}

RunFileState& TheRunFileState() {
  static RunFileState& state = *new RunFileState();
  return state;
}

} // namespace zop
