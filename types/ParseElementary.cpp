// The six elementary types: one scanner each and an acceptance test on the text read.
// Values are the text as read ("+007" stays "+007").
#include "foundation/CharacterTests.h"
#include "platform/CharClass.h"
#include "runtime/MessageIds.h"
#include "types/DataParser.h"
#include "variables/Variable.h"

#include <algorithm>
#include <string_view>

namespace zop {
namespace {

bool IsWhiteSpaceItemChar(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A digit, or a sign directly followed by one.
bool BeginsWithNumber(std::u16string_view text) {
  if (text.empty())
    return false;
  if (IsDecimalDigitUnit(text[0]))
    return true;
  return (text[0] == u'-' || text[0] == u'+') && text.size() > 1 && IsDecimalDigitUnit(text[1]);
}

// Underscores, then a letter and anything; or underscores only.
bool IsAcceptedIdentifier(std::u16string_view text) {
  if (text.empty())
    return false;
  const std::size_t first = text.find_first_not_of(u'_');
  return first == std::u16string_view::npos || IsLetterUnit(text[first]);
}

} // namespace

// Skips white space and control characters; c is the first other character, read.
bool CDataParser::SkipWhiteSpace(char16_t& c) {
  while (input_.ReadChar(c))
    if (!IsSpaceOrControl(c))
      return true;
  return false;
}

// Each scanner leaves the cursor behind the last character it read and tells where its
// text began; the text runs up to the cursor, less the character past it that a scanner
// that returns true read (which the frame gives back).
bool CDataParser::ScanRunText(int& textStart, bool (*belongs)(char16_t)) {
  char16_t c;
  const bool found = SkipWhiteSpace(c);
  // Nothing but white space: an empty text at the end.
  textStart = found ? input_.Cursor() - 1 : input_.Cursor();
  if (!found)
    return false;
  while (input_.ReadChar(c))
    if (!belongs(c))
      return true;
  return false;
}

// Up to white space.
bool CDataParser::ScanWordText(int& textStart) {
  return ScanRunText(textStart, [](char16_t c) { return !IsSpaceOrControl(c); });
}

bool CDataParser::ScanNumberText(int& textStart, bool fraction) {
  char16_t c;
  const bool found = SkipWhiteSpace(c);
  // Nothing but white space: an empty text at the end.
  textStart = found ? input_.Cursor() - 1 : input_.Cursor();
  if (!found)
    return false;
  if (!IsDecimalDigitUnit(c) && c != u'-' && c != u'+')
    return false;
  bool point = false;
  while (input_.ReadChar(c)) {
    if (fraction && c == u'.' && !point) {
      point = true;
      continue;
    }
    if (!IsDecimalDigitUnit(c))
      return true;
  }
  return false;
}

// The first character whatever it is, then identifier characters.
bool CDataParser::ScanIdentifierText(int& textStart) { return ScanRunText(textStart, IsIdentifierChar); }

// Blank, tab, carriage return and line feed only; nothing skipped before.
void CDataParser::ScanWhiteSpaceText(int& textStart) {
  char16_t c;
  textStart = input_.Cursor();
  while (input_.ReadChar(c)) {
    if (!IsWhiteSpaceItemChar(c)) {
      input_.SetCursor(input_.Cursor() - 1);
      return;
    }
  }
}

bool CDataParser::ParseElementary(std::int32_t index, bool store) {
  CVariable& variable = VariableAt(index);
  variable.SetMatch(input_.Cursor(), input_.Cursor());
  const TypeItemCode code = variable.GetItemCode();
  if (code == TypeItemCode::String || code == TypeItemCode::WhiteSpaces)
    variable.ClearValue();

  int textStart = 0;
  bool terminator = false;
  switch (code) {
  case TypeItemCode::String:
  case TypeItemCode::Bool:
    terminator = ScanWordText(textStart);
    break;
  case TypeItemCode::Integer:
  case TypeItemCode::Float:
    terminator = ScanNumberText(textStart, code == TypeItemCode::Float);
    break;
  case TypeItemCode::Identifier:
    terminator = ScanIdentifierText(textStart);
    break;
  default: // WHITESPACES
    ScanWhiteSpaceText(textStart);
    break;
  }
  // A cursor before the window (-1) reads from its start.
  textStart = std::max(textStart, 0);
  const int textEnd = std::max(input_.Cursor() - (terminator ? 1 : 0), textStart);
  const std::u16string_view text = input_.View(textStart, textEnd - textStart);

  bool accepted = false;
  switch (code) {
  case TypeItemCode::Bool:
    accepted = text == u"TRUE" || text == u"FALSE";
    break;
  case TypeItemCode::Integer:
  case TypeItemCode::Float:
    accepted = BeginsWithNumber(text);
    break;
  case TypeItemCode::Identifier:
    accepted = IsAcceptedIdentifier(text);
    break;
  default: // STRING, WHITESPACES
    accepted = !text.empty();
    break;
  }

  if (accepted) {
    // Straight from the input into the storage of the value and of the parsed text.
    variable.AssignValue(text);
    variable.SetMatchEnd(input_.Cursor() - 1);
    StoreValue(variable, store, text);
    // The character that ended the scan belongs to what follows.
    if (terminator)
      input_.SetCursor(input_.Cursor() - 1);
    return true;
  }
  if (IsInsideFallibleCategory())
    return false;
  DataMessageLocation location = schema_.MakeDataLocation(index, index);
  const int id = IsAllDigits(location.elementLabel) ? msg::ERR_PARSE_TYPE_ELEM_2 : msg::ERR_PARSE_TYPE_ELEM_1;
  Raise(id, std::move(location));
  return false;
}

} // namespace zop
