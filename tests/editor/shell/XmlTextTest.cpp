#include "editor/shell/XmlText.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(EscapeXmlText, MapsTheFiveMarkupCharactersOnly) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  } cases[] = {
      {u"a<b & c>'d\"", u"a&lt;b &amp; c&gt;&apos;d&quot;"},
      {u"&&", u"&amp;&amp;"},
      {u"", u""},
      {u"&lt;", u"&amp;lt;"},
      // Texts that once stood in for markup characters are ordinary text.
      {u"x13179A1C-70B7-43E6-9ABF-22E192F39C17y", u"x13179A1C-70B7-43E6-9ABF-22E192F39C17y"},
      {u"14E9733F-E92D-4750-BFB1-DFC510204B94", u"14E9733F-E92D-4750-BFB1-DFC510204B94"},
      {u"57758854-3091-4D34-BAF8-17FF1B0E8271&", u"57758854-3091-4D34-BAF8-17FF1B0E8271&amp;"},
      {u"474D7753-BAE5-47E6-9FF2-5A416B3D0735", u"474D7753-BAE5-47E6-9FF2-5A416B3D0735"},
      {u"\u00e4\u20ac", u"\u00e4\u20ac"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EscapeXmlText(c.text), c.expected) << c.text;
}

} // namespace
} // namespace zop
