#include "editor/shell/AppProfile.h"
#include "editor/shell/RegistryKey.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

class RegistryKeyTest : public testing::Test {
protected:
  RegistryKeyTest() : root_(dir_.utf16("zopEdit.conf")) {
    CAppProfile profile(root_);
    profile.WriteProfileInt(u"Settings\\Editor", u"Size", 42);
    profile.WriteProfileInt(u"Settings\\Editor", u"Minus", -1);
    profile.WriteProfileString(u"Settings\\Editor", u"Text", u"abc");
    profile.WriteProfileString(u"Settings\\Editor", u"Big", u"4294967296");
  }

  test::TempDir dir_;
  std::u16string root_;
};

TEST_F(RegistryKeyTest, MissingKeyGivesFalseAndTheDefault) {
  CRegistryKey key(root_);
  ASSERT_TRUE(key.SetKey(u"Settings\\Editor", false, true));
  EXPECT_FALSE(key.SetKey(u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", false, true));
  EXPECT_EQ(key.m_lLastError, kRegistryNotFound);
  EXPECT_EQ(key.m_strSubKey, u"Settings\\Editor"); // the last key set successfully

  CRegistryKey other(root_);
  EXPECT_FALSE(other.SetKey(u"Settings\\Nothing", false, false));
  EXPECT_EQ(other.m_lLastError, kRegistryNotFound);
  other.m_strSubKey = u"Settings\\Nothing";
  EXPECT_EQ(other.ReadDword(u"Size", 0xFFFFFFFFu), 0xFFFFFFFFu);
  EXPECT_EQ(other.m_lLastError, kRegistryNotFound);

  CRegistryKey noFile(dir_.utf16("none.conf"));
  EXPECT_FALSE(noFile.SetKey(u"Settings", false, true));
  EXPECT_EQ(noFile.m_lLastError, kRegistryNotFound);
}

TEST_F(RegistryKeyTest, ReadsNumbersOfAnExistingKey) {
  CRegistryKey key(root_);
  key.m_bLazyWrite = false;
  ASSERT_TRUE(key.SetKey(u"Settings\\Editor", false, true));
  EXPECT_EQ(key.m_lLastError, kRegistryOk);
  EXPECT_TRUE(key.SetKey(u"Settings", false, false)); // holds a section: exists
  EXPECT_EQ(key.m_strSubKey, u"Settings");
  ASSERT_TRUE(key.SetKey(u"Settings/Editor", false, false));

  struct Case {
    const char16_t* name;
    std::uint32_t value;
    std::int32_t error;
  };
  const Case cases[] = {
      {u"Size", 42, kRegistryOk},
      {u"Minus", 0xFFFFFFFFu, kRegistryOk},
      {u"Text", 7, kRegistryInvalidData},
      {u"Big", 7, kRegistryInvalidData},
      {u"Missing", 7, kRegistryNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key.ReadDword(c.name, 7), c.value) << c.name;
    EXPECT_EQ(key.m_lLastError, c.error) << c.name;
  }
}

TEST_F(RegistryKeyTest, CreateNeedsAWritableRoot) {
  CRegistryKey key(root_);
  EXPECT_TRUE(key.SetKey(u"Settings\\New", true, false));
  EXPECT_EQ(key.m_strSubKey, u"Settings\\New");
  EXPECT_EQ(key.ReadDword(u"Size", 3), 3u);

  test::WriteBytes(dir_ / "file", "x");
  CRegistryKey blocked(dir_.utf16("file/zopEdit.conf"));
  EXPECT_FALSE(blocked.SetKey(u"Settings", true, false));
  EXPECT_EQ(blocked.m_lLastError, kRegistryAccessDenied);
  EXPECT_TRUE(blocked.m_strSubKey.empty());
}

TEST_F(RegistryKeyTest, EmptySubKeyAndResetRestoreTheDefaults) {
  CRegistryKey key(root_);
  ASSERT_TRUE(key.SetKey(u"Settings\\Editor", false, true));
  EXPECT_TRUE(key.SetKey(u"", false, true));
  EXPECT_TRUE(key.m_strSubKey.empty());

  ASSERT_TRUE(key.SetKey(u"Settings\\Editor", false, true));
  key.m_bLazyWrite = false;
  key.Reset();
  EXPECT_TRUE(key.m_strSubKey.empty());
  EXPECT_TRUE(key.m_bLazyWrite);
  EXPECT_EQ(key.m_strRootFile, DefaultProfilePath());
  EXPECT_EQ(CRegistryKey().m_strRootFile, DefaultProfilePath());
}

} // namespace
} // namespace zop
