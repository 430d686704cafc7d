#include "platform/libraries/WebDownload.h"

#include "platform/libraries/CurlLibrary.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <cerrno>
#include <cstddef>
#include <string>

namespace zop {
namespace {

constexpr long kMaxRedirects = 10;
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTotalTimeoutSeconds = 120;

// The file the body goes to, and errno of a failed write to it.
struct BodyFile {
  int fd = -1;
  int error = 0;
};

std::size_t WriteBody(char* bytes, std::size_t size, std::size_t count, void* file) {
  BodyFile& body = *static_cast<BodyFile*>(file);
  if (WriteAllBytes(body.fd, bytes, size * count))
    return size * count;
  // A short count makes libcurl stop with CURLE_WRITE_ERROR.
  body.error = errno;
  return 0;
}

// Runs the transfer into body's file; the negated CURLcode or HTTP status, 0 on success.
long Transfer(const CurlLibrary& curl, CURL* easy, const std::string& url, BodyFile& body) {
  // A libcurl that does not take the protocol lists would fetch any scheme: nothing then.
  for (CURLoption option : {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR})
    if (const CURLcode code = curl.SetOption(easy, option, "http,https"); code != CURLE_OK)
      return -static_cast<long>(code);
  curl.SetOption(easy, CURLOPT_URL, url.c_str());
  curl.SetOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.SetOption(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl.SetOption(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl.SetOption(easy, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl.SetOption(easy, CURLOPT_FAILONERROR, 1L);
  curl.SetOption(easy, CURLOPT_NOSIGNAL, 1L);
  // Some servers refuse a request without one.
  curl.SetOption(easy, CURLOPT_USERAGENT, "zopGen");
  curl.SetOption(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl.SetOption(easy, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl.Perform(easy);
  if (code == CURLE_OK)
    return 0;
  long status = 0;
  if (code == CURLE_HTTP_RETURNED_ERROR && curl.GetInfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
      status >= 400)
    return -status;
  return -static_cast<long>(code);
}

} // namespace

WebDownloadResult DownloadToFile(const std::u16string& url, const std::u16string& target) {
  // Loaded here, not at start-up; a missing libcurl fails like a failed set-up.
  const CurlLibrary& curl = CurlLibrary::Instance();
  if (curl.status() != CURLE_OK)
    return {-static_cast<long>(curl.status())};
  // A NUL would cut the URL short in libcurl's hands.
  if (url.find(u'\0') != std::u16string::npos)
    return {-static_cast<long>(CURLE_URL_MALFORMAT)};
  const CurlLibrary::EasyHandle easy = curl.CreateEasy();
  if (!easy)
    return {-static_cast<long>(CURLE_FAILED_INIT)};
  const std::string bytes = Utf16ToUtf8(url);
  long errorCode = 0;
  BodyFile body;
  const bool replaced = ReplaceFileWhole(ToNativePath(target), [&](int fd) {
    body.fd = fd;
    errorCode = Transfer(curl, easy.get(), bytes, body);
    return errorCode == 0;
  });
  // No file to write into, or the body came whole but could not be put in place.
  if (!replaced && errorCode == 0) {
    body.error = errno;
    errorCode = -static_cast<long>(CURLE_WRITE_ERROR);
  }
  return {errorCode, errorCode == -static_cast<long>(CURLE_WRITE_ERROR) ? body.error : 0};
}

} // namespace zop
