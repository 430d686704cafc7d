// SEQUENCE (and RECURSION, which parses the same way) and NESTED: a category between a
// begin and its balancing end literal whose content is parsed as an input of its own.
#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "runtime/MessageIds.h"
#include "types/DataParser.h"
#include "variables/Variable.h"

#include <algorithm>
#include <vector>

namespace zop {

bool CDataParser::ParseSequence(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  CVariable& variable = VariableAt(first);
  variable.SetMatch(input_.Cursor(), input_.Cursor());
  Push(variable);
  const bool result = ParseRange(first + 1, last - 1, store, tentative);
  Pop();
  variable.SetMatchEnd(input_.Cursor() - 1);
  TakeMatchedText(variable, store);
  return result;
}

// A delimiter of one character that is no white space is found by a plain scan, and the
// occurrence found stays valid until the cursor passes it: each step of a NESTED looks
// for both delimiters, and the one that lost is looked for again at the next step.
// Longer delimiters take the weak search every time.
CDataParser::LiteralMatch CDataParser::FindDelimiter(const std::u16string& text, OccurrenceCache& cache) {
  const int cursor = std::max(input_.Cursor(), 0);
  if (text.size() != 1 || IsSpaceOrControl(text[0]))
    return FindLiteral(text, false);
  LiteralMatch match;
  if (cache.valid && (cache.start < 0 || cache.start >= cursor) && cache.from <= cursor) {
    match.found = cache.start >= 0;
  } else {
    int at = -1;
    for (int i = cursor; i < input_.Length(); ++i)
      if (input_.At(i) == text[0]) {
        at = i;
        break;
      }
    cache = {true, cursor, at};
    match.found = at >= 0;
  }
  if (match.found) {
    match.start = cache.start;
    match.end = cache.start + 1;
  }
  input_.SetCursor(match.found ? match.end : input_.Length());
  return match;
}

// 0 none, 1 the begin text, 2 the end text; the cursor behind the winner.
int CDataParser::FindFirstOfTwoLiterals(const std::u16string& begin, const std::u16string& end,
                                        OccurrenceCache& beginCache, OccurrenceCache& endCache,
                                        LiteralMatch& found) {
  const int cursor = input_.Cursor();
  const LiteralMatch b = FindDelimiter(begin, beginCache);
  input_.SetCursor(cursor);
  const LiteralMatch e = FindDelimiter(end, endCache);
  int which = 0;
  if (b.found && e.found)
    which = b.start < e.start || (b.start == e.start && b.end < e.end) ? 1 : 2;
  else if (b.found)
    which = 1;
  else if (e.found)
    which = 2;
  if (which == 0)
    return 0;
  found = which == 1 ? b : e;
  input_.SetCursor(found.end);
  return which;
}

const CDataParser::NestedDelimiters& CDataParser::DelimitersOf(std::int32_t first, std::int32_t last) {
  auto [it, inserted] = nestedDelimiters_.try_emplace(first);
  if (inserted) {
    std::vector<ItemRange> items;
    schema_.CollectTopLevelItems(first + 1, last - 1, items, false);
    NestedDelimiters& d = it->second;
    d.begin = items.front().variable;
    d.end = items.back().variable;
    // Delimiters match by weak rules whatever their kind, without unescaping.
    d.beginText = StripEnclosingCharacters(d.begin->GetValue());
    d.endText = StripEnclosingCharacters(d.end->GetValue());
  }
  return it->second;
}

bool CDataParser::ParseNested(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  CVariable& variable = VariableAt(first);
  const int s0 = input_.Cursor();
  variable.SetMatch(s0, s0);
  variable.ClearValue();

  // What is inside starts empty.
  const std::int32_t inner = std::min(last - 1, static_cast<std::int32_t>(entries_.size()) - 1);
  for (std::int32_t i = first + 1; i <= inner; ++i)
    VariableAt(i).ClearValue();
  const NestedDelimiters& delimiters = DelimitersOf(first, last);
  CVariable& beginVariable = *delimiters.begin;
  CVariable& endVariable = *delimiters.end;
  const std::u16string& beginText = delimiters.beginText;
  const std::u16string& endText = delimiters.endText;

  Push(variable);
  LiteralMatch opening;
  const bool opened = MatchLiteralText(beginVariable, true, s0, beginText, opening);
  Pop();
  if (!opened)
    return false;

  const int contentStart = input_.Cursor();
  OccurrenceCache beginCache, endCache;
  LiteralMatch closing;
  int depth = 1;
  while (depth > 0) {
    const int which = FindFirstOfTwoLiterals(beginText, endText, beginCache, endCache, closing);
    if (which == 0) {
      if (IsInsideFallibleCategory())
        return false;
      DataMessageLocation location = schema_.MakeDataLocation(first, last);
      location.beginLiteral = beginVariable.GetValue();
      location.endLiteral = endVariable.GetValue();
      location.beginLiteralLineNumber = GetInputPositionAt(input_, contentStart).line;
      Raise(msg::ERR_PARSE_TYPE_CAT_2, std::move(location));
      return false;
    }
    depth += which == 1 ? 1 : -1;
  }

  variable.SetMatch(opening.start, closing.end - 1);
  TakeMatchedText(variable, store);
  if (first + 2 > last - 2)
    return true;

  const CVRString::Window saved = input_.SaveWindow();
  input_.NarrowWindow(contentStart, closing.start - 1);
  Push(variable);
  const bool result = ParseRange(first + 2, last - 2, store, tentative);
  Pop();
  input_.RestoreWindow(saved);
  input_.SetCursor(closing.end);
  if (result)
    return true;
  if (!IsInsideFallibleCategory())
    Raise(msg::ERR_DECL_TYPE_CAT_1, schema_.MakeDataLocation(first, last));
  return false;
}

} // namespace zop
