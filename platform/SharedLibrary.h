// A shared library opened with dlopen (RTLD_NOW | RTLD_LOCAL) and closed with it, for the
// libraries a program loads at first use rather than links.
#pragma once

#include <memory>
#include <string>

namespace zop {

class SharedLibrary {
public:
  explicit SharedLibrary(const char* fileName);

  bool isOpen() const { return handle_ != nullptr; }
  // Why opening or the last Bind failed, as dlerror put it; empty when nothing did.
  const std::string& error() const { return error_; }

  // Points function at the symbol name; false (and error() set) when it is missing.
  template <typename Function> bool Bind(const char* name, Function& function) {
    function = reinterpret_cast<Function>(Symbol(name));
    return function != nullptr;
  }

private:
  struct Close {
    void operator()(void* handle) const;
  };

  void* Symbol(const char* name);

  std::unique_ptr<void, Close> handle_;
  std::string error_;
};

} // namespace zop
