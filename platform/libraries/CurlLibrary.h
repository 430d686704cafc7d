// libcurl, loaded with dlopen rather than linked, so that a program pays for it and its
// many dependencies only when it downloads. Only the functions the downloads use are bound.
#pragma once

#include "platform/SharedLibrary.h"

#include <curl/curl.h>
#include <memory>
#include <string>

namespace zop {

class CurlLibrary {
public:
  struct EasyCleanup {
    void (*cleanup)(CURL*) = nullptr;
    void operator()(CURL* easy) const { cleanup(easy); }
  };
  using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

  // Loads fileName and sets up libcurl's global state; a failure is kept in status().
  explicit CurlLibrary(const char* fileName);
  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  // The process's libcurl (libcurl.so.4), loaded by the first call and released at exit.
  static const CurlLibrary& Instance();

  // CURLE_OK when usable; CURLE_FAILED_INIT when the library or one of its functions is
  // missing, or what curl_global_init returned.
  CURLcode status() const { return status_; }
  // Why loading failed, as dlerror put it; empty when it did not.
  const std::string& loadError() const { return library_.error(); }

  // Only when status() is CURLE_OK. A null handle when libcurl could not make one.
  EasyHandle CreateEasy() const;
  template <typename Value> CURLcode SetOption(CURL* easy, CURLoption option, Value value) const {
    return functions_.setOption(easy, option, value);
  }
  CURLcode Perform(CURL* easy) const { return functions_.perform(easy); }
  CURLcode GetInfo(CURL* easy, CURLINFO info, long* value) const { return functions_.getInfo(easy, info, value); }

private:
  struct Functions {
    CURLcode (*globalInit)(long flags) = nullptr;
    void (*globalCleanup)() = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*setOption)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    CURLcode (*getInfo)(CURL*, CURLINFO, ...) = nullptr;
  };
  bool BindFunctions();

  SharedLibrary library_;
  Functions functions_;
  CURLcode status_ = CURLE_FAILED_INIT;
};

} // namespace zop
