#include "editor/projects/ProjectLayer.h"
#include "editor/shell/LanguageSwitch.h"
#include "editor/shell/ScreenInfo.h"
#include "editor/shell/ZopEditApp.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zop {
namespace {

namespace fs = std::filesystem;

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// zopEdit started in German from a program folder with the build's language files.
class LanguageSwitch : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(temp / "bin/Languages");
    for (const char* name : {"LangENU-ZOPEDIT.txt", "LangDEU-ZOPEDIT.txt"})
      fs::copy_file(fs::path(ZOPEDIT_BIN_DIR) / "Languages" / name, fs::path(temp / "bin/Languages") / name);
    AppSetup setup;
    setup.programFile = U16(temp / "bin/zopEdit");
    setup.profilePath = U16(temp / "zopEdit.conf");
    setup.documentsFolder = U16(temp / "Documents/ZOP");
    setup.uiLanguages = {u"de_DE"};
    auto sink = std::make_unique<test::RecordingMessageSink>();
    boxes = sink.get();
    setup.sink = std::move(sink);
    setup.screen = std::make_unique<test::FixedScreenInfo>(ScreenRect{0, 0, 800, 800});
    setup.projects = std::make_unique<CProjectLayer>();
    setup.installCrashHandler = false;
    app = std::make_unique<CzopEditApp>(std::move(setup));
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->m_bFirstIdle; }, 30000));
    ASSERT_TRUE(boxes->messages.empty());
  }

  test::TempDir temp;
  test::RecordingMessageSink* boxes = nullptr;
  std::unique_ptr<CzopEditApp> app;
};

TEST_F(LanguageSwitch, TheCommandsSwitchTheTextsAndLeaveTheProfileAlone) {
  const std::string profile = Bytes(temp / "zopEdit.conf");
  ASSERT_FALSE(profile.empty());
  EXPECT_EQ(app->m_wLanguage, kLangGerman);

  LanguageSwitchResult result = SwitchLanguage(*app, LanguageOfCommand(kCommandEnglish));
  EXPECT_EQ(result.language, kLangEnglish);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(app->m_wLanguage, kLangEnglish);
  EXPECT_EQ(app->Texts().String(33123), u"Insert File Name");
  EXPECT_EQ(app->Texts().String(57345), u"Ready");

  result = SwitchLanguage(*app, LanguageOfCommand(kCommandGerman));
  EXPECT_EQ(result.language, kLangGerman);
  EXPECT_EQ(app->m_wLanguage, kLangGerman);
  EXPECT_EQ(app->Texts().String(33123), u"Einfügen Dateiname");
  EXPECT_TRUE(boxes->messages.empty());
  EXPECT_EQ(Bytes(temp / "zopEdit.conf"), profile);
  EXPECT_EQ(LanguageOfCommand(33394), 0);
}

TEST_F(LanguageSwitch, AMissingLanguageFileIsReportedOnceAndGermanStays) {
  fs::remove(temp / "bin/Languages/LangENU-ZOPEDIT.txt");
  const LanguageSwitchResult result = SwitchLanguage(*app, kLangEnglish);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.language, kLangGerman);
  EXPECT_EQ(app->m_wLanguage, kLangGerman);
  EXPECT_EQ(app->Texts().String(33123), u"Einfügen Dateiname");
  ASSERT_EQ(boxes->messages.size(), 1u);
  EXPECT_EQ(boxes->messages[0].text, u"Language library could not be loaded");
}

} // namespace
} // namespace zop
