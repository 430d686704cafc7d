// Stateless helpers on wide texts (UTF-16 units in std::u16string) shared by all programs.
// Character classes come from fixed tables, never from the C locale.
#pragma once

#include "foundation/Text16.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


namespace zop {

// Every non-overlapping occurrence of search, left to right, replaced once; the
// replacement is not searched again, so ("aaa", "aa", "b") gives "ba".
std::u16string ReplaceAll(std::u16string text, const std::u16string& search,
                        const std::u16string& replacement);

// Line lineNumber (from 1) of text, without a carriage return before its line feed.
// Any other number gives "".
std::u16string GetLineOfText(const std::u16string& text, int lineNumber);

// Drops the first and the last character (quotes or brackets around a literal).
std::u16string StripEnclosingCharacters(const std::u16string& text);

// Remove white-space and control characters at both ends, the start or the end.
// White space or a control character, the characters that trimming removes.
bool IsBlankOrControl(char16_t c);
void Trim(std::u16string& text);
void TrimLeft(std::u16string& text);
void TrimRight(std::u16string& text);

// Appends text, writing every line feed as "\r\n" (an existing "\r\n" becomes "\r\r\n").
void AppendWithCrLf(std::u16string& destination, const std::u16string& text);

// A name split at its last colon: "dir:FILE" is the qualifier "dir" and the name "FILE".
// Without a colon the name is the whole text and qualified is false.
struct QualifiedName {
  std::u16string_view qualifier;
  std::u16string_view name;
  bool qualified = false;
};
QualifiedName SplitQualifier(std::u16string_view name);

// The part after the last colon; the whole name when there is none.
std::u16string StripQualifier(const std::u16string& name);

// Replaces list by the non-empty items between semicolons.
void SplitBySemicolon(std::vector<std::u16string>& list, const std::u16string& text);

// Resolves C-style backslash escapes and "\$"; unknown escapes vanish with their
// backslash, a backslash at the very end stays.
void UnescapeString(std::u16string& text);
// The same, appended to out: no copy of text is made.
void AppendUnescaped(std::u16string& out, std::u16string_view text);

// Empties text and gives its room back. Assigning an empty text does not: a text keeps
// its room when the text it takes fits the room of a short one.
void FreeText(std::u16string& text);

// Appends text to a text that grows by many appends (a generated stream). When out is
// full, its new room is 1.5 times its new length: appending stays amortised O(1) and
// the spare room never exceeds half the length. expectedLength is what the caller
// expects the text to reach (0: unknown); a room of a large block's size takes it, up to
// sixteen times the new length: a block of its own holds memory only where it is written,
// and a text that grows to its expected length once is copied once, while it is short.
// Once a large room is left behind, the heap's free memory goes back to the system.
void AppendGrowing(std::u16string& out, std::u16string_view text, std::size_t expectedLength = 0);

// The caret line under column of line: blanks, but white-space and control characters
// of the line are kept so tabs keep their width.
std::u16string MakePositionMark(int column, const std::u16string& line);

// Lower case in place; below U+0100 only 'A'-'Z' change. Always true.
bool MakeLower(std::u16string& text);
// Upper case in place; below U+0100 only 'a'-'z' change. Always true.
bool MakeUpper(std::u16string& text);

// The leading decimal number of a text (after blanks, with a sign); 0 without one.
int LeadingInteger(const std::u16string& text);

// Plain decimal, no grouping.
std::u16string IntToText(std::int32_t value);

// "" for null, else the 16 upper-case hex digits of the address.
std::u16string AddressToText(const void* address);

} // namespace zop
