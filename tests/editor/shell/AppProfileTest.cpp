#include "editor/shell/AppProfile.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace zop {
namespace {

TEST(AppProfile, FreshProfileReadsWhatAnotherWrote) {
  test::TempDir dir;
  const std::u16string path = dir.utf16("Vendrel/ZOP-2019/zopEdit.conf"); // folders made on write
  {
    CAppProfile writer(path);
    EXPECT_TRUE(writer.WriteProfileString(u"SectionFolder", u"EntryPathFileLastProject", u"/p/demo.zopEdit"));
    EXPECT_TRUE(writer.WriteProfileInt(u"SectionState", u"EntryStartPage", 0));
    EXPECT_TRUE(writer.WriteProfileInt(u"SectionState", u"EntryLastLayout", -32424));
    EXPECT_TRUE(writer.WriteProfileString(u"Recent File List", u"File1", u"/p/a b.zopEdit"));
    // On disk as each write returns.
    const std::string bytes = test::ReadBytes(dir / "Vendrel/ZOP-2019/zopEdit.conf");
    EXPECT_NE(bytes.find("/p/demo.zopEdit"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("EntryStartPage=0"), std::string::npos) << bytes;
  }
  CAppProfile reader(path);
  EXPECT_EQ(reader.GetProfileString(u"SectionFolder", u"EntryPathFileLastProject"), u"/p/demo.zopEdit");
  EXPECT_EQ(reader.GetProfileInt(u"SectionState", u"EntryStartPage", 1), 0);
  EXPECT_EQ(reader.GetProfileInt(u"SectionState", u"EntryLastLayout", 32422), -32424);
  EXPECT_EQ(reader.GetProfileString(u"Recent File List", u"File1"), u"/p/a b.zopEdit");
}

TEST(AppProfile, DefaultsWhenMissing) {
  test::TempDir dir;
  CAppProfile none(dir.utf16("missing.conf"));
  EXPECT_EQ(none.GetProfileString(u"SectionFolder", u"EntryNewWorkspaceFolder", u"."), u".");
  EXPECT_EQ(none.GetProfileString(u"SectionFolder", u"EntryPathFileLastProject"), u"");
  EXPECT_EQ(none.GetProfileInt(u"SectionState", u"EntryStartPage", 1), 1);

  test::WriteBytes(dir / "p.conf", "[SectionState]\nEntryLastLayout=abc\nBig=99999999999\nBlank=\n");
  CAppProfile profile(dir.utf16("p.conf"));
  EXPECT_EQ(profile.GetProfileInt(u"SectionState", u"EntryLastLayout", 32422), 32422); // no number
  EXPECT_EQ(profile.GetProfileInt(u"SectionState", u"Big", 7), 7);                     // beyond int
  EXPECT_EQ(profile.GetProfileInt(u"SectionState", u"Blank", 7), 7);
  EXPECT_EQ(profile.GetProfileString(u"SectionState", u"Blank", u"x"), u""); // present, empty
  EXPECT_EQ(profile.GetProfileInt(u"SectionState", u"Other", 5), 5);
  EXPECT_EQ(profile.GetProfileInt(u"OtherSection", u"EntryLastLayout", 5), 5);
}

TEST(AppProfile, TextsComeBackAsWritten) {
  test::TempDir dir;
  const std::u16string texts[] = {
      u"", u" blanks around ", u"a,b, c", u"@Variant(x)", u"line\nbreak\ttab", u"C:\\p\\x.zopEdit",
      u"\"quoted\"", u"x=y;z #not a comment", u"Öffner ‘32 bit’", u"[Section]",
  };
  {
    CAppProfile writer(dir.utf16("p.conf"));
    int n = 0;
    for (const std::u16string& text : texts)
      ASSERT_TRUE(writer.WriteProfileString(u"Settings", u"T" + std::u16string(1, u'a' + n++), text));
  }
  CAppProfile reader(dir.utf16("p.conf"));
  int n = 0;
  for (const std::u16string& text : texts)
    EXPECT_EQ(reader.GetProfileString(u"Settings", u"T" + std::u16string(1, u'a' + n++), u"default"), text);
}

TEST(AppProfile, BinaryValuesComeBackAsWritten) {
  test::TempDir dir;
  const std::vector<unsigned char> format{0x00, 0x01, 0x7F, 0x80, 0xAB, 0xFF};
  {
    CAppProfile writer(dir.utf16("p.conf"));
    ASSERT_TRUE(writer.WriteProfileBinary(u"Settings\\Editor", u"Format", format));
    ASSERT_TRUE(writer.WriteProfileBinary(u"Settings\\Editor", u"Empty", {}));
  }
  EXPECT_NE(test::ReadBytes(dir / "p.conf").find("Format=0001"), std::string::npos);
  test::WriteBytes(dir / "other.conf", "[S]\nOdd=ABC\nBad=0G\nLower=ab\n");
  CAppProfile reader(dir.utf16("p.conf"));
  CAppProfile other(dir.utf16("other.conf"));
  EXPECT_EQ(reader.GetProfileBinary(u"Settings\\Editor", u"Format"), format);
  EXPECT_EQ(reader.GetProfileBinary(u"Settings\\Editor", u"Empty"), std::vector<unsigned char>());
  EXPECT_FALSE(reader.GetProfileBinary(u"Settings\\Editor", u"Missing").has_value());
  EXPECT_FALSE(other.GetProfileBinary(u"S", u"Odd").has_value());
  EXPECT_FALSE(other.GetProfileBinary(u"S", u"Bad").has_value());
  EXPECT_EQ(other.GetProfileBinary(u"S", u"Lower"), std::vector<unsigned char>{0xAB});
}

TEST(AppProfile, ReadSeesChangesMadeMeanwhile) {
  test::TempDir dir;
  CAppProfile first(dir.utf16("p.conf"));
  CAppProfile second(dir.utf16("p.conf"));
  ASSERT_TRUE(first.WriteProfileInt(u"SectionState", u"EntryStartPage", 1));
  EXPECT_EQ(second.GetProfileInt(u"SectionState", u"EntryStartPage", 7), 1);
  ASSERT_TRUE(first.WriteProfileInt(u"SectionState", u"EntryStartPage", 0));
  EXPECT_EQ(second.GetProfileInt(u"SectionState", u"EntryStartPage", 7), 0);
  // Another program rewrites the file.
  test::WriteBytes(dir / "p.conf", "[SectionState]\nEntryStartPage=1\nEntryLastLayout=32427\n");
  EXPECT_EQ(second.GetProfileInt(u"SectionState", u"EntryLastLayout", 7), 32427);
  EXPECT_EQ(first.GetProfileInt(u"SectionState", u"EntryStartPage", 7), 1);
}

TEST(AppProfile, RemovesEntriesAndSections) {
  test::TempDir dir;
  CAppProfile profile(dir.utf16("p.conf"));
  ASSERT_TRUE(profile.WriteProfileString(u"Recent File List", u"File1", u"/a"));
  ASSERT_TRUE(profile.WriteProfileString(u"Recent File List", u"File2", u"/b"));
  ASSERT_TRUE(profile.WriteProfileString(u"Settings\\Editor", u"Format", u"x"));
  EXPECT_TRUE(profile.HasSection(u"Settings"));
  EXPECT_TRUE(profile.HasSection(u"Settings\\Editor"));

  EXPECT_TRUE(profile.RemoveProfileEntry(u"Recent File List", u"File1"));
  EXPECT_FALSE(profile.HasEntry(u"Recent File List", u"File1"));
  EXPECT_TRUE(profile.HasEntry(u"Recent File List", u"File2"));
  EXPECT_TRUE(profile.RemoveProfileSection(u"Recent File List"));
  EXPECT_FALSE(profile.HasSection(u"Recent File List"));
  EXPECT_TRUE(profile.RemoveProfileEntry(u"Nothing", u"Here"));
  EXPECT_EQ(CAppProfile(dir.utf16("p.conf")).GetProfileString(u"Settings/Editor", u"Format"), u"x");
}

TEST(AppProfile, WriteThatCannotReachTheDiskFails) {
  test::TempDir dir;
  test::WriteBytes(dir / "file", "x");
  CAppProfile profile(dir.utf16("file/sub/p.conf")); // a file stands where a folder must
  EXPECT_FALSE(profile.IsWritable());
  EXPECT_FALSE(profile.WriteProfileString(u"SectionFolder", u"EntryNewWorkspaceFolder", u"/x"));
  EXPECT_FALSE(profile.WriteProfileInt(u"SectionState", u"EntryStartPage", 1));
}

TEST(AppProfile, DefaultPathLiesInTheUsersConfigurationFolder) {
  EXPECT_EQ(ProfilePathFor(u"/c", u"Software\\Vendrel\\ZOP-2019", u"zopEdit"), u"/c/Vendrel/ZOP-2019/zopEdit.conf");
  EXPECT_EQ(ProfilePathFor(u"/c/", u"Vendor\\X", u"p"), u"/c/Vendor/X/p.conf");
  const char* config = std::getenv("XDG_CONFIG_HOME"); // private to the run (test main)
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(UserConfigFolder(), Utf8ToUtf16(config));
  EXPECT_EQ(DefaultProfilePath(), Utf8ToUtf16(config) + u"/Vendrel/ZOP-2019/zopEdit.conf");
}

} // namespace
} // namespace zop
