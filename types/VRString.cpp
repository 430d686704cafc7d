/*
 * Moves a cursor through a window of the input text and works out the line and column of a
 * position. Reads, substrings and positions all count from the window's start, and base_ is added
 * only when text_ is touched. A caller saves the window, narrows it, reads, and restores it, since
 * narrowing can't be undone otherwise.
 */
#include "types/VRString.h"

#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"

#include <algorithm>
#include <string_view>

namespace zop {
namespace {

// The position of cursor within text[0, size): size is the window's length.
TextPosition PositionInText(std::u16string_view text, int cursor) {
  const int length = static_cast<int>(text.size());
  int p = std::max(cursor, -1);
  if (p >= length)
    p = length - 1;

  TextPosition result;
  std::size_t lineStart = 0;
  // Stops before p, so a line break at p itself still belongs to the line it ends.
  for (int i = 0; i < p; ++i) {
    if (text[static_cast<std::size_t>(i)] == u'\n') {
      ++result.line;
      lineStart = static_cast<std::size_t>(i) + 1;
    }
  }
  std::size_t lineEnd = text.find(u'\n', lineStart);
  if (lineEnd == std::u16string_view::npos)
    lineEnd = text.size();
  if (lineEnd > lineStart && text[lineEnd - 1] == u'\r')
    --lineEnd;
  result.lineText = std::u16string(text.substr(lineStart, lineEnd - lineStart));
  result.column = p - static_cast<int>(lineStart);
  // The mark takes the 0-based column, so line and column are raised to 1-based only afterwards.
  result.mark = MakePositionMark(result.column, result.lineText);
  ++result.line;
  ++result.column;
  return result;
}

} // namespace

CVRString::CVRString(std::u16string text, int cursor)
    : text_(std::move(text)), length_(text_.size()), cursor_(cursor) {}

// Windows saved from the old text hold offsets into it and must not be restored after this call.
void CVRString::SetText(std::u16string text, int cursor) {
  text_ = std::move(text);
  base_ = 0;
  length_ = text_.size();
  cursor_ = cursor;
}

void CVRString::ReleaseText() {
  FreeText(text_);
  base_ = 0;
  length_ = 0;
}

int CVRString::ReadChars(std::u16string& out, int n) {
  if (n < 1 || AtEnd())
    return 0;
  const std::size_t index = ReadIndex();
  // AtEnd has ruled out an index past the window, so the subtraction can't wrap. With length 10,
  // cursor 7 and n 5, three characters are read and the cursor ends at 10.
  const std::size_t count = std::min(static_cast<std::size_t>(n), length_ - index);
  out.append(text_, base_ + index, count);
  cursor_ = static_cast<int>(index + count);
  return static_cast<int>(count);
}

std::u16string_view CVRString::SubstringView(int first, int last) const {
  const int length = static_cast<int>(length_);
  if (first < 0 || first > length)
    return {};
  if (last == -1 || last >= length)
    last = length - 1;
  if (last < first)
    return {};
  return View(first, last - first + 1);
}

void CVRString::RestoreWindow(const Window& window) {
  base_ = window.base;
  length_ = window.length;
  cursor_ = window.cursor;
}

// Both bounds count from the current window: base 10, length 20 and the range 3 to 7 give base 13,
// length 5.
void CVRString::NarrowWindow(int first, int last) {
  const std::size_t from = static_cast<std::size_t>(std::clamp(first, 0, static_cast<int>(length_)));
  const std::size_t to = last < first ? from : static_cast<std::size_t>(std::clamp(last + 1, first, static_cast<int>(length_)));
  base_ += from;
  length_ = to - from;
  cursor_ = 0;
}

TextPosition GetInputPositionAt(const CVRString& input, int position) {
  ++input.positionQueries_;
  return PositionInText(std::u16string_view(input.text_).substr(input.base_, input.length_), position);
}

TextPosition GetInputPosition(const CVRString& input) { return GetInputPositionAt(input, input.Cursor()); }

bool LocateTextInFile(int position, const std::u16string& path, const std::u16string& searchText,
                      TextPosition& result) {
  result = TextPosition();
  if (path.empty()) {
    result.line = 1;
    result.column = 1;
    return true;
  }
  std::u16string text;
  int status = 0;
  if (!ReadWholeTextFile(text, status, path))
    return false;

  // The search covers the text up to and including position.
  position = std::clamp(position, 0, std::max(static_cast<int>(text.size()) - 1, 0));
  const std::size_t searchEnd = static_cast<std::size_t>(position) + 1;
  int cursor = position;
  // Without this test the subtraction below would wrap for a search text longer than the range. At
  // position 20 a text of 4 characters may start at 17 at the latest, so it ends at 20.
  if (searchText.size() <= searchEnd) {
    const std::size_t found = text.rfind(searchText, searchEnd - searchText.size());
    if (found != std::u16string::npos)
      cursor = static_cast<int>(found);
  }
  result = PositionInText(text, cursor);
  return true;
}

} // namespace zop
