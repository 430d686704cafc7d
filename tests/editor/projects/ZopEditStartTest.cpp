/*
 * Starts the application inside the test process and checks what a start does to the window, the
 * message boxes, the profile and the open project. StartApp fills a setup with recording or
 * scripted parts, keeps plain pointers to them and hands their ownership to the app. Tests that
 * need the window call WaitUntilShown afterwards, because the frame appears only once the event
 * loop runs. The profile file lives in the test's temporary folder, so it carries over from one
 * start to the next within a test.
 */
#include "editor/projects/ProjectLayer.h"
#include "editor/shell/AppProfile.h"
#include "editor/shell/FilePrompt.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/ScreenInfo.h"
#include "editor/shell/SplashWnd.h"
#include "editor/shell/ZopEditApp.h"
#include "foundation/TextFileRead.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zop {
namespace {

namespace fs = std::filesystem;

// Stands in for the file dialog: it returns the same scripted answer at each call, where an empty
// one means cancelled, and keeps the titles it was asked with.
class ScriptedPrompt final : public FilePrompt {
public:
  explicit ScriptedPrompt(std::u16string answer) : answer_(std::move(answer)) {}
  std::u16string ChooseExistingFile(const std::u16string& title) override {
    titles.push_back(title);
    return answer_;
  }
  std::vector<std::u16string> titles;

private:
  std::u16string answer_;
};

// Widens char by char without decoding UTF-8, so it is right for ASCII paths only.
std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One start-up in this process: a program folder with the language files of the build,
// a profile and a documents folder of its own.
class Start : public testing::Test {
protected:
  // Can be called again within a test: overwriting puts back a language file that the test has
  // removed.
  void SetUp() override {
    fs::create_directories(temp / "bin/Languages");
    for (const char* name : {"LangENU-ZOPEDIT.txt", "LangDEU-ZOPEDIT.txt"})
      fs::copy_file(fs::path(ZOPEDIT_BIN_DIR) / "Languages" / name, fs::path(temp / "bin/Languages") / name,
                    fs::copy_options::overwrite_existing);
  }

  // Starts with the given languages and screen depth; the app stays until the test ends.
  CzopEditApp& StartApp(std::vector<std::u16string> languages = {u"de_DE"}, int depth = 32,
                        std::vector<std::u16string> arguments = {}, std::u16string chosenFile = u"") {
    AppSetup setup;
    setup.arguments = std::move(arguments);
    setup.programFile = U16(temp / "bin/zopEdit");
    setup.profilePath = U16(temp / "zopEdit.conf");
    setup.documentsFolder = U16(temp / "Documents/ZOP");
    setup.uiLanguages = std::move(languages);
    auto sink = std::make_unique<test::RecordingMessageSink>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. It serves
    // only while the app that received the sink is alive.
    boxes = sink.get();
    setup.sink = std::move(sink);
    auto prompt = std::make_unique<ScriptedPrompt>(std::move(chosenFile));
    this->prompt = prompt.get();
    setup.prompt = std::move(prompt);
    setup.screen = std::make_unique<test::FixedScreenInfo>(ScreenRect{0, 0, 800, 800}, depth);
    auto projects = std::make_unique<CProjectLayer>();
    layer = projects.get();
    setup.projects = std::move(projects);
    setup.installCrashHandler = false;
    // The new app is built before the assignment destroys the old one. Tests that start several
    // times therefore reset app first, so that two never exist together.
    app = std::make_unique<CzopEditApp>(std::move(setup));
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // a reference.
    EXPECT_TRUE(app->InitInstance());
    return *app;
  }

  // Waits in two steps, first for the visible frame with its first idle moment over, then for the
  // added folder. The last check repeats the count so that a failure prints the actual number.
  void WaitUntilShown() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->MainFrame()->isVisible() && !app->m_bFirstIdle; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->MainFrame()->AddedRoboDokuFolderCount() == 1; }, 30000));
    EXPECT_EQ(app->MainFrame()->AddedRoboDokuFolderCount(), 1);
  }

  // Opens the profile anew at each call, and "<missing>" tells an absent entry from an empty one.
  std::u16string ProfileString(const std::u16string& section, const std::u16string& entry) {
    return CAppProfile(U16(temp / "zopEdit.conf")).GetProfileString(section, entry, u"<missing>");
  }

  test::TempDir temp;
  test::RecordingMessageSink* boxes = nullptr;
  ScriptedPrompt* prompt = nullptr;
  CProjectLayer* layer = nullptr;
  std::unique_ptr<CzopEditApp> app;
};

