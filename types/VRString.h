// The data parser's input: the whole text of an input file or stream with one read
// cursor, and the line, column and caret line that messages show for a position.
#pragma once

#include <string>
#include <utility>

namespace zop {

class CVRString {
public:
  CVRString() = default;
  explicit CVRString(std::wstring text, int cursor = 0) : text_(std::move(text)), cursor_(cursor) {}

  const std::wstring& GetText() const { return text_; }
  // Replaces the text and puts the cursor at cursor.
  void SetText(std::wstring text, int cursor = 0);

  // Index of the next character; -1 until positioned, and a negative cursor reads as 0.
  int Cursor() const { return cursor_; }
  void SetCursor(int cursor) { cursor_ = cursor; }
  bool AtEnd() const;

  // The character at the cursor, and the cursor moves on; false at the end, where c is 0
  // and the cursor stays.
  bool ReadChar(wchar_t& c);
  // Appends at most n characters from the cursor on to out and moves past them; returns
  // how many.
  int ReadChars(std::wstring& out, int n);

  // Characters first to last inclusive; last -1 means to the end, and a range beyond the
  // end is cut there. Any other range outside the text gives "".
  std::wstring GetSubstring(int first, int last) const;

private:
  std::size_t ReadIndex() const { return cursor_ < 0 ? 0 : static_cast<std::size_t>(cursor_); }

  std::wstring text_;
  int cursor_ = -1;
};

// A position as messages show it: 1-based line and column, the line's text without its
// line end, and the caret line under the column.
struct TextPosition {
  int line = 0;
  int column = 0;
  std::wstring lineText;
  std::wstring mark = L"^";
};

// Where the input's cursor stands; a cursor at the end points to the last character.
TextPosition GetInputPosition(const CVRString& input);

// Where a declaration stands in a file: the last occurrence of searchText that ends at or
// before position, else position itself (a position beyond the file text is taken as its
// last character). An empty path gives line 1, column 1. False, with line and column 0,
// when the file cannot be read.
bool LocateTextInFile(int position, const std::wstring& path, const std::wstring& searchText,
                      TextPosition& result);

} // namespace zop
