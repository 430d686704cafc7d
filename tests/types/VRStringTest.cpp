#include "runtime/RunState.h"
#include "tests/support/TempDir.h"
#include "types/VRString.h"

#include <gtest/gtest.h>
#include <string>

namespace zop {
namespace {

using namespace std::string_literals;

TEST(VRStringRead, ReadCharTellsTheEndApart) {
  struct Case {
    std::wstring text;
    int cursor;
    bool read;
    wchar_t c;
    int cursorAfter;
  } cases[] = {
      {L"ab", 0, true, L'a', 1},   {L"ab", 1, true, L'b', 2},   {L"ab", 2, false, 0, 2},
      {L"ab", 7, false, 0, 7},     {L"", 0, false, 0, 0},       {L"", -1, false, 0, -1},
      {L"ab", -1, true, L'a', 1},  {L"ab", -5, true, L'a', 1},  {L"\0x"s, 0, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " at " << c.cursor);
    CVRString input(c.text, c.cursor);
    EXPECT_EQ(input.AtEnd(), !c.read);
    wchar_t ch = L'?';
    EXPECT_EQ(input.ReadChar(ch), c.read);
    EXPECT_EQ(ch, c.c);
    EXPECT_EQ(input.Cursor(), c.cursorAfter);
  }
}

TEST(VRStringRead, ReadCharsStopsAtTheEnd) {
  struct Case {
    int cursor, n;
    int count;
    std::wstring out;
    int cursorAfter;
  } cases[] = {
      {1, 2, 2, L">bc", 3},  {1, 10, 3, L">bcd", 4}, {1, 0, 0, L">", 1},
      {1, -3, 0, L">", 1},   {4, 1, 0, L">", 4},     {-1, 1, 1, L">a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor << ", " << c.n);
    CVRString input(L"abcd", c.cursor);
    std::wstring out = L">";
    EXPECT_EQ(input.ReadChars(out, c.n), c.count);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(input.Cursor(), c.cursorAfter);
  }
}

TEST(VRStringRead, CopyKeepsTextAndCursor) {
  CVRString input(L"abc", 1);
  CVRString saved = input;
  wchar_t c;
  input.SetText(L"inner", 0);
  input.ReadChar(c);
  input = saved;
  EXPECT_EQ(input.GetText(), L"abc");
  EXPECT_EQ(input.Cursor(), 1);
  EXPECT_EQ(CVRString().Cursor(), -1);
}

TEST(VRStringSubstring, CutsAtTheEndAndRejectsOtherRanges) {
  struct Case {
    int first, last;
    std::wstring expected;
  } cases[] = {
      {1, 2, L"bc"}, {1, -1, L"bcd"}, {1, 10, L"bcd"}, {0, -1, L"abcd"}, {3, 3, L"d"},
      {2, 1, L""},   {4, -1, L""},    {5, 6, L""},     {-1, 2, L""},     {3, 0, L""},
      {2, -5, L""},
  };
  const CVRString input(L"abcd");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    EXPECT_EQ(input.GetSubstring(c.first, c.last), c.expected);
  }
}

TEST(VRStringPosition, LineColumnTextAndMark) {
  struct Case {
    std::wstring text;
    int cursor;
    int line, column;
    std::wstring lineText, mark;
  } cases[] = {
      {L"ab\ncd", 4, 2, 2, L"cd", L" ^"},
      {L"ab\ncd", 5, 2, 2, L"cd", L" ^"}, // the end points to the last character
      {L"ab\ncd", 2, 1, 3, L"ab", L"  ^"},
      {L"ab\ncd", 3, 2, 1, L"cd", L"^"},
      {L"ab\ncd", -1, 1, 0, L"ab", L"^"},
      {L"\nab", 0, 1, 1, L"", L"^"},
      {L"\nab", 2, 2, 2, L"ab", L" ^"},
      {L"ab\r\ncd", 1, 1, 2, L"ab", L" ^"},
      {L"x\r\n\r\ny", 3, 2, 1, L"", L"^"},
      {L"\tab\ncd", 2, 1, 3, L"\tab", L"\t ^"},
      {L"", 0, 1, 0, L"", L"^"},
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
  CVRString input(L"ab\n(c\nde)f", 4);
  const CVRString::Window outer = input.SaveWindow();
  input.NarrowWindow(4, 7); // "c\nde"
  EXPECT_EQ(input.Length(), 4);
  EXPECT_EQ(input.Cursor(), 0);
  EXPECT_EQ(input.GetText(), L"c\nde");
  EXPECT_EQ(input.GetSubstring(2, -1), L"de");
  input.SetCursor(3);
  const TextPosition p = GetInputPosition(input);
  EXPECT_EQ(p.line, 2);
  EXPECT_EQ(p.column, 2);
  EXPECT_EQ(p.lineText, L"de");

  input.NarrowWindow(2, 2); // nested: "d"
  wchar_t c;
  EXPECT_TRUE(input.ReadChar(c));
  EXPECT_EQ(c, L'd');
  EXPECT_FALSE(input.ReadChar(c));

  input.RestoreWindow(outer);
  EXPECT_EQ(input.Cursor(), 4);
  EXPECT_EQ(input.GetText(), L"ab\n(c\nde)f");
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
    std::wstring search;
    int line, column;
    std::wstring lineText;
  } cases[] = {
      {21, L"NAME", 3, 1, L"NAME b;"},
      {17, L"NAME", 2, 1, L"NAME a;"}, // "NAME" at 15 does not end by 17
      {18, L"NAME", 3, 1, L"NAME b;"},
      {12, L"zzz", 2, 6, L"NAME a;"},  // not found: the position itself
      {8, L"", 2, 3, L"NAME a;"},      // found at the end: position + 1
      {1000, L"zzz", 3, 8, L"NAME b;"}, // beyond the text: its last character
      {1000, L";", 3, 7, L"NAME b;"},
      {-4, L"TYPE", 1, 1, L"TYPE T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " " << c.search);
    TextPosition p;
    ASSERT_TRUE(LocateTextInFile(c.position, dir_.wide("t.zpt"), c.search, p));
    EXPECT_EQ(p.line, c.line);
    EXPECT_EQ(p.column, c.column);
    EXPECT_EQ(p.lineText, c.lineText);
  }
}

TEST_F(LocateTextInFileTest, EmptyPathAndMissingFile) {
  TextPosition p;
  ASSERT_TRUE(LocateTextInFile(5, L"", L"x", p));
  EXPECT_EQ(p.line, 1);
  EXPECT_EQ(p.column, 1);
  EXPECT_EQ(p.lineText, L"");
  EXPECT_EQ(p.mark, L"^");

  EXPECT_FALSE(LocateTextInFile(0, dir_.wide("missing.zpt"), L"x", p));
  EXPECT_EQ(p.line, 0);
  EXPECT_EQ(p.column, 0);
  EXPECT_EQ(p.mark, L"^");
}

} // namespace
} // namespace zop
