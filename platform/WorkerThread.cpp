#include "platform/WorkerThread.h"

#include <cstdint>
#include <exception>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zop {
namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr error;
};

void* RunJob(void* argument) {
  Job& job = *static_cast<Job*>(argument);
  try {
    (*job.work)();
  } catch (...) {
    job.error = std::current_exception();
  }
  return nullptr;
}

} // namespace

void RunWithStack(std::size_t stackBytes, const std::function<void()>& work) {
  Job job{&work, nullptr};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    work();
    return;
  }
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                       pthread_create(&thread, &attributes, RunJob, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    work();
    return;
  }
  pthread_join(thread, nullptr);
  if (job.error)
    std::rethrow_exception(job.error);
}

std::size_t CallerStackBytes() {
  if (::gettid() == ::getpid()) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) != 0)
      return 0;
    return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : static_cast<std::size_t>(limit.rlim_cur);
  }
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    return 0;
  std::size_t size = 0;
  if (pthread_attr_getstacksize(&attributes, &size) != 0)
    size = 0;
  pthread_attr_destroy(&attributes);
  return size;
}

} // namespace zop
