#include "editor/shell/LanguageTexts.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(LanguageTexts, ParseSkipsCommentsAndLinesWithoutKey) {
  const CLanguageTexts texts = CLanguageTexts::Parse(
      "\xEF\xBB\xBF"                 // byte-order mark
      "# S1\tcomment\n"
      "no tab here\n"
      "\tno key\n"
      "S2\ttwo\r\n"                 // CRLF
      "S3\t\n"                      // an empty text is an entry
      "M116.57665\t&Beenden\n"
      "S4\tlast line without break");
  const std::map<std::u16string, std::u16string> expected{
      {u"S2", u"two"}, {u"S3", u""}, {u"M116.57665", u"&Beenden"}, {u"S4", u"last line without break"}};
  EXPECT_EQ(texts.Entries(), expected);
  EXPECT_TRUE(texts.HasString(3));
  EXPECT_FALSE(texts.HasString(1));
}

TEST(LanguageTexts, ParseUnescapesText) {
  struct Case {
    const char* line;
    std::u16string text;
  };
  const Case cases[] = {
      {"K\ta\\nb", u"a\nb"},
      {"K\t\\ttab\\t", u"\ttab\t"},
      {"K\tcr\\r", u"cr\r"},
      {"K\tC:\\\\p\\\\x", u"C:\\p\\x"},
      {"K\tan \\other", u"an other"},   // an unknown escape gives its character
      {"K\tend\\", u"end\\"},           // a lone backslash at the end stays
      {"K\ta\tb", u"a\tb"},             // a TAB after the first belongs to the text
      {"K\tFehler beim \xC3\x96" "ffner", u"Fehler beim Öffner"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CLanguageTexts::Parse(c.line).Text(u"K"), c.text) << c.line;
}

TEST(LanguageTexts, FileTextRoundTrips) {
  const CLanguageTexts texts = CLanguageTexts::Parse(
      "S117\t\\nzopEdit - \\nzopEdit File\n"
      "S252\t \n"
      "M116.32886\t&Standard-Projekt erstellen ...\\t\n"
      "P116.0.5\tZuletzt ge\xC3\xB6" "ffnete &Projekte\n"
      "D999.1021\tback\\\\slash\\r\\n\n"
      "S5\t\n");
  const std::string fileText = texts.ToFileText();
  EXPECT_EQ(CLanguageTexts::Parse(fileText).Entries(), texts.Entries()) << fileText;
  EXPECT_EQ(CLanguageTexts::Parse(CLanguageTexts::BuiltIn().ToFileText()).Entries(),
            CLanguageTexts::BuiltIn().Entries());
}

TEST(LanguageTexts, AccessorsFindTheirKeys) {
  const CLanguageTexts texts = CLanguageTexts::Parse(
      "S33041\tvom\nM116.33392\t&Deutsch\nP116.5.0\tSprache / &Language\nP116.5\tEin&stellungen\n"
      "D284\tDatei(en) aktualisieren\nD284.1047\t&Ja\n");
  EXPECT_EQ(texts.String(33041), u"vom");
  EXPECT_EQ(texts.MenuItem(116, 33392), u"&Deutsch");
  EXPECT_EQ(texts.PopupTitle(116, {5, 0}), u"Sprache / &Language");
  EXPECT_EQ(texts.PopupTitle(116, {5}), u"Ein&stellungen");
  EXPECT_EQ(texts.DialogCaption(284), u"Datei(en) aktualisieren");
  EXPECT_EQ(texts.DialogControl(284, 1047), u"&Ja");
  // Near misses find nothing.
  EXPECT_EQ(texts.MenuItem(177, 33392), u"");
  EXPECT_EQ(texts.PopupTitle(116, {0, 5}), u"");
  EXPECT_EQ(texts.DialogControl(284, 1044), u"");
  EXPECT_EQ(texts.String(3304), u"");
}

TEST(LanguageTexts, FallbackFillsOnlyMissingKeys) {
  const CLanguageTexts english = CLanguageTexts::Parse("S1\tone\nS3\t\n");
  const CLanguageTexts german = CLanguageTexts::Parse("S1\teins\nS2\tzwei\nS3\tdrei\n");
  const CLanguageTexts merged = english.WithFallback(german);
  EXPECT_EQ(merged.String(1), u"one");
  EXPECT_EQ(merged.String(2), u"zwei");
  EXPECT_EQ(merged.String(3), u""); // an empty text of the language stays
  EXPECT_EQ(english.Entries().size(), 2u);
}

// A few texts whose form the program relies on, read through the escapes of the file.
TEST(LanguageTexts, BuiltInTableHoldsTheGermanTexts) {
  const CLanguageTexts& texts = CLanguageTexts::BuiltIn();
  EXPECT_EQ(texts.String(117),
            u"\nzopEdit - \nzopEdit File\nzopEdit Files\n.zopEdit\nzopEdit.Document\nzopEdit Document");
  EXPECT_EQ(texts.String(252), u" ");
  EXPECT_EQ(texts.String(254), u"Zeile 999999");
  EXPECT_EQ(texts.String(35901), u"Fehler beim Öffner einer Datei: Dieses Verzeichnis existiert nicht! \n %1");
  EXPECT_FALSE(texts.HasString(118));
  EXPECT_FALSE(texts.HasString(100));
  EXPECT_EQ(texts.MenuItem(116, 32886), u"&Standard-Projekt erstellen ...\t");
  EXPECT_EQ(texts.MenuItem(116, 32408), u"&Dokumenation");
  EXPECT_EQ(texts.PopupTitle(116, {0, 5}), u"Zuletzt geöffnete &Projekte");
  EXPECT_EQ(texts.DialogControl(999, 1019), u"zopEdit Applikation");
}

} // namespace
} // namespace zop
