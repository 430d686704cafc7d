#include "platform/libraries/ZipLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace zop {
namespace {

// A library that is not there, or is not libzip, leaves no usable libzip and says why.
TEST(ZipLibraryTest, UnusableLibraryIsNotLoadedAndSaysWhy) {
  struct Case {
    const char* fileName;
    const char* reason; // part of dlerror's text
  };
  for (const Case& c : {Case{"libzop-no-such-zip.so.4", "libzop-no-such-zip.so.4"},
                        Case{"libc.so.6", "zip_open"}}) {
    const ZipLibrary zip(c.fileName);
    EXPECT_FALSE(zip.loaded()) << c.fileName;
    EXPECT_NE(zip.loadError().find(c.reason), std::string::npos) << zip.loadError();
  }
}

TEST(ZipLibraryTest, InstalledLibraryOpensArchivesAndExplainsItsErrors) {
  const ZipLibrary& library = ZipLibrary::Instance();
  ASSERT_TRUE(library.loaded()) << library.loadError();
  EXPECT_TRUE(library.loadError().empty());
  const ZipLibrary::Functions& zip = library.functions();
  int code = 0;
  EXPECT_EQ(zip.open("/nonexistent/zop.zip", ZIP_RDONLY, &code), nullptr);
  EXPECT_EQ(code, ZIP_ER_NOENT);
  zip_error_t error;
  zip.errorInitWithCode(&error, code);
  EXPECT_STREQ(zip.errorStrerror(&error), "No such file");
  zip.errorFini(&error);
}

} // namespace
} // namespace zop
