#include "platform/libraries/CurlLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace zop {
namespace {

// A library that is not there, or is not libcurl, leaves no usable libcurl and says why.
TEST(CurlLibraryTest, UnusableLibraryFailsInitWithTheLoaderReason) {
  struct Case {
    const char* fileName;
    const char* reason; // part of dlerror's text
  };
  for (const Case& c : {Case{"libzop-no-such-curl.so.4", "libzop-no-such-curl.so.4"},
                        Case{"libc.so.6", "curl_global_init"}}) {
    const CurlLibrary curl(c.fileName);
    EXPECT_EQ(curl.status(), CURLE_FAILED_INIT) << c.fileName;
    EXPECT_NE(curl.loadError().find(c.reason), std::string::npos) << curl.loadError();
  }
}

TEST(CurlLibraryTest, InstalledLibraryMakesEasyHandles) {
  const CurlLibrary& curl = CurlLibrary::Instance();
  ASSERT_EQ(curl.status(), CURLE_OK) << curl.loadError();
  EXPECT_TRUE(curl.loadError().empty());
  const CurlLibrary::EasyHandle easy = curl.CreateEasy();
  ASSERT_TRUE(easy);
  EXPECT_EQ(curl.SetOption(easy.get(), CURLOPT_URL, "http://localhost/"), CURLE_OK);
  // The value reaches libcurl through the variadic call intact: it judges it.
  EXPECT_EQ(curl.SetOption(easy.get(), CURLOPT_MAXREDIRS, 10L), CURLE_OK);
  EXPECT_EQ(curl.SetOption(easy.get(), CURLOPT_MAXREDIRS, -2L), CURLE_BAD_FUNCTION_ARGUMENT);
}

} // namespace
} // namespace zop
