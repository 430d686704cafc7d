#include "editor/shell/XmlDocumentWrapper.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zop {
namespace {

// A robot file as zopEdit writes it: a declaration Qt refuses, TABs, CR LF, no final line end.
const std::u16string kRobot =
    u"<?xml version = \"1.0\" encoding = \"Windows - 1252\"?>\r\n"
    u"<zopRobo version = \"1.0.0\" name = \"Demo\">\r\n"
    u"\t<main name = \"MAIN\" path = \"main.zop\"/>\r\n"
    u"\t<config name = \"Gr\u00fc\u00dfe\" cycletime = \"0\" active = \"yes\">\r\n"
    u"\t\t<argument name = \"out\" value = \"%CD%/a &amp; b\"/>\r\n"
    u"\t</config>\r\n"
    u"</zopRobo>";

std::string Utf16LeWithMark(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::vector<std::u16string> ChildTypesAndNames(const CXmlNodeWrapper& node) {
  std::vector<std::u16string> result;
  for (int i = 0; i < node.GetChildCount(); ++i) {
    const CXmlNodeWrapper child = node.GetChild(i);
    result.push_back(child.GetTypeName() + u":" + child.GetName());
  }
  return result;
}

TEST(CXmlDocumentWrapper, LoadKeepsWhiteSpaceTextInEveryEncoding) {
  struct Case {
    const char* encoding;
    std::string bytes;
  } cases[] = {
      {"UTF-8", test::Utf8(kRobot)},
      {"UTF-16LE with mark", Utf16LeWithMark(kRobot)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    test::TempDir dir;
    test::WriteBytes(dir / "Demo.zopRobo", c.bytes);
    CXmlDocumentWrapper document;
    ASSERT_TRUE(document.Load(dir.utf16("Demo.zopRobo")));
    const CXmlNodeWrapper root = document.GetRootNode();
    EXPECT_EQ(root.GetName(), u"zopRobo");
    EXPECT_EQ(ChildTypesAndNames(root), (std::vector<std::u16string>{
                                            u"text:", u"element:main", u"text:", u"element:config", u"text:"}));
    EXPECT_EQ(root.GetAttributeValue(u"name"), u"Demo");
    const CXmlNodeWrapper config = root.GetChild(3);
    EXPECT_EQ(config.GetAttributeValue(u"name"), u"Gr\u00fc\u00dfe");
    EXPECT_EQ(config.GetChild(1).GetAttributeValue(u"value"), u"%CD%/a & b");
  }
}

TEST(CXmlDocumentWrapper, LoadXmlDropsWhiteSpaceOnlyText) {
  CXmlDocumentWrapper document;
  ASSERT_TRUE(document.LoadXml(kRobot));
  const CXmlNodeWrapper root = document.GetRootNode();
  EXPECT_EQ(ChildTypesAndNames(root), (std::vector<std::u16string>{u"element:main", u"element:config"}));
  EXPECT_EQ(root.GetAttributeValue(u"version"), u"1.0.0");
  EXPECT_EQ(root.GetAttributeValue(u"missing"), u"");
  EXPECT_EQ(root.GetAttributeCount(), 2);
  EXPECT_EQ(root.GetAttributeName(1), u"name");
  EXPECT_EQ(root.GetAttributeValueAt(1), u"Demo");
  EXPECT_EQ(root.GetAttributeName(2), u"");
  EXPECT_EQ(root.GetAttributeValueAt(-1), u"");
  EXPECT_TRUE(root.GetChild(2).IsNull());
}

TEST(CXmlDocumentWrapper, KeepsEveryNodeKind) {
  CXmlDocumentWrapper document;
  ASSERT_TRUE(document.LoadXml(u"<p:r xmlns:p=\"urn:x\"> <!-- note --><![CDATA[<raw>]]>a &lt; b<?pi data?><e/> </p:r>"));
  const CXmlNodeWrapper root = document.GetRootNode();
  EXPECT_EQ(root.GetName(), u"r");
  EXPECT_EQ(ChildTypesAndNames(root),
            (std::vector<std::u16string>{u"comment:", u"cdatasection:", u"text:", u"processinginstruction:pi",
                                         u"element:e"}));
  EXPECT_EQ(root.GetChild(0).GetText(), u" note ");
  EXPECT_EQ(root.GetChild(2).GetText(), u"a < b");
  EXPECT_EQ(root.GetText(), u"<raw>a < b");
  EXPECT_EQ(root.GetXml(), u"<p:r xmlns:p=\"urn:x\"><!-- note --><![CDATA[<raw>]]>a &lt; b<?pi data?><e/></p:r>");
}

TEST(CXmlDocumentWrapper, RefusesWhatDoesNotParse) {
  const std::u16string texts[] = {u"<a><b></a>", u"", u"<a>", u"text only", u"<a/><b/>", u"<?xml version=\"1.0\""};
  for (const std::u16string& text : texts) {
    CXmlDocumentWrapper document;
    EXPECT_FALSE(document.LoadXml(text)) << text;
    EXPECT_TRUE(document.GetRootNode().IsNull()) << text;
  }
  CXmlDocumentWrapper document;
  EXPECT_FALSE(document.Load(u"/nonexistent/zop/none.xml"));
}

TEST(CXmlNodeWrapper, NullGivesEmptyResults) {
  const CXmlNodeWrapper node;
  EXPECT_TRUE(node.IsNull());
  EXPECT_EQ(node.GetName(), u"");
  EXPECT_EQ(node.GetText(), u"");
  EXPECT_EQ(node.GetXml(), u"");
  EXPECT_EQ(node.GetTypeName(), u"");
  EXPECT_EQ(node.GetChildCount(), 0);
  EXPECT_TRUE(node.GetChild(0).IsNull());
  EXPECT_EQ(node.GetAttributeCount(), 0);
  EXPECT_EQ(node.GetAttributeValue(u"name"), u"");
  EXPECT_EQ(node.GetAttributeName(0), u"");
  EXPECT_EQ(node.GetAttributeValueAt(0), u"");
}

TEST(CXmlNodeWrapper, OutlivesItsDocumentWrapper) {
  CXmlNodeWrapper main;
  {
    CXmlDocumentWrapper document;
    ASSERT_TRUE(document.LoadXml(kRobot));
    main = document.GetRootNode().GetChild(0);
    ASSERT_TRUE(document.LoadXml(u"<other/>"));
  }
  EXPECT_EQ(main.GetAttributeValue(u"path"), u"main.zop");
}

TEST(CXmlDocumentWrapper, DeepNestingLoadsAndFreesWithoutRecursion) {
  constexpr int kDepth = 100000;
  std::u16string text;
  for (int i = 0; i < kDepth; ++i)
    text += u"<e>";
  text += u"x";
  for (int i = 0; i < kDepth; ++i)
    text += u"</e>";
  CXmlDocumentWrapper document;
  ASSERT_TRUE(document.LoadXml(text));
  CXmlNodeWrapper node = document.GetRootNode();
  EXPECT_EQ(node.GetText(), u"x");
  EXPECT_EQ(node.GetXml(), text);
  int depth = 0;
  while (node.GetChildCount() == 1 && node.GetChild(0).GetTypeName() == u"element") {
    node = node.GetChild(0);
    ++depth;
  }
  EXPECT_EQ(depth, kDepth - 1);
}

// The reader gets a long text in chunks: a pair of surrogates and an element may fall on
// either side of a cut, and a text cut short stays an error.
TEST(CXmlDocumentWrapper, LongTextsLoadWholeWhereverTheyAreCut) {
  for (std::size_t padding = 65526; padding < 65534; ++padding) {
    SCOPED_TRACE(padding);
    const std::u16string value = std::u16string(padding, u'x') + u"\U0001F600";
    std::u16string text = u"<r><t>" + value + u"</t>";
    for (int i = 0; i < 3000; ++i)
      text += u"<e n=\"" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\"/>";
    text += u"</r>";
    CXmlDocumentWrapper document;
    ASSERT_TRUE(document.LoadXml(text));
    const CXmlNodeWrapper root = document.GetRootNode();
    EXPECT_EQ(root.GetChild(0).GetText(), value);
    EXPECT_EQ(root.GetChildCount(), 3001);
    EXPECT_EQ(root.GetChild(3000).GetAttributeValue(u"n"), u"j"); // 2999 % 26 = 9
    EXPECT_EQ(root.GetXml(), text);
    EXPECT_FALSE(document.LoadXml(text.substr(0, text.size() - 1)));
  }
}

} // namespace
} // namespace zop
