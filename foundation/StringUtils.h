// Stateless helpers on wide texts (UTF-16 units in std::wstring) shared by all programs.
// Character classes come from fixed tables, never from the C locale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


namespace zop {

// Every non-overlapping occurrence of search, left to right, replaced once; the
// replacement is not searched again, so ("aaa", "aa", "b") gives "ba".
std::wstring ReplaceAll(std::wstring text, const std::wstring& search,
                        const std::wstring& replacement);

// Line lineNumber (from 1) of text, without a carriage return before its line feed.
// Any other number gives "".
std::wstring GetLineOfText(const std::wstring& text, int lineNumber);

// Drops the first and the last character (quotes or brackets around a literal).
std::wstring StripEnclosingCharacters(const std::wstring& text);

// Remove white-space and control characters at both ends, the start or the end.
// White space or a control character, the characters that trimming removes.
bool IsBlankOrControl(wchar_t c);
void Trim(std::wstring& text);
void TrimLeft(std::wstring& text);
void TrimRight(std::wstring& text);

// Appends text, writing every line feed as "\r\n" (an existing "\r\n" becomes "\r\r\n").
void AppendWithCrLf(std::wstring& destination, const std::wstring& text);

// The part after the last colon; the whole name when there is none.
std::wstring StripQualifier(const std::wstring& name);

// Replaces list by the non-empty items between semicolons.
void SplitBySemicolon(std::vector<std::wstring>& list, const std::wstring& text);

// Resolves C-style backslash escapes and "\$"; unknown escapes vanish with their
// backslash, a backslash at the very end stays.
void UnescapeString(std::wstring& text);

// The caret line under column of line: blanks, but white-space and control characters
// of the line are kept so tabs keep their width.
std::wstring MakePositionMark(int column, const std::wstring& line);

// Lower case in place; below U+0100 only 'A'-'Z' change. Always true.
bool MakeLower(std::wstring& text);

// The leading decimal number of a text (after blanks, with a sign); 0 without one.
int LeadingInteger(const std::wstring& text);

// Plain decimal, no grouping.
std::wstring IntToText(std::int32_t value);

// "" for null, else the 16 upper-case hex digits of the address.
std::wstring AddressToText(const void* address);

} // namespace zop
