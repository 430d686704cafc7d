#include "editor/projects/PaneConfiguration.h"
#include "editor/projects/ZopEditWorkspaceDoc.h"
#include "editor/shell/AppProfile.h"
#include "editor/shell/ZopEditApp.h"
#include "tests/editor/projects/StartedApp.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zop {
namespace {

namespace fs = std::filesystem;
using test::U16;

// A project file in its written form: a robot group with the given File lines.
std::string ProjectText(const std::string& robots, const std::string& version = "3.0.0") {
  return "<zopEdit version=\"" + version + "\" name=\"p.zopEdit\">\r\n\t<Workspace>\r\n"
         "\t\t<Folder name=\"MAIN\" lastpath=\".\">\r\n\t\t\t<File name=\"m.zop\" path=\".\" active=\"yes\"/>\r\n"
         "\t\t</Folder>\r\n\t\t<Folder name=\"ROBO\" lastpath=\".\">\r\n" +
         robots + "\t\t</Folder>\r\n\t</Workspace>\r\n</zopEdit>";
}

class ProjectDocument : public testing::Test {
protected:
  std::u16string Open(const std::string& name, const std::string& text) {
    test::WriteBytes(temp / name, text);
    return temp.utf16(name);
  }
  std::u16string Profile(const std::u16string& section, const std::u16string& entry) {
    return CAppProfile(U16(temp / "zopEdit.conf")).GetProfileString(section, entry, u"<missing>");
  }

