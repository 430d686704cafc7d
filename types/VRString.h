// The data parser's input: the whole text of an input file or stream with one read
// cursor, and the line, column and caret line that messages show for a position.
//
// The text is held once. A window narrows what can be read to a part of it (the
// content of a NESTED category, one LINE) without copying: inside the window every
// position, line and column counts from the window's first character, as if the text
// were that part alone. Saving and restoring a window costs O(1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zop {

struct TextPosition;

class CVRString {
public:
  // A readable part of the text and the cursor in it.
  struct Window {
    std::size_t base = 0;
    std::size_t length = 0;
    int cursor = -1;
  };

  CVRString() = default;
  explicit CVRString(std::u16string text, int cursor = 0);

  // The readable text (the window), copied.
  std::u16string GetText() const { return text_.substr(base_, length_); }
  // Replaces the text, opens the window to all of it and puts the cursor at cursor.
  void SetText(std::u16string text, int cursor = 0);
  // Frees the text once its parse is done: what the parse found holds copies, and
  // nothing reads the input again. The cursor stays; the window is empty.
  void ReleaseText();

  // Length of the window, and its character at index (0 <= index < Length()).
  int Length() const { return static_cast<int>(length_); }
  char16_t At(int index) const { return text_[base_ + static_cast<std::size_t>(index)]; }
  // The window's characters first..first+count-1, not copied; valid while the text is.
  std::u16string_view View(int first, int count) const {
    return std::u16string_view(text_).substr(base_ + static_cast<std::size_t>(first), static_cast<std::size_t>(count));
  }

  // Index of the next character; -1 until positioned, and a negative cursor reads as 0.
  int Cursor() const { return cursor_; }
  void SetCursor(int cursor) { cursor_ = cursor; }
  bool AtEnd() const { return ReadIndex() >= length_; }

  // The character at the cursor, and the cursor moves on; false at the end, where c is 0
  // and the cursor stays.
  bool ReadChar(char16_t& c) {
    c = 0;
    const std::size_t index = ReadIndex();
    if (index >= length_)
      return false;
    c = text_[base_ + index];
    cursor_ = static_cast<int>(index + 1);
    return true;
  }
  // Appends at most n characters from the cursor on to out and moves past them; returns
  // how many.
  int ReadChars(std::u16string& out, int n);

  // Characters first to last inclusive; last -1 means to the end, and a range beyond the
  // end is cut there. Any other range outside the text gives "".
  std::u16string GetSubstring(int first, int last) const { return std::u16string(SubstringView(first, last)); }
  // The same characters, not copied; valid while the text is.
  std::u16string_view SubstringView(int first, int last) const;

  // The current window with its cursor; restoring it brings both back.
  Window SaveWindow() const { return {base_, length_, cursor_}; }
  void RestoreWindow(const Window& window);
  // Narrows the window to its characters first..last inclusive (an empty window when
  // last < first) and puts the cursor at 0.
  void NarrowWindow(int first, int last);

  // Counters for measurements: characters copied to save or restore the input (never
  // any: windows are not copies), and positions computed for messages.
  std::uint64_t CopiedUnits() const { return copiedUnits_; }
  std::uint64_t PositionQueries() const { return positionQueries_; }

private:
  friend TextPosition GetInputPositionAt(const CVRString& input, int position);
  std::size_t ReadIndex() const { return cursor_ < 0 ? 0 : static_cast<std::size_t>(cursor_); }

  std::u16string text_;
  std::size_t base_ = 0;
  std::size_t length_ = 0;
  int cursor_ = -1;
  std::uint64_t copiedUnits_ = 0;
  mutable std::uint64_t positionQueries_ = 0;
};

// A position as messages show it: 1-based line and column, the line's text without its
// line end, and the caret line under the column.
struct TextPosition {
  int line = 0;
  int column = 0;
  std::u16string lineText;
  std::u16string mark = u"^";
};

// Where the input's cursor stands in its window; a cursor at the end points to the last
// character.
TextPosition GetInputPosition(const CVRString& input);
// The same for another position of the window.
TextPosition GetInputPositionAt(const CVRString& input, int position);

// Where a declaration stands in a file: the last occurrence of searchText that ends at or
// before position, else position itself (a position beyond the file text is taken as its
// last character). An empty path gives line 1, column 1. False, with line and column 0,
// when the file cannot be read.
bool LocateTextInFile(int position, const std::u16string& path, const std::u16string& searchText,
                      TextPosition& result);

} // namespace zop
