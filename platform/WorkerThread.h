// Runs work on a thread of its own with a stack of a given size and waits for it: for
// deep recursion that the main thread's stack could not hold.
#pragma once

#include <cstddef>
#include <functional>

namespace zop {

// Exceptions of work reach the caller. When no thread can be made, work runs on the
// calling thread.
void RunWithStack(std::size_t stackBytes, const std::function<void()>& work);

// The size the calling thread's stack may reach: the stack limit for the process's main
// thread (SIZE_MAX when it has none), the stack it was given for any other; 0 when it
// cannot be told.
std::size_t CallerStackBytes();

} // namespace zop
