#include "editor/shell/HelpUrl.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(ShortenHelpUrl, KeepsThePagePathRelativeToTheHelpFolder) {
  const std::u16string folder = u"/opt/zop/ZOP_Help_2019_ZOP_ENU/";
  struct Case {
    std::u16string url;
    std::u16string expected;
  } cases[] = {
      {u"/opt/zop/ZOP_Help_2019_ZOP_ENU/html/errors/e100.htm", u"html/errors/e100.htm"},
      {u"/opt/zop/ZOP_Help_2019_ZOP_ENU/index.htm#top", u"index.htm#top"},
      {u"C:/x/help.chm::/html/errors/e100.htm", u"html/errors/e100.htm"},
      // Without '/' after "::", without "::" or outside the folder: unchanged.
      {u"C:/x/help.chm::e.htm", u"C:/x/help.chm::e.htm"},
      {u"e100.htm", u"e100.htm"},
      {u"/opt/zop/ZOP_Help_2019_ZOP_DEU/index.htm", u"/opt/zop/ZOP_Help_2019_ZOP_DEU/index.htm"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Utf8(c.url));
    EXPECT_EQ(ShortenHelpUrl(c.url, folder), c.expected);
  }
}

TEST(HelpTopicPath, OpensThePageInTheHelpFolderAndTheDefaultPageForNothingOrAnEscape) {
  const std::u16string folder = u"/p/ZOP_Help_2019_ZOP_ENU/";
  struct Case {
    std::u16string page;
    std::u16string expected;
  } cases[] = {
      {u"", u"/p/ZOP_Help_2019_ZOP_ENU/index.htm"},
      {u"ZOP_Help_Fehlermeldung_ERR_X.htm", u"/p/ZOP_Help_2019_ZOP_ENU/ZOP_Help_Fehlermeldung_ERR_X.htm"},
      {u"html/errors/e100.htm#a", u"/p/ZOP_Help_2019_ZOP_ENU/html/errors/e100.htm#a"},
      {u"C:/x/help.chm::e.htm", u"/p/ZOP_Help_2019_ZOP_ENU/e.htm"},
      {u"/elsewhere/page.htm", u"/elsewhere/page.htm"},
      {u"html/../page.htm", u"/p/ZOP_Help_2019_ZOP_ENU/html/../page.htm"},
      {u"../../etc/passwd", u"/p/ZOP_Help_2019_ZOP_ENU/index.htm"},
      {u"html/../../x.htm", u"/p/ZOP_Help_2019_ZOP_ENU/index.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(test::Utf8(c.page));
    EXPECT_EQ(HelpTopicPath(folder, c.page), c.expected);
  }
}

TEST(HelpFolderOf, DropsTheCompiledHelpExtensionBesideTheProgram) {
  EXPECT_EQ(HelpFolderOf(u"/opt/zop/", u"ZOP_Help_2019_ZOP_ENU.chm"), u"/opt/zop/ZOP_Help_2019_ZOP_ENU/");
  EXPECT_EQ(HelpFolderOf(u"/opt/zop", u"ZOP_Help_2019_StartpageDEU.chm"), u"/opt/zop/ZOP_Help_2019_StartpageDEU/");
  EXPECT_EQ(HelpFolderOf(u"/opt/zop/", u"pages"), u"/opt/zop/pages/");
}

} // namespace
} // namespace zop
