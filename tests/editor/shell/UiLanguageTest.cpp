#include "editor/shell/UiLanguage.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zop {
namespace {

const std::u16string kProgramFolder = u"" PROGRAM_FOLDER;

TEST(UiLanguage, FromTheFirstLocaleName) {
  struct Case {
    std::vector<std::u16string> names;
    LangId language;
  };
  const Case cases[] = {
      {{u"en_US"}, 1033},
      {{u"de_DE"}, 1031},
      {{u"C"}, 1033},
      {{u"fr_FR"}, 1036},
      {{u"en-GB"}, 1033},
      {{u"de-AT"}, 1031},
      {{u"POSIX"}, 1033},
      {{u"C.UTF-8"}, 1033},
      {{u"de_DE.UTF-8@euro"}, 1031},
      {{u"DE"}, 1031},
      {{u"es_ES"}, 1034},
      {{u"it"}, 1040},
      {{u"ja-JP"}, 1041},
      {{u"nb_NO"}, 1044},
      {{u"no"}, 1044},
      {{u"pt-BR"}, 1046},
      {{u"ru_RU"}, 1049},
      {{u"fr_FR", u"en_US"}, 1036},  // only the first counts
      {{u"en_US", u"de_DE"}, 1033},
      {{u"tlh"}, 0},                  // a language without an id
      {{}, 1033},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UiLanguageFromNames(c.names), c.language) << (c.names.empty() ? u"(none)" : c.names[0]);
}

TEST(UiLanguage, EnglishFileGivesEnglishTexts) {
  const UiLanguageChoice choice = ChooseUiLanguage(kLangEnglish, kProgramFolder);
  EXPECT_FALSE(choice.failed);
  EXPECT_EQ(choice.language, kLangEnglish);
  EXPECT_EQ(choice.texts.String(57345), u"Ready");
  EXPECT_EQ(choice.texts.MenuItem(116, 57665), u"E&xit");
}

TEST(UiLanguage, GermanFileGivesTheGermanTexts) {
  const UiLanguageChoice choice = ChooseUiLanguage(kLangGerman, kProgramFolder);
  EXPECT_FALSE(choice.failed);
  EXPECT_EQ(choice.language, kLangGerman);
  EXPECT_EQ(choice.texts.Entries(), CLanguageTexts::BuiltIn().Entries());
}

TEST(UiLanguage, WithoutAFileTheBuiltInGermanTextsServe) {
  test::TempDir empty;
  struct Case {
    LangId language;
    std::u16string folder;
  };
  const Case cases[] = {
      {1036, kProgramFolder},  // French has no file
      {0, kProgramFolder},
      {kLangEnglish, empty.utf16()},
      {kLangGerman, empty.utf16()},
  };
  for (const Case& c : cases) {
    const UiLanguageChoice choice = ChooseUiLanguage(c.language, c.folder);
    EXPECT_TRUE(choice.failed) << c.language << " in " << c.folder;
    EXPECT_EQ(choice.language, kLangGerman);
    EXPECT_EQ(choice.texts.Entries(), CLanguageTexts::BuiltIn().Entries());
    EXPECT_FALSE(LoadLanguageLibrary(c.language, c.folder).has_value());
  }
}

TEST(UiLanguage, FileWithoutEntriesIsNotLoaded) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "Languages");
  for (const std::string bytes : {"", "# only a comment\n", "\xFF\xFE"}) {
    test::WriteBytes(dir / "Languages/LangENU-ZOPEDIT.txt", bytes);
    EXPECT_TRUE(ChooseUiLanguage(kLangEnglish, dir.utf16()).failed) << bytes;
  }
}

TEST(UiLanguage, KeyMissingFromTheFileFallsBackToGerman) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "Languages");
  test::WriteBytes(dir / "Languages/LangENU-ZOPEDIT.txt",
                   "\xEF\xBB\xBFS57345\tReady\r\nM116.57665\tE&xit\r\n");
  const std::optional<CLanguageTexts> texts = LoadLanguageLibrary(kLangEnglish, dir.utf16() + u"/");
  ASSERT_TRUE(texts.has_value());
  EXPECT_EQ(texts->String(57345), u"Ready");
  EXPECT_EQ(texts->MenuItem(116, 57665), u"E&xit");
  EXPECT_EQ(texts->String(33041), u"vom");
  EXPECT_EQ(texts->MenuItem(116, 32408), u"&Dokumenation");
  EXPECT_EQ(texts->Entries().size(), CLanguageTexts::BuiltIn().Entries().size());
}

CLanguageTexts ReadLanguageFile(const std::string& name) {
  const std::string path = std::string(PROGRAM_FOLDER) + "Languages/" + name;
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  return CLanguageTexts::Parse(test::ReadBytes(path));
}

TEST(UiLanguage, GermanFileBesideTheProgramIsTheBuiltInTable) {
  const CLanguageTexts german = ReadLanguageFile("LangDEU-ZOPEDIT.txt");
  EXPECT_FALSE(german.Empty());
  EXPECT_EQ(german.Entries(), CLanguageTexts::BuiltIn().Entries());
}

TEST(UiLanguage, EnglishFileHasATextForEveryGermanKey) {
  const CLanguageTexts english = ReadLanguageFile("LangENU-ZOPEDIT.txt");
  for (const auto& [key, text] : CLanguageTexts::BuiltIn().Entries()) {
    EXPECT_TRUE(english.Has(key)) << key;
    EXPECT_FALSE(english.Text(key).empty()) << key;
  }
  for (const auto& [key, text] : english.Entries())
    EXPECT_TRUE(CLanguageTexts::BuiltIn().Has(key)) << key << " is not a German key";
}

} // namespace
} // namespace zop
