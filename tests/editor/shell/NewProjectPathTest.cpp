#include "editor/shell/NewProjectPath.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(NewProjectPath, TheChosenPathGivesTheProjectFileTheMainScriptAndTheParts) {
  struct Case {
    std::u16string chosen;
    NewProjectPath expected;
  } cases[] = {
      {u"/w/F/P.zopEdit", {u"/w/F/P.zopEdit", u"/w/F/P.zop", u"", u"/w/F/", u"P", u".zopEdit"}},
      // Another extension chosen still names the project file ".zopEdit".
      {u"/w/P.txt", {u"/w/P.zopEdit", u"/w/P.zop", u"", u"/w/", u"P", u".txt"}},
      {u"/w/P", {u"/w/P.zopEdit", u"/w/P.zop", u"", u"/w/", u"P", u""}},
      {u"/w/a b/P.x.zopEdit", {u"/w/a b/P.x.zopEdit", u"/w/a b/P.x.zop", u"", u"/w/a b/", u"P.x", u".zopEdit"}},
      {u"C:\\w\\P.zopEdit", {u"C:/w/P.zopEdit", u"C:/w/P.zop", u"C:", u"/w/", u"P", u".zopEdit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.chosen));
    const NewProjectPath path = SplitNewProjectPath(c.chosen);
    EXPECT_EQ(path.projectFile, c.expected.projectFile);
    EXPECT_EQ(path.mainScript, c.expected.mainScript);
    EXPECT_EQ(path.drive, c.expected.drive);
    EXPECT_EQ(path.folder, c.expected.folder);
    EXPECT_EQ(path.name, c.expected.name);
    EXPECT_EQ(path.extension, c.expected.extension);
  }
}

// The empty project stays in the chosen folder; every other template gets a folder named
// like the project.
TEST(NewProjectPath, OnlyTheEmptyProjectIsMadeInTheChosenFolder) {
  const NewProjectPath path = SplitNewProjectPath(u"/w/F/P.zopEdit");
  const NewProjectPlace inFolder{u"/w/F/P.zopEdit", u"/w/F/"};
  const NewProjectPlace inSubfolder{u"/w/F/P/P.zopEdit", u"/w/F/P/"};
  struct Case {
    RunKind kind;
    std::u16string templateScript;
    NewProjectPlace expected;
  } cases[] = {
      {RunKind::NewEmptyProject, u"", inFolder},
      {RunKind::NewEmptyProject, u"/t/Standard/Standard.zop", inFolder},
      {RunKind::ProjectTemplate, u"/opt/z/_0/_0.zop", inFolder},
      {RunKind::ProjectTemplate, u"C:\\t\\_0.zop", inFolder},
      {RunKind::ProjectTemplate, u"/opt/z/Templates/Standard/Standard.zop", inSubfolder},
      {RunKind::ProjectTemplate, u"/t/_0x.zop", inSubfolder},
      {RunKind::ProjectTemplate, u"/t/_0/other.zop", inSubfolder},
      {RunKind::RobotTemplate, u"/t/_0.zop", inSubfolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.templateScript));
    SCOPED_TRACE(static_cast<int>(c.kind));
    const NewProjectPlace place = PlaceOfNewProject(path, c.kind, c.templateScript);
    EXPECT_EQ(place.projectFile, c.expected.projectFile);
    EXPECT_EQ(place.folder, c.expected.folder);
  }
}

} // namespace
} // namespace zop
