// The six elementary types: one scanner each and an acceptance test on the text read.
// Values are the text as read ("+007" stays "+007").
#include "foundation/CharacterTests.h"
#include "platform/CharClass.h"
#include "runtime/MessageIds.h"
#include "types/DataParser.h"
#include "variables/Variable.h"

namespace zop {
namespace {

bool IsWhiteSpaceItemChar(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A digit, or a sign directly followed by one.
bool BeginsWithNumber(const std::u16string& text) {
  if (text.empty())
    return false;
  if (IsDecimalDigitUnit(text[0]))
    return true;
  return (text[0] == u'-' || text[0] == u'+') && text.size() > 1 && IsDecimalDigitUnit(text[1]);
}

// Underscores, then a letter and anything; or underscores only.
bool IsAcceptedIdentifier(const std::u16string& text) {
  if (text.empty())
    return false;
  const std::size_t first = text.find_first_not_of(u'_');
  return first == std::u16string::npos || IsLetterUnit(text[first]);
}

} // namespace

// Skips white space and control characters; c is the first other character, read.
bool CDataParser::SkipWhiteSpace(char16_t& c) {
  while (input_.ReadChar(c))
    if (!IsSpaceOrControl(c))
      return true;
  return false;
}

// Each scanner tells whether it read a character past its text (which the frame gives
// back).
bool CDataParser::ScanRunText(std::u16string& text, bool (*belongs)(char16_t)) {
  char16_t c;
  if (!SkipWhiteSpace(c))
    return false;
  text += c;
  while (input_.ReadChar(c)) {
    if (!belongs(c))
      return true;
    text += c;
  }
  return false;
}

// Up to white space.
bool CDataParser::ScanWordText(std::u16string& text) {
  return ScanRunText(text, [](char16_t c) { return !IsSpaceOrControl(c); });
}

bool CDataParser::ScanNumberText(std::u16string& text, bool fraction) {
  char16_t c;
  if (!SkipWhiteSpace(c))
    return false;
  text += c;
  if (!IsDecimalDigitUnit(c) && c != u'-' && c != u'+')
    return false;
  bool point = false;
  while (input_.ReadChar(c)) {
    if (fraction && c == u'.' && !point) {
      point = true;
      text += c;
      continue;
    }
    if (!IsDecimalDigitUnit(c))
      return true;
    text += c;
  }
  return false;
}

// The first character whatever it is, then identifier characters.
bool CDataParser::ScanIdentifierText(std::u16string& text) { return ScanRunText(text, IsIdentifierChar); }

// Blank, tab, carriage return and line feed only; nothing skipped before.
void CDataParser::ScanWhiteSpaceText(std::u16string& text) {
  char16_t c;
  while (input_.ReadChar(c)) {
    if (!IsWhiteSpaceItemChar(c)) {
      input_.SetCursor(input_.Cursor() - 1);
      return;
    }
    text += c;
  }
}

bool CDataParser::ParseElementary(std::int32_t index, bool store) {
  CVariable& variable = VariableAt(index);
  variable.SetMatch(input_.Cursor(), input_.Cursor());
  const TypeItemCode code = variable.GetItemCode();
  if (code == TypeItemCode::String || code == TypeItemCode::WhiteSpaces)
    variable.ClearValue();

  std::u16string text;
  bool terminator = false;
  bool accepted = false;
  switch (code) {
  case TypeItemCode::String:
    terminator = ScanWordText(text);
    accepted = !text.empty();
    break;
  case TypeItemCode::Bool:
    terminator = ScanWordText(text);
    accepted = text == u"TRUE" || text == u"FALSE";
    break;
  case TypeItemCode::Integer:
  case TypeItemCode::Float:
    terminator = ScanNumberText(text, code == TypeItemCode::Float);
    accepted = BeginsWithNumber(text);
    break;
  case TypeItemCode::Identifier:
    terminator = ScanIdentifierText(text);
    accepted = IsAcceptedIdentifier(text);
    break;
  default: // WHITESPACES
    ScanWhiteSpaceText(text);
    accepted = !text.empty();
    break;
  }

  if (accepted) {
    variable.SetValue(text);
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
