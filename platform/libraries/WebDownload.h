// Web page download through libcurl, loaded and set up at the first download. Only http
// and https are fetched, also after a redirect; at most 10 redirects are followed, a
// connection must stand within 10 s and the whole transfer end within 120 s; TLS is
// verified.
#pragma once

#include <string>

namespace zop {

struct WebDownloadResult {
  // 0 when the file holds the whole body. Otherwise negative: the negated CURLcode of a
  // transport failure (-1 for a refused scheme, -7 no connection, -28 time-out; -2 when
  // libcurl is missing or cannot be set up), or the negated HTTP status of 400 or more
  // (-404).
  long errorCode = 0;
  // errno of a failure to write the file (with -23, CURLE_WRITE_ERROR), else 0.
  int writeError = 0;
  bool ok() const { return errorCode == 0; }
};

// Fetches url (sent as UTF-8) into target. The body goes to a temporary file created
// beside target, which replaces target only when the transfer is complete; after a
// failure the temporary file is gone and target is as it was.
WebDownloadResult DownloadToFile(const std::u16string& url, const std::u16string& target);

} // namespace zop
