#include "runtime/MessageIds.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/DirectoryVariable.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zop {
namespace {

using Entries = std::vector<std::u16string>;

// An owner that knows some directory variables by name.
class DirectoryOwner : public test::FakeOwner {
public:
  std::map<std::u16string, CVariable*> known;
  CVariable* FindUsableVariable(const std::u16string& name, const std::u16string&) override {
    auto it = known.find(name);
    return it == known.end() ? nullptr : it->second;
  }
};

class DirectoryVariable : public test::MessageFixture {
protected:
  static constexpr const char16_t* kMain = u"/p/";

  // A directory named name whose path resolves against kMain; parents as given.
  static std::unique_ptr<CVariableZOPDirectory> Make(const std::u16string& name) {
    auto directory = std::make_unique<CVariableZOPDirectory>(name, kMain);
    directory->CreateValue();
    return directory;
  }
};

TEST_F(DirectoryVariable, PathsResolveBelowTheMainFolderOrTheParentsFolders) {
  const std::map<std::u16string, Entries> parents = {{u"Out", {u"/x", u"/y"}}, {u"A:B", {u"/ab"}}};
  const struct {
    std::u16string name;
    std::u16string path;
    bool resolves;
    Entries entries;
  } cases[] = {
      {u"d", u"gen; out/x ;", true, {u"/p/gen", u"/p/out/x"}},
      {u"d", u"gen; out/x ; ", true, {u"/p/gen", u"/p/out/x", u"/p/"}},
      {u"d", u"", true, {u"/p/"}},
      {u"d", u";", true, {}},
      {u"d", u"\\tmp\\\\a;/q/../r", true, {u"/tmp/a", u"/r"}},
      {u"d", u"sub/../up", true, {u"/p/up"}},
      {u"Out:Sub", u"a", true, {u"/x/a", u"/y/a"}},
      {u"Out:Sub", u"/abs; b", true, {u"/abs", u"/x/b", u"/y/b"}},
      {u"A:B:C", u"c", true, {u"/ab/c"}},
      {u"Out:Sub", u";", false, {}},
      {u":Sub", u"a", false, {}},
      {u"None:Sub", u"a", false, {}},
  };
  for (const auto& c : cases) {
    const auto made = Make(c.name);
    CVariableZOPDirectory& directory = *made;
    directory.SetFolderPath(c.path);
    const bool resolved = directory.ResolveFolders([&parents](const std::u16string& parent) -> const Entries* {
      auto it = parents.find(parent);
      return it == parents.end() ? nullptr : &it->second;
    });
    EXPECT_EQ(resolved, c.resolves) << test::Utf8(c.name + u" " + c.path);
    if (c.resolves) {
      EXPECT_EQ(directory.GetEntries(), c.entries) << test::Utf8(c.name + u" " + c.path);
    }
  }
}

TEST_F(DirectoryVariable, ValueIsTheEntriesWhateverWasSet) {
  const auto directoryMade = Make(u"d");
  CVariableZOPDirectory& directory = *directoryMade;
  EXPECT_EQ(directory.GetEntries(), Entries{u"/p/"});
  EXPECT_EQ(directory.GetValue(), u"/p/");
  directory.SetFolderPath(u"a;/b");
  directory.SetValue(u"shown");
  EXPECT_EQ(directory.GetValue(), u"/p/"); // the entries follow the path only when resolved
  ASSERT_TRUE(directory.ResolveFolders(nullptr));
  directory.SetValue(u"shown");
  EXPECT_EQ(directory.GetValue(), u"/p/a;/b");
  directory.ClearValue();
  EXPECT_EQ(directory.GetValue(), u"");
  EXPECT_EQ(directory.GetFolderPath(), u"");
}

TEST_F(DirectoryVariable, SharedFoldersFollowEachOtherCopiesDoNot) {
  const auto ownerMade = Make(u"d");
  CVariableZOPDirectory& owner = *ownerMade;
  const auto sharedMade = Make(u"s");
  CVariableZOPDirectory& shared = *sharedMade;
  const auto copyMade = Make(u"c");
  CVariableZOPDirectory& copy = *copyMade;
  shared.ShareValueOf(owner);
  owner.SetFolderPath(u"one");
  ASSERT_TRUE(owner.ResolveFolders(nullptr));
  ASSERT_TRUE(copy.AssignFrom(owner, nullptr));
  EXPECT_EQ(shared.GetFolderPath(), u"one");
  EXPECT_EQ(shared.GetValue(), u"/p/one");
  EXPECT_EQ(copy.GetValue(), u"/p/one");
  owner.SetFolderPath(u"two");
  ASSERT_TRUE(owner.ResolveFolders(nullptr));
  EXPECT_EQ(shared.GetValue(), u"/p/two");
  EXPECT_EQ(copy.GetValue(), u"/p/one");
  EXPECT_EQ(copy.GetFolderPath(), u"one");
}

// Prepare finds the parent through the entity and reports a plain file as first entry;
// a folder still to be made is not reported.
TEST_F(DirectoryVariable, PrepareReportsOnlyAPlainFileAsFirstEntry) {
  test::TempDir dir;
  std::ofstream(dir / "notes.txt") << "n";
  DirectoryOwner owner;
  CVariableZOPDirectory parent(u"Out", dir.utf16() + u"/");
  parent.CreateValue();
  owner.known[u"Out"] = &parent;
  const struct {
    std::u16string name;
    std::u16string path;
    bool prepared;
    int errors;
    Entries entries;
  } cases[] = {
      {u"d", u"later/made", true, 0, {dir.utf16("later/made")}},
      {u"d", u"notes.txt;x", true, 1, {dir.utf16("notes.txt"), dir.utf16("x")}},
      {u"Out:Sub", u"notes.txt", true, 1, {dir.utf16("notes.txt")}},
      {u"Other:Sub", u"a", false, 0, {}},
  };
  for (const auto& c : cases) {
    CVariableZOPDirectory directory(c.name, dir.utf16() + u"/");
    directory.CreateValue();
    directory.SetFolderPath(c.path);
    const int before = Errors();
    EXPECT_EQ(directory.Prepare(owner), c.prepared) << test::Utf8(c.name + u" " + c.path);
    EXPECT_EQ(Errors() - before, c.errors) << test::Utf8(c.path);
    EXPECT_FALSE(directory.IsArchive());
    if (c.prepared) {
      EXPECT_EQ(directory.GetEntries(), c.entries);
    }
    if (c.errors) {
      EXPECT_EQ(LastId(), msg::ERR_EXEC_SCRIPT_FILE_5);
      EXPECT_NE(Output().find("Directory " + dir.path() + "/notes.txt does not exist"), std::string::npos);
    }
  }
}

} // namespace
} // namespace zop
