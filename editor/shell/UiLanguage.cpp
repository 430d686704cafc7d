#include "editor/shell/UiLanguage.h"

#include "foundation/TextFileRead.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <utility>

namespace zop {
namespace {

// MAKELANGID(primary language, SUBLANG_DEFAULT) of common languages.
constexpr std::array<std::pair<std::u16string_view, LangId>, 21> kLanguages{{
    {u"ar", 0x0401}, {u"cs", 0x0405}, {u"da", 0x0406}, {u"de", 0x0407}, {u"el", 0x0408},
    {u"en", 0x0409}, {u"es", 0x040A}, {u"fi", 0x040B}, {u"fr", 0x040C}, {u"he", 0x040D},
    {u"hu", 0x040E}, {u"it", 0x0410}, {u"ja", 0x0411}, {u"ko", 0x0412}, {u"nl", 0x0413},
    {u"nb", 0x0414}, {u"pl", 0x0415}, {u"pt", 0x0416}, {u"ru", 0x0419}, {u"sv", 0x041D},
    {u"tr", 0x041F},
}};

// The language part of a locale name, in lower case: "de_DE.UTF-8" gives "de".
std::u16string LanguagePart(const std::u16string& name) {
  std::u16string language;
  for (char16_t c : name) {
    if (c == u'_' || c == u'-' || c == u'.' || c == u'@')
      break;
    language += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
  }
  return language;
}

} // namespace

LangId UiLanguageFromNames(const std::vector<std::u16string>& names) {
  if (names.empty())
    return kLangEnglish;
  const std::u16string language = LanguagePart(names.front());
  if (language.empty() || language == u"c" || language == u"posix")
    return kLangEnglish;
  if (language == u"no") // the older name of Norwegian Bokmål
    return 0x0414;
  for (const auto& [code, id] : kLanguages)
    if (language == code)
      return id;
  return 0;
}

LangId DetectUiLanguage() {
  std::vector<std::u16string> names;
  for (const QString& name : QLocale::system().uiLanguages())
    names.push_back(name.toStdU16String());
  return UiLanguageFromNames(names);
}

std::u16string LanguageFileName(LangId language) {
  switch (language) {
  case kLangEnglish: return u"LangENU-ZOPEDIT.txt";
  case kLangGerman: return u"LangDEU-ZOPEDIT.txt";
  default: return u"";
  }
}

std::optional<CLanguageTexts> LoadLanguageLibrary(LangId language, const std::u16string& programFolder) {
  const std::u16string fileName = LanguageFileName(language);
  if (fileName.empty())
    return std::nullopt;
  std::u16string path = programFolder;
  if (!path.empty() && path.back() != u'/')
    path += u'/';
  path += u"Languages/" + fileName;
  std::u16string text;
  int status = 0;
  if (!CTextFileRead(path).ReadAll(text, status, nullptr))
    return std::nullopt;
  CLanguageTexts texts = CLanguageTexts::Parse(std::u16string_view(text));
  if (texts.Empty())
    return std::nullopt;
  return texts.WithFallback(CLanguageTexts::BuiltIn());
}

UiLanguageChoice ChooseUiLanguage(LangId language, const std::u16string& programFolder) {
  if (std::optional<CLanguageTexts> texts = LoadLanguageLibrary(language, programFolder))
    return {std::move(*texts), language, false};
  return {CLanguageTexts::BuiltIn(), kLangGerman, true};
}

} // namespace zop