TEST_F(Start, TheFrameComesOnScreenMaximisedAtTheOriginAtTheFirstIdleMoment) {
  CzopEditApp& started = StartApp();
  EXPECT_FALSE(started.MainFrame()->isVisible()); // not before the event loop runs
  WaitUntilShown();
  CMainFrame* frame = started.MainFrame();
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("zopEdit"));
  EXPECT_TRUE(boxes->messages.empty());
  EXPECT_EQ(theApp, &started);

  CSplashWnd* splash = started.SplashWindow();
  ASSERT_NE(splash, nullptr);
  // The splash is centred at half the width and a third of the height of the 800 by 800 screen:
  // 800 / 2 = 400 and 800 / 3 = 266. One of 300 by 200 would sit at 250, 166.
  EXPECT_EQ(splash->pos(), QPoint(400 - splash->width() / 2, 266 - splash->height() / 2));
  QTest::keyClick(splash, Qt::Key_A);
  EXPECT_NE(started.SplashWindow(), nullptr);
  // The first press anywhere takes the splash away and does nothing else.
  QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(started.SplashWindow(), nullptr);
  EXPECT_EQ(frame->PressCount(), 0);
  // With the splash gone the same press reaches the frame, so the count goes from 0 to 1.
  QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(frame->PressCount(), 1);
}

// Counts the Escape presses a widget receives.
class EscapeCounter final : public QObject {
public:
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      ++count;
    // Returning false lets the event go on to its widget, so counting does not change who receives
    // the key.
    return false;
  }
};

TEST_F(Start, EscapeInFullScreenGoesToTheFrameFromAnyWindow) {
  CzopEditApp& started = StartApp();
  WaitUntilShown();
  CMainFrame* frame = started.MainFrame();
  EscapeCounter toFrame;
  frame->installEventFilter(&toFrame);
  QWidget other;
  EscapeCounter toOther;
  other.installEventFilter(&toOther);
  other.show();

  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_EQ(toFrame.count, 0);
  EXPECT_EQ(toOther.count, 1);
  // Full screen is what redirects the key: the same press on the other window now raises the
  // frame's count to 1 and leaves the other's at 1.
  frame->showFullScreen();
  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_EQ(toFrame.count, 1);
  EXPECT_EQ(toOther.count, 1);
  frame->removeEventFilter(&toFrame);
}

TEST_F(Start, TheAboutBoxOpensOverTheFrame) {
  CzopEditApp& started = StartApp();
  WaitUntilShown();
  QString title;
  // Queued before OnAppAbout, which blocks while the box is open; this call reads the title and
  // closes the box from within. If no box is up, the title stays empty and the comparison fails.
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      title = box->windowTitle();
      box->close();
    }
  });
  started.OnAppAbout();
  EXPECT_EQ(title, QStringLiteral("About ZOP"));
}

TEST_F(Start, AShallowDisplayIsNamedOnceAndTheStartGoesOn) {
  StartApp({u"de_DE"}, 8);
  WaitUntilShown();
  ASSERT_EQ(boxes->messages.size(), 1u);
  EXPECT_EQ(boxes->messages[0].text, CLanguageTexts::BuiltIn().String(33040));
}

TEST_F(Start, LanguagesWithoutTheirFileFallBackToGerman) {
  struct Case {
    std::vector<std::u16string> languages;
    bool removeEnglish;
    int language;
    bool box;
  };
  // French has no file here and English has its file removed in the second case, so both fall back
  // to 1031 with a box. The third case finds the English file again and gets 1033 without one.
  const Case cases[] = {
      {{u"fr_FR"}, false, 1031, true},
      {{u"en_US"}, true, 1031, true},
      {{u"en_US"}, false, 1033, false},
      {{u"de_DE"}, false, 1031, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.languages[0].begin(), c.languages[0].end()));
    if (c.removeEnglish)
      fs::remove(temp / "bin/Languages/LangENU-ZOPEDIT.txt");
    CzopEditApp& started = StartApp(c.languages);
    EXPECT_EQ(started.m_wLanguage, c.language);
    if (c.box) {
      ASSERT_EQ(boxes->messages.size(), 1u);
      EXPECT_EQ(boxes->messages[0].text, u"Language library could not be loaded");
    } else {
      EXPECT_TRUE(boxes->messages.empty());
    }
    // One text serves as the probe: it must equal the built-in German one after a fallback and
    // differ from it in English.
    const std::u16string german = CLanguageTexts::BuiltIn().String(33076);
    if (c.language == 1031)
      EXPECT_EQ(started.Texts().String(33076), german);
    else
      EXPECT_NE(started.Texts().String(33076), german);
    app.reset();
    SetUp(); // the English file again
  }
}

