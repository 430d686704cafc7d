#include "platform/libraries/CurlLibrary.h"

namespace zop {

CurlLibrary::CurlLibrary(const char* fileName) : library_(fileName) {
  if (!BindFunctions())
    return;
  status_ = functions_.globalInit(CURL_GLOBAL_DEFAULT);
}

CurlLibrary::~CurlLibrary() {
  if (status_ == CURLE_OK)
    functions_.globalCleanup();
}

bool CurlLibrary::BindFunctions() {
  return library_.Bind("curl_global_init", functions_.globalInit) &&
         library_.Bind("curl_global_cleanup", functions_.globalCleanup) &&
         library_.Bind("curl_easy_init", functions_.easyInit) &&
         library_.Bind("curl_easy_cleanup", functions_.easyCleanup) &&
         library_.Bind("curl_easy_setopt", functions_.setOption) &&
         library_.Bind("curl_easy_perform", functions_.perform) &&
         library_.Bind("curl_easy_getinfo", functions_.getInfo);
}

const CurlLibrary& CurlLibrary::Instance() {
  static const CurlLibrary library("libcurl.so.4");
  return library;
}

CurlLibrary::EasyHandle CurlLibrary::CreateEasy() const {
  return EasyHandle(functions_.easyInit(), EasyCleanup{functions_.easyCleanup});
}

} // namespace zop
