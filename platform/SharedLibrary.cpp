#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace zop {
namespace {

std::string LastDlError() {
  const char* text = dlerror();
  return text ? text : "";
}

} // namespace

void SharedLibrary::Close::operator()(void* handle) const { dlclose(handle); }

SharedLibrary::SharedLibrary(const char* fileName) : handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_)
    error_ = LastDlError();
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_)
    return nullptr;
  dlerror(); // a stale message must not stand for this look-up
  void* symbol = dlsym(handle_.get(), name);
  if (!symbol) {
    error_ = LastDlError();
    if (error_.empty())
      error_ = std::string(name) + ": null symbol";
  }
  return symbol;
}

} // namespace zop