TEST_F(Start, TheProfileGetsItsDefaultsAndTheDefaultNamesNoProject) {
  StartApp();
  const std::u16string documents = U16(temp / "Documents/ZOP");
  EXPECT_TRUE(fs::is_directory(temp / "Documents/ZOP"));
  EXPECT_EQ(ProfileString(u"SectionFolder", u"EntryNewWorkspaceFolder"), documents);
  EXPECT_EQ(ProfileString(u"SectionFolder", u"EntryPathFileLastProject"), u"");
  EXPECT_EQ(CAppProfile(U16(temp / "zopEdit.conf")).GetProfileInt(u"SectionState", u"EntryStartPage", 0), 1);
  EXPECT_EQ(layer->OpenProjectPath(), u"");
}

TEST_F(Start, TheLastProjectOpensOnlyWhenItsNameEndsInZopEditExactly) {
  std::ofstream(temp / "b.ZOPEDIT") << "<zopEdit version=\"3.0.0\"/>";
  std::ofstream(temp / "a.zopEdit") << "<zopEdit version=\"3.0.0\"/>";
  struct Case {
    std::string last;
    std::u16string opened;
    std::u16string entryAfter;
  };
  // The file b.ZOPEDIT exists, so only the case of its ending keeps it from opening, while
  // missing.zopEdit has the right ending but no file. A refused entry is emptied; the one that
  // opens stays.
  const Case cases[] = {
      {temp / "b.ZOPEDIT", u"", u""},
      {temp / "a.zopEdit.bak", u"", u""},
      {temp / "missing.zopEdit", u"", u""},
      {temp / "a.zopEdit", U16(temp / "a.zopEdit"), U16(temp / "a.zopEdit")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    // Has to be written before the start, which reads it, and it replaces what the previous round
    // left.
    CAppProfile(U16(temp / "zopEdit.conf")).WriteProfileString(u"SectionFolder", u"EntryPathFileLastProject", U16(c.last));
    StartApp();
    EXPECT_EQ(layer->OpenProjectPath(), c.opened);
    EXPECT_EQ(ProfileString(u"SectionFolder", u"EntryPathFileLastProject"), c.entryAfter);
    app.reset();
  }
}

TEST_F(Start, AProjectOnTheCommandLineOpensByItsAbsolutePath) {
  fs::create_directories(temp / "rel");
  std::ofstream(temp / "rel/a.zopEdit") << "<zopEdit version=\"3.0.0\"/>";
  const fs::path current = fs::current_path();
  // The current folder belongs to the whole process. It is changed only around the start, which
  // resolves rel/a.zopEdit against it, and is put back before the check.
  fs::current_path(temp.path());
  StartApp({u"de_DE"}, 32, {u"rel/a.zopEdit"});
  fs::current_path(current);
  EXPECT_EQ(layer->OpenProjectPath(), U16(temp / "rel/a.zopEdit"));
}

TEST_F(Start, ATextFileThatCannotBeReadIsNamedInABoxUnlessQuiet) {
  CzopEditApp& started = StartApp();
  for (const bool quiet : {false, true}) {
    started.m_bQuiet = quiet;
    CTextFileRead file(U16(temp / "missing.txt"));
    std::u16string text;
    int status = 0;
    EXPECT_FALSE(file.ReadAll(text, status, started.TextFileReporter()));
  }
  // Both reads fail, but only the one with quiet off shows a box, hence one message in all.
  ASSERT_EQ(boxes->messages.size(), 1u);
  EXPECT_EQ(boxes->messages[0].text, FormatFileMessage(started.Texts(), kTextFileDoesNotExist, U16(temp / "missing.txt")));
}

TEST_F(Start, AFileToInsertGivesItsNameFolderOrPathByCommand) {
  struct Case {
    int command;
    std::u16string chosen;
    std::u16string result;
  };
  // For /t/a b/x.zop the commands give the name, the folder with its closing slash, or the whole
  // path. A command outside these three gives an empty result even though a file was chosen.
  const Case cases[] = {
      {35706, u"/t/a b/x.zop", u"x.zop"},
      {35707, u"/t/a b/x.zop", u"/t/a b/"},
      {35708, u"/t/a b/x.zop", u"/t/a b/x.zop"},
      {35708, u"", u""}, // cancelled
      {33076, u"/t/a b/x.zop", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CzopEditApp& started = StartApp({u"de_DE"}, 32, {}, c.chosen);
    EXPECT_EQ(started.AskFileNameToInsert(c.command), c.result);
    // The prompt appears exactly once in each case, also when the result is empty, and its title
    // is the text with the command's own number.
    ASSERT_EQ(prompt->titles.size(), 1u);
    EXPECT_EQ(prompt->titles[0], started.Texts().String(c.command));
    EXPECT_FALSE(started.m_bInsertFileDialogOpen);
    app.reset();
  }
}

} // namespace
} // namespace zop
