// Literals: a strict literal matches character for character at the cursor; a weak one
// after white space, each white-space run in it standing for any non-empty run of the
// input.
#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "runtime/MessageIds.h"
#include "types/DataParser.h"
#include "variables/Variable.h"

#include <algorithm>
#include <optional>

namespace zop {

// The text a literal matches, derived once per parse from its declared form (quotes
// included; the parser never changes a literal's value).
const std::u16string& CDataParser::DerivedLiteral(std::int32_t index, bool strict) {
  if (derivedLiterals_.empty())
    derivedLiterals_.resize(entries_.size());
  std::optional<std::u16string>& derived = derivedLiterals_[static_cast<std::size_t>(index)];
  if (!derived) {
    std::u16string text = StripEnclosingCharacters(VariableAt(index).GetValue());
    if (strict) {
      if (!text.empty()) {
        text = ReplaceAll(text, u"\"\"", u"\"");
        UnescapeString(text);
      }
    } else {
      text = ReplaceAll(text, u"''", u"'");
    }
    derived = std::move(text);
  }
  return *derived;
}

bool CDataParser::ParseStrictLiteral(std::int32_t index) {
  const int saved = input_.Cursor();
  const std::u16string& text = DerivedLiteral(index, true);
  if (text.empty()) {
    Raise(msg::ERR_DECL_TYPE_LIT_3, schema_.MakeDataLocation(index, index));
    return false;
  }
  const LiteralMatch match = MatchLiteralAtCursor(text);
  if (!match.found)
    return LiteralNotFound(index, saved);
  VariableAt(index).SetMatch(match.start, match.end - 1);
  return true;
}

bool CDataParser::ParseWeakLiteral(std::int32_t index) {
  const int saved = input_.Cursor();
  const std::u16string& text = DerivedLiteral(index, false);
  LiteralMatch match;
  return MatchLiteralText(VariableAt(index), true, saved, text, match);
}

bool CDataParser::MatchLiteralText(CVariable& variable, bool anchored, int savedCursor, const std::u16string& text,
                                   LiteralMatch& match) {
  const std::int32_t index = variable.GetFirstIndex();
  if (text.empty()) {
    Raise(msg::ERR_DECL_TYPE_LIT_3, schema_.MakeDataLocation(index, index));
    return false;
  }
  match = FindLiteral(text, anchored);
  if (!match.found)
    return LiteralNotFound(index, savedCursor);
  variable.SetMatch(match.start, match.end - 1);
  return true;
}

CDataParser::LiteralMatch CDataParser::MatchLiteralAtCursor(const std::u16string& text) {
  LiteralMatch match;
  const int start = std::max(input_.Cursor(), 0);
  const int size = static_cast<int>(text.size());
  // Compared in place; a mismatch still moves the cursor past what it covered, as
  // reading the characters would.
  const int available = std::min(size, std::max(input_.Length() - start, 0));
  if (available > 0)
    input_.SetCursor(start + available);
  if (available != size || input_.View(start, size) != text)
    return match;
  match.found = true;
  match.start = start;
  match.end = input_.Cursor();
  return match;
}

// Weak matching. Each attempt skips white space (unless the literal begins with some),
// then matches the literal chunk by chunk: a run of literal characters exactly, a run of
// literal white space against a non-empty run of input white space. Unanchored, a
// failed attempt starts over where it failed, the mismatching character consumed.
CDataParser::LiteralMatch CDataParser::FindLiteral(const std::u16string& text, bool anchored) {
  LiteralMatch match;
  const int length = input_.Length();
  if (length == 0 || text.empty())
    return match;
  const std::size_t size = text.size();
  int attempts = std::max(input_.Cursor(), 0);
  char16_t c;
  while (true) {
    // Leading white space; only a character read here is given back.
    if (!IsSpaceOrControl(text[0])) {
      while (true) {
        if (!input_.ReadChar(c))
          return match;
        if (!IsSpaceOrControl(c)) {
          input_.SetCursor(input_.Cursor() - 1);
          break;
        }
      }
    }
    int start = input_.Cursor();
    int end = start;
    std::size_t p = 0;
    bool failed = false;
    bool inputDone = false;
    while (p < size && !failed && !inputDone) {
      if (IsSpaceOrControl(text[p])) {
        while (p < size && IsSpaceOrControl(text[p]))
          ++p;
        int run = 0;
        while (true) {
          if (!input_.ReadChar(c)) {
            inputDone = true;
            break;
          }
          if (!IsSpaceOrControl(c)) {
            input_.SetCursor(input_.Cursor() - 1); // the character that ended the run
            break;
          }
          ++run;
        }
        failed = run == 0;
      } else {
        while (true) {
          if (!input_.ReadChar(c)) {
            inputDone = true;
            break;
          }
          if (c != text[p]) {
            failed = true;
            break;
          }
          if (++p == size || IsSpaceOrControl(text[p]))
            break;
        }
      }
      if (!failed)
        end = input_.Cursor();
    }
    if (p == size && !failed) {
      match.found = true;
      match.start = start;
      match.end = end;
      return match;
    }
    if (anchored || inputDone)
      return match;
    if (++attempts >= length)
      return match;
  }
}

bool CDataParser::LiteralNotFound(std::int32_t index, int savedCursor) {
  input_.SetCursor(savedCursor);
  if (IsInsideFallibleCategory())
    return false;
  const CVariable& variable = VariableAt(index);
  int id = 0;
  if (variable.GetKind() == VariableKind::LiteralStrict)
    id = msg::ERR_PARSE_TYPE_LIT_1;
  else if (variable.GetKind() == VariableKind::LiteralWeak)
    id = msg::ERR_PARSE_TYPE_LIT_2;
  if (id == 0)
    return false;
  DataMessageLocation location = schema_.MakeDataLocation(index, index);
  location.literal = variable.GetValue();
  Raise(id, std::move(location));
  return false;
}

} // namespace zop
