#include "runtime/RunState.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "types/VRString.h"

#include <gtest/gtest.h>
#include <string>

namespace zop {
namespace {

using namespace std::string_literals;

TEST(VRStringRead, ReadCharTellsTheEndApart) {
  struct Case {
    std::u16string text;
    int cursor;
    bool read;
    char16_t c;
    int cursorAfter;
  } cases[] = {
      {u"ab", 0, true, u'a', 1},   {u"ab", 1, true, u'b', 2},   {u"ab", 2, false, 0, 2},
      {u"ab", 7, false, 0, 7},     {u"", 0, false, 0, 0},       {u"", -1, false, 0, -1},
      {u"ab", -1, true, u'a', 1},  {u"ab", -5, true, u'a', 1},  {u"\0x"s, 0, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " at " << c.cursor);
    CVRString input(c.text, c.cursor);
    EXPECT_EQ(input.AtEnd(), !c.read);
    char16_t ch = u'?';
    EXPECT_EQ(input.ReadChar(ch), c.read);
    EXPECT_EQ(ch, c.c);
    EXPECT_EQ(input.Cursor(), c.cursorAfter);
  }
}

TEST(VRStringRead, ReadCharsStopsAtTheEnd) {
  struct Case {
    int cursor, n;
    int count;
    std::u16string out;
    int cursorAfter;
  } cases[] = {
      {1, 2, 2, u">bc", 3},  {1, 10, 3, u">bcd", 4}, {1, 0, 0, u">", 1},
      {1, -3, 0, u">", 1},   {4, 1, 0, u">", 4},     {-1, 1, 1, u">a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor << ", " << c.n);
    CVRString input(u"abcd", c.cursor);
    std::u16string out = u">";
    EXPECT_EQ(input.ReadChars(out, c.n), c.count);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(input.Cursor(), c.cursorAfter);
  }
}

TEST(VRStringRead, CopyKeepsTextAndCursor) {
  CVRString input(u"abc", 1);
  CVRString saved = input;
  char16_t c;
  input.SetText(u"inner", 0);
  input.ReadChar(c);
  input = saved;
  EXPECT_EQ(input.GetText(), u"abc");
  EXPECT_EQ(input.Cursor(), 1);
  EXPECT_EQ(CVRString().Cursor(), -1);
}

TEST(VRStringSubstring, CutsAtTheEndAndRejectsOtherRanges) {
  struct Case {
    int first, last;
    std::u16string expected;
  } cases[] = {
      {1, 2, u"bc"}, {1, -1, u"bcd"}, {1, 10, u"bcd"}, {0, -1, u"abcd"}, {3, 3, u"d"},
      {2, 1, u""},   {4, -1, u""},    {5, 6, u""},     {-1, 2, u""},     {3, 0, u""},
      {2, -5, u""},
  };
  const CVRString input(u"abcd");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    EXPECT_EQ(input.GetSubstring(c.first, c.last), c.expected);
  }
}

TEST(VRStringPosition, LineColumnTextAndMark) {
  struct Case {
    std::u16string text;
    int cursor;
    int line, column;
    std::u16string lineText, mark;
  } cases[] = {
      {u"ab\ncd", 4, 2, 2, u"cd", u" ^"},
      {u"ab\ncd", 5, 2, 2, u"cd", u" ^"}, // the end points to the last character
      {u"ab\ncd", 2, 1, 3, u"ab", u"  ^"},
      {u"ab\ncd", 3, 2, 1, u"cd", u"^"},
      {u"ab\ncd", -1, 1, 0, u"ab", u"^"},
      {u"\nab", 0, 1, 1, u"", u"^"},
      {u"\nab", 2, 2, 2, u"ab", u" ^"},
      {u"ab\r\ncd", 1, 1, 2, u"ab", u" ^"},
      {u"x\r\n\r\ny", 3, 2, 1, u"", u"^"},
      {u"\tab\ncd", 2, 1, 3, u"\tab", u"\t ^"},
      {u"", 0, 1, 0, u"", u"^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " at " << c.cursor);
    const TextPosition p = GetInputPosition(CVRString(c.text, c.cursor));
    EXPECT_EQ(p.line, c.line);
    EXPECT_EQ(p.column, c.column);
    EXPECT_EQ(p.lineText, c.lineText);
    EXPECT_EQ(p.mark, c.mark);
  }
}

// A window reads like a text of its own: positions, lines and columns count from its
// first character, and restoring puts back the outer window and cursor unchanged.
TEST(VRStringWindow, NarrowedWindowReadsAsItsOwnText) {
  CVRString input(u"ab\n(c\nde)f", 4);
  const CVRString::Window outer = input.SaveWindow();
  input.NarrowWindow(4, 7); // "c\nde"
  EXPECT_EQ(input.Length(), 4);
  EXPECT_EQ(input.Cursor(), 0);
  EXPECT_EQ(input.GetText(), u"c\nde");
  EXPECT_EQ(input.GetSubstring(2, -1), u"de");
  input.SetCursor(3);
  const TextPosition p = GetInputPosition(input);
  EXPECT_EQ(p.line, 2);
  EXPECT_EQ(p.column, 2);
  EXPECT_EQ(p.lineText, u"de");

  input.NarrowWindow(2, 2); // nested: "d"
  char16_t c;
  EXPECT_TRUE(input.ReadChar(c));
  EXPECT_EQ(c, u'd');
  EXPECT_FALSE(input.ReadChar(c));

  input.RestoreWindow(outer);
  EXPECT_EQ(input.Cursor(), 4);
  EXPECT_EQ(input.GetText(), u"ab\n(c\nde)f");
  input.NarrowWindow(5, 4); // empty
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ(input.CopiedUnits(), 0u);
  EXPECT_EQ(input.PositionQueries(), 1u);
}

class LocateTextInFileTest : public ::testing::Test {
protected:
  void SetUp() override { saved_ = TheRunState(); }
  void TearDown() override { TheRunState() = saved_; }

  test::TempDir dir_;

private:
  RunState saved_;
};

TEST_F(LocateTextInFileTest, FindsTheLastOccurrenceUpToThePosition) {
  // Offsets: "TYPE T" 0..5, LF 6, "NAME a;" 7..13, LF 14, "NAME b;" 15..21, LF 22.
  test::WriteBytes(dir_ / "t.zpt", "TYPE T\nNAME a;\nNAME b;\n");
  struct Case {
    int position;
    std::u16string search;
    int line, column;
    std::u16string lineText;
  } cases[] = {
      {21, u"NAME", 3, 1, u"NAME b;"},
      {17, u"NAME", 2, 1, u"NAME a;"}, // "NAME" at 15 does not end by 17
      {18, u"NAME", 3, 1, u"NAME b;"},
      {12, u"zzz", 2, 6, u"NAME a;"},  // not found: the position itself
      {8, u"", 2, 3, u"NAME a;"},      // found at the end: position + 1
      {1000, u"zzz", 3, 8, u"NAME b;"}, // beyond the text: its last character
      {1000, u";", 3, 7, u"NAME b;"},
      {-4, u"TYPE", 1, 1, u"TYPE T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " " << c.search);
    TextPosition p;
    ASSERT_TRUE(LocateTextInFile(c.position, dir_.utf16("t.zpt"), c.search, p));
    EXPECT_EQ(p.line, c.line);
    EXPECT_EQ(p.column, c.column);
    EXPECT_EQ(p.lineText, c.lineText);
  }
}

TEST_F(LocateTextInFileTest, EmptyPathAndMissingFile) {
  TextPosition p;
  ASSERT_TRUE(LocateTextInFile(5, u"", u"x", p));
  EXPECT_EQ(p.line, 1);
  EXPECT_EQ(p.column, 1);
  EXPECT_EQ(p.lineText, u"");
  EXPECT_EQ(p.mark, u"^");

  EXPECT_FALSE(LocateTextInFile(0, dir_.utf16("missing.zpt"), u"x", p));
  EXPECT_EQ(p.line, 0);
  EXPECT_EQ(p.column, 0);
  EXPECT_EQ(p.mark, u"^");
}

} // namespace
} // namespace zop
