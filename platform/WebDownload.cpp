#include "platform/WebDownload.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <cstddef>
#include <curl/curl.h>
#include <memory>
#include <string>

namespace zop {
namespace {

// libcurl's global state, set up once by the first download and released at exit.
class CurlLibrary {
public:
  CurlLibrary() : code_(curl_global_init(CURL_GLOBAL_DEFAULT)) {}
  ~CurlLibrary() {
    if (code_ == CURLE_OK)
      curl_global_cleanup();
  }
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;
  CURLcode code() const { return code_; }

private:
  CURLcode code_;
};

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

constexpr long kMaxRedirects = 10;
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 120;

std::size_t WriteBody(char* bytes, std::size_t size, std::size_t count, void* fd) {
  // A short count makes libcurl stop with CURLE_WRITE_ERROR.
  return WriteAllBytes(*static_cast<int*>(fd), bytes, size * count) ? size * count : 0;
}

// Runs the transfer into fd; the negated CURLcode or HTTP status, 0 on success.
long Transfer(CURL* easy, const std::string& url, int fd) {
  // A libcurl that does not take the protocol lists would fetch any scheme: nothing then.
  for (CURLoption option : {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR})
    if (const CURLcode code = curl_easy_setopt(easy, option, "http,https"); code != CURLE_OK)
      return -static_cast<long>(code);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Some servers refuse a request without one.
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "zopGen");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &fd);
  const CURLcode code = curl_easy_perform(easy);
  if (code == CURLE_OK)
    return 0;
  long status = 0;
  if (code == CURLE_HTTP_RETURNED_ERROR && curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
      status >= 400)
    return -status;
  return -static_cast<long>(code);
}

} // namespace

WebDownloadResult DownloadToFile(const std::u16string& url, const std::u16string& target) {
  static const CurlLibrary library;
  if (library.code() != CURLE_OK)
    return {-static_cast<long>(library.code())};
  // A NUL would cut the URL short in libcurl's hands.
  if (url.find(u'\0') != std::u16string::npos)
    return {-static_cast<long>(CURLE_URL_MALFORMAT)};
  const EasyHandle easy(curl_easy_init());
  if (!easy)
    return {-static_cast<long>(CURLE_FAILED_INIT)};
  const std::string bytes = Utf16ToUtf8(url);
  long errorCode = 0;
  const bool replaced = ReplaceFileWhole(ToNativePath(target), [&](int fd) {
    errorCode = Transfer(easy.get(), bytes, fd);
    return errorCode == 0;
  });
  // The body came whole but could not be put in place.
  if (!replaced && errorCode == 0)
    errorCode = -static_cast<long>(CURLE_WRITE_ERROR);
  return {errorCode};
}

} // namespace zop
