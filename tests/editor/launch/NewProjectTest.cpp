// New projects made by the real zopGen with the scripts zopEdit ships (bin/_0/_0.zop and
// the standard template the Create-Project menu names), opened when the run has ended.
#include "editor/shell/AppProfile.h"
#include "editor/shell/MainFrame.h"
#include "tests/editor/launch/LaunchFixture.h"
#include "tests/editor/projects/AppSeams.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>

namespace zop::test {
namespace {

namespace fs = std::filesystem;

constexpr int kCommandCreateStandardProject = 32886;

class NewProject : public Launch {
protected:
  // zopEdit whose file dialogs answer from prompts, in the program folder bin/ unless said.
  void StartWithPrompts(const std::string& programFolder = ZOPGEN_BIN_DIR) {
    Start(programFolder, [this](AppSetup& setup) {
      setup.prompt = std::make_unique<ScriptedFilePrompt>(prompts);
      setup.starter = std::make_unique<RecordingStarter>(starts, true);
    });
  }
  std::u16string Profile(const std::u16string& entry) {
    return CAppProfile(U16(temp / "zopEdit.conf")).GetProfileString(u"SectionFolder", entry, u"<missing>");
  }
  // The project opened here after its run, under its title.
  void ExpectOpened(const std::u16string& project) {
    EXPECT_EQ(zopEdit->layer->OpenProjectPath(), project);
    EXPECT_EQ(zopEdit->Tree().RootText(), u"P.zopEdit");
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("P.zopEdit"));
    EXPECT_EQ(App().GetRecentFileNames().at(0), project);
    EXPECT_EQ(Profile(u"EntryPathFileLastProject"), project);
  }