  test::TempDir temp;
  test::StartedApp zopEdit{temp, temp / "bin/", ZOPEDIT_BIN_DIR};
};

// A refused file also leaves the recent list; the other entries stay.
TEST_F(ProjectDocument, AFileThatIsNoProjectIsRefusedWith33069) {
  const std::string refused[] = {
      "no xml <",
      "<zopRobo version=\"3.0.0\"/>",           // another root
      "<zopEdit name=\"p.zopEdit\"/>",          // no version
      ProjectText("", "3.0.1"),                 // a version zopEdit cannot read
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    zopEdit.boxes->messages.clear();
    const std::u16string path = Open("p.zopEdit", text);
    zopEdit.app->AddToRecentFileList(u"/elsewhere/q.zopEdit");
    zopEdit.app->AddToRecentFileList(path);
    EXPECT_FALSE(zopEdit.layer->OpenProject(*zopEdit.app, path));
    EXPECT_EQ(zopEdit.app->GetRecentFileNames(), std::vector<std::u16string>{u"/elsewhere/q.zopEdit"});
    ASSERT_EQ(zopEdit.boxes->messages.size(), 1u);
    EXPECT_EQ(zopEdit.boxes->messages[0].text, path + u"\n ist keine gültige zopEdit Projektdatei.");
    EXPECT_EQ(zopEdit.layer->OpenProjectPath(), u"");
    EXPECT_EQ(zopEdit.Tree().RootText(), u"Workspace");
    EXPECT_EQ(zopEdit.layer->GetActiveRobotItem(), nullptr);
  }
  // A missing file gets the box of its own problem only.
  zopEdit.boxes->messages.clear();
  EXPECT_FALSE(zopEdit.layer->OpenProject(*zopEdit.app, temp.utf16("missing.zopEdit")));
  ASSERT_EQ(zopEdit.boxes->messages.size(), 1u);
  EXPECT_EQ(zopEdit.boxes->messages[0].text.find(u"Projektdatei"), std::u16string::npos);
}

TEST_F(ProjectDocument, OpeningNamesTheTreeRootTheFoldersAndTheRecentEntry) {
  fs::create_directories(temp / "w");
  const std::u16string path = Open("w/p.zopEdit", ProjectText(""));
  ASSERT_TRUE(zopEdit.layer->OpenProject(*zopEdit.app, path));
  EXPECT_TRUE(zopEdit.boxes->messages.empty());
  EXPECT_EQ(zopEdit.layer->OpenProjectPath(), path);
  EXPECT_EQ(zopEdit.Tree().RootText(), u"p.zopEdit");
  EXPECT_EQ(Profile(u"SectionFolder", u"EntryNewWorkspaceFolder"), temp.utf16("w/"));
  EXPECT_EQ(Profile(u"SectionFolder", u"EntryPathFileLastProject"), path);
  EXPECT_EQ(zopEdit.app->GetRecentFileNames().at(0), path);
  EXPECT_EQ(zopEdit.layer->GetActiveRobotItem(), nullptr) << "a MAIN file marked active is no robot";

  zopEdit.app->OnCloseProject();
  EXPECT_EQ(zopEdit.layer->OpenProjectPath(), u"");
  EXPECT_EQ(zopEdit.Tree().topLevelItemCount(), 0);
  // The next project gets its root again.
  ASSERT_TRUE(zopEdit.layer->OpenProject(*zopEdit.app, path));
  EXPECT_EQ(zopEdit.Tree().RootText(), u"p.zopEdit");
}

// The first robot marked active="yes" wins, else the last robot; relative folders are
// the project's.
TEST_F(ProjectDocument, TheActiveRobotAndItsDocumentInTheConfigurationPane) {
  fs::create_directories(temp / "w/r");
  test::WriteBytes(temp / "w/r/b.zopRobo", "<zopRobo><main path=\"b.zop\"/><config name=\"c\" active=\"yes\"/></zopRobo>");
  const std::string a = "\t\t\t<File name=\"a.zopRobo\" path=\"./r\"/>\r\n";
  const std::string b = "\t\t\t<File name=\"b.zopRobo\" path=\"./r\" active=\"yes\"/>\r\n";
  const std::string c = "\t\t\t<File name=\"c.zopRobo\" path=\"/abs\" active=\"yes\"/>\r\n";
  const std::string d = "\t\t\t<File name=\"d.zopRobo\" path=\"../x\"/>\r\n";
  struct Case {
    std::string robots;
    std::u16string active; // "" none
  } cases[] = {
      {a + b + c, temp.utf16("w/r/b.zopRobo")},
      {a + d, temp.utf16("x/d.zopRobo")},
      {"", u""},
  };
  auto* pane = qobject_cast<CPaneConfiguration*>(zopEdit.Frame().Pane(PaneId::Configuration));
  ASSERT_NE(pane, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.robots);
    zopEdit.layer->OnCloseDocument(); // one process holds one project
    ASSERT_TRUE(zopEdit.layer->OpenProject(*zopEdit.app, Open("w/p.zopEdit", ProjectText(c.robots))));
    const WorkspaceFileItem* robot = zopEdit.layer->GetActiveRobotItem();
    EXPECT_EQ(robot ? robot->fullPath : u"", c.active);
    // The pane holds the robot's document when its file could be read.
    EXPECT_EQ(pane->RoboDoc().GetPathName(), c.active == temp.utf16("w/r/b.zopRobo") ? c.active : u"");
    EXPECT_EQ(zopEdit.layer->ActiveRobotDocument(), &pane->RoboDoc());
  }
}

TEST_F(ProjectDocument, SavingWritesTheTextThatWasReadWhole) {
  const std::string text = ProjectText("") + "\r\n<!-- kept -->";
  const std::u16string path = Open("p.zopEdit", text);
  ASSERT_TRUE(zopEdit.layer->OpenProject(*zopEdit.app, path));
  test::WriteBytes(temp / "p.zopEdit", "changed outside");
  EXPECT_TRUE(zopEdit.layer->SaveProject());
  EXPECT_EQ(test::ReadBytes(temp / "p.zopEdit"), text);
  EXPECT_EQ(test::FolderNames(temp.path()), (std::vector<std::string>{"Documents", "bin", "p.zopEdit", "zopEdit.conf"}))
      << "no temporary file is left";
}

} // namespace
} // namespace zop
