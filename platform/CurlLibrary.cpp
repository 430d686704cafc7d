#include "platform/CurlLibrary.h"

#include <dlfcn.h>

namespace zop {
namespace {

// The symbol's address as a pointer of the function's type; null when it is missing.
template <typename Function> bool Bind(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::string LastDlError() {
  const char* text = dlerror();
  return text ? text : "";
}

} // namespace

void CurlLibrary::CloseLibrary::operator()(void* library) const { dlclose(library); }

CurlLibrary::CurlLibrary(const char* fileName) : library_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {
  if (!library_) {
    loadError_ = LastDlError();
    return;
  }
  if (!BindFunctions()) {
    loadError_ = LastDlError();
    return;
  }
  status_ = functions_.globalInit(CURL_GLOBAL_DEFAULT);
}

CurlLibrary::~CurlLibrary() {
  if (status_ == CURLE_OK)
    functions_.globalCleanup();
}

bool CurlLibrary::BindFunctions() {
  void* library = library_.get();
  return Bind(library, "curl_global_init", functions_.globalInit) &&
         Bind(library, "curl_global_cleanup", functions_.globalCleanup) &&
         Bind(library, "curl_easy_init", functions_.easyInit) &&
         Bind(library, "curl_easy_cleanup", functions_.easyCleanup) &&
         Bind(library, "curl_easy_setopt", functions_.setOption) &&
         Bind(library, "curl_easy_perform", functions_.perform) &&
         Bind(library, "curl_easy_getinfo", functions_.getInfo);
}

const CurlLibrary& CurlLibrary::Instance() {
  static const CurlLibrary library("libcurl.so.4");
  return library;
}

CurlLibrary::EasyHandle CurlLibrary::CreateEasy() const {
  return EasyHandle(functions_.easyInit(), EasyCleanup{functions_.easyCleanup});
}

} // namespace zop