  PromptLog prompts;
  std::vector<StartCall> starts;
};

// "&Neu" as a plain command and the menu's "Leeres Projekt" both run the empty project's
// script: the project lies in the chosen folder, and its robot runs its MAIN script.
TEST_F(NewProject, TheEmptyProjectIsMadeInTheChosenFolderAndOpensWhenTheRunEnds) {
  const std::pair<const char*, std::function<void(CMainFrame&)>> ways[] = {
      {"command", [](CMainFrame& frame) { frame.OnCommand(kCommandNewProject); }},
      {"menu item",
       [](CMainFrame& frame) {
         QMenu* project = frame.Commands().Popup({0});
         ASSERT_NE(project, nullptr);
         emit project->aboutToShow();
         QMenu* templates = frame.Commands().Find(kCommandNewProject)->menu<QMenu*>();
         ASSERT_NE(templates, nullptr);
         for (QAction* item : templates->actions())
           if (item->text() == QStringLiteral("Leeres Projekt"))
             item->trigger();
       }},
  };
  for (const auto& [way, create] : ways) {
    SCOPED_TRACE(way);
    fs::remove_all(temp / "F");
    fs::remove(temp / "zopEdit.conf"); // no last project to open at the start
    fs::create_directories(temp / "F");
    StartWithPrompts();
    prompts.answers = {temp.utf16("F/P.zopEdit")};
    create(Frame());
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_EQ(prompts.requests[0].flags & 0x406, 0x406);
    EXPECT_EQ(prompts.requests[0].filters.at(0), u"zopEdit Files (*.zopEdit)");
    EXPECT_EQ(Profile(u"EntryNewWorkspaceFolder"), temp.utf16("F/"));
    EXPECT_EQ(zopEdit->layer->OpenProjectPath(), u"") << "not before the run has ended";

    ASSERT_TRUE(WaitForTerminate()) << ViewText();
    EXPECT_EQ(Pane().LastExitCode(), 0) << ViewText();
    for (const char* file : {"F/P.zopEdit", "F/P.zop", "F/P.zopRobo"})
      EXPECT_TRUE(fs::exists(temp / file)) << file;
    ExpectOpened(temp.utf16("F/P.zopEdit"));
    EXPECT_TRUE(Boxes().messages.empty());

    App().OnGenerationStart();
    ASSERT_TRUE(WaitForTerminate(2)) << ViewText();
    EXPECT_EQ(ReadBytes(temp / "F/hello.txt"), "Hello, World!\n");
    zopEdit.reset();
    terminates.count = 0;
    prompts.requests.clear();
  }
}

// The standard template (the menu file's second entry) gives the project a folder of its
// own, which the next new project starts in.
TEST_F(NewProject, TheStandardProjectGetsAFolderOfItsOwn) {
  fs::create_directories(temp / "F");
  StartWithPrompts();
  prompts.answers = {temp.utf16("F/P.zopEdit")};
  Frame().OnCommand(kCommandCreateStandardProject);
  EXPECT_EQ(Profile(u"EntryNewWorkspaceFolder"), temp.utf16("F/P/"));
  ASSERT_TRUE(WaitForTerminate()) << ViewText();
  EXPECT_EQ(Pane().LastExitCode(), 0) << ViewText();
  for (const char* file : {"F/P/P.zopEdit", "F/P/P.zop", "F/P/P.zopRobo"})
    EXPECT_TRUE(fs::exists(temp / file)) << file;
  EXPECT_FALSE(fs::exists(temp / "F/P.zopEdit"));
  ExpectOpened(temp.utf16("F/P/P.zopEdit"));
}

// The names in the project and robot files are XML-escaped: the project reads back, and
// its robot finds its MAIN script.
TEST_F(NewProject, ANameWithMarkupCharactersGivesAProjectThatReadsBack) {
  fs::create_directories(temp / "F");
  StartWithPrompts();
  prompts.answers = {temp.utf16("F/A & B's.zopEdit")};
  Frame().OnCommand(kCommandCreateStandardProject);
  ASSERT_TRUE(WaitForTerminate()) << ViewText();
  EXPECT_EQ(zopEdit->layer->OpenProjectPath(), temp.utf16("F/A & B's/A & B's.zopEdit"));
  EXPECT_EQ(zopEdit->Tree().RootText(), u"A & B's.zopEdit");
  EXPECT_TRUE(Boxes().messages.empty());
  App().OnGenerationStart();
  ASSERT_TRUE(WaitForTerminate(2)) << ViewText();
  EXPECT_EQ(ReadBytes(temp / "F/A & B's/hello.txt"), "Hello, World!\n");
}

// One process holds one project: the new one goes to a new zopEdit.
TEST_F(NewProject, WithAProjectOpenTheNewProjectOpensInANewProcess) {
  fs::create_directories(temp / "F");
  StartWithPrompts();
  OpenProject("", {});
  prompts.answers = {temp.utf16("F/P.zopEdit")};
  Frame().OnCommand(kCommandCreateStandardProject);
  EXPECT_EQ(prompts.requests.at(0).folder, temp.utf16("p/")) << "the dialog starts in the project's folder";
  ASSERT_TRUE(WaitForTerminate()) << ViewText();
  EXPECT_TRUE(fs::exists(temp / "F/P/P.zopEdit"));
  EXPECT_EQ(starts, (std::vector<StartCall>{{U16(std::string(ZOPGEN_BIN_DIR) + "zopEdit"), temp.utf16("F/P/P.zopEdit")}}));
  EXPECT_EQ(zopEdit->layer->OpenProjectPath(), temp.utf16("p/p.zopEdit"));
}

// An existing project file is overwritten only when the box allows it.
TEST_F(NewProject, AnExistingProjectFileIsReplacedOnlyWhenAllowed) {
  fs::create_directories(temp / "F");
  WriteBytes(temp / "F/P.zopEdit", "old");
  StartWithPrompts();
  const std::u16string remembered = Profile(u"EntryNewWorkspaceFolder");
  prompts.answers = {temp.utf16("F/P.zopEdit"), temp.utf16("F/P.zopEdit")};
  Boxes().answers = {MessageBoxResult::Cancel};
  Frame().OnCommand(kCommandNewProject);
  ASSERT_EQ(Boxes().messages.size(), 1u);
  EXPECT_EQ(Boxes().messages[0].text, u"Die Datei " + temp.utf16("F/P.zopEdit") + u" wird überschrieben.\nErlauben.");
  EXPECT_EQ(Boxes().messages[0].type, MessageBoxType::OkCancel);
  EXPECT_EQ(Pane().HostedView(), nullptr) << "no launch";
  EXPECT_EQ(Profile(u"EntryNewWorkspaceFolder"), remembered);
  QCoreApplication::processEvents();
  EXPECT_EQ(ReadBytes(temp / "F/P.zopEdit"), "old");

  Frame().OnCommand(kCommandNewProject); // the box answers OK
  ASSERT_TRUE(WaitForTerminate()) << ViewText();
  EXPECT_EQ(Boxes().messages.size(), 2u);
  ExpectOpened(temp.utf16("F/P.zopEdit"));
}

// A menu file of a heading and one entry has no second entry: the standard project does
// nothing; an entry with an absolute script starts nothing either.
TEST_F(NewProject, WithoutASecondEntryTheStandardProjectDoesNothing) {
  fs::create_directories(temp / "prog/Templates");
  WriteBytes(temp / "prog/Templates/Create_Project_menu.txt", "\"Vorlagen\" \"\"\r\n\"Absolut\" \"/t/x.zop\"\r\n");
  StartWithPrompts(temp / "prog/");
  Frame().OnCommand(kCommandCreateStandardProject);
  ASSERT_EQ(App().m_createProjectEntries.size(), 1u);
  Frame().OnCommand(33222);
  EXPECT_TRUE(prompts.requests.empty());
  EXPECT_TRUE(Boxes().messages.empty());
  EXPECT_EQ(Pane().HostedView(), nullptr);
}

// The runner keeps the whole project path for the message that opens the project.
TEST_F(NewProject, AProjectInAFolderOf300CharactersOpensAtItsWholePath) {
  std::string folder = temp.path();
  while (folder.size() + 101 < 300)
    folder += "/" + std::string(100, 'd');
  folder += "/" + std::string(299 - folder.size(), 'e');
  ASSERT_EQ(folder.size(), 300u);
  fs::create_directories(folder);
  StartWithPrompts();
  prompts.answers = {U16(folder + "/P.zopEdit")};
  Frame().OnCommand(kCommandNewProject);
  ASSERT_TRUE(WaitForTerminate()) << ViewText();
  ExpectOpened(U16(folder + "/P.zopEdit"));
}

} // namespace
} // namespace zop::test
