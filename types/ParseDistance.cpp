// DISTANCE and STREAM take the text between the cursor and the next position where
// their inner items match (without inner items, the rest of the input). DISTANCE keeps
// the text as it is and needs some; STREAM trims it and may take none.
#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "runtime/MessageIds.h"
#include "types/DataParser.h"
#include "variables/ListVariable.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace zop {

std::u16string_view CDataParser::ReadRestOfInput(int start, bool dropTrailingWhiteSpace) {
  start = std::max(start, 0);
  input_.SetCursor(start);
  int end = input_.Length();
  if (dropTrailingWhiteSpace)
    while (end > start && IsSpaceOrControl(input_.At(end - 1)))
      --end;
  if (end <= start)
    return {};
  input_.SetCursor(end);
  return input_.View(start, end - start);
}

// Tries the inner items at tryPosition, then one character further, and so on. Each
// try is an attempt of the lists inside: a failed try leaves none of its elements.
// text receives the characters skipped before the winning try and the white space that
// the inner match skipped first; a match at the first try leaves it empty.
bool CDataParser::ScanToInnerMatch(std::int32_t first, std::int32_t last, CVariable& category, int& tryPosition,
                                   std::u16string_view& text, bool store) {
  text = {};
  const int start = input_.Cursor();
  const std::vector<CVariableZOPCategoryList*>& lists = ListsIn(first + 1, last - 1);
  std::u16string indent;
  if (LogOpen())
    indent.assign(static_cast<std::size_t>(std::max(category.GetGroupNumber(), 0)) * 4, u' ');
  while (!aborted_) {
    if (LogOpen())
      Log(indent + u"iteration " + category.Describe() + u"::" + category.GetKindName() + u"\n");
    for (CVariableZOPCategoryList* list : lists)
      list->OpenAttempt();
    Push(category);
    const bool matched = ParseRange(first + 1, last - 1, store, true);
    Pop();
    if (matched) {
      for (CVariableZOPCategoryList* list : lists)
        list->AcceptAttempt();
      if (tryPosition > start) {
        const int end = input_.Cursor();
        int last = tryPosition;
        while (last + 1 < end && IsSpaceOrControl(input_.At(last)))
          ++last;
        text = input_.SubstringView(start, last - 1);
      }
      return true;
    }
    for (CVariableZOPCategoryList* list : lists)
      list->RemoveTentativeElements();
    category.SetMatch(tryPosition, tryPosition);
    category.ClearValue();
    schema_.ResetInstanceRange(first + 1, last - 1);
    input_.SetCursor(++tryPosition);
    if (input_.AtEnd())
      return false;
  }
  return false;
}

bool CDataParser::ParseDistanceOrStream(std::int32_t first, std::int32_t last, bool store, bool tentative,
                                        bool stream) {
  CVariable& variable = VariableAt(first);
  const int s0 = input_.Cursor();
  variable.SetMatch(s0, s0);
  // A part of the input, copied only into the value.
  std::u16string_view text;
  bool found;
  if (first + 1 == last) {
    text = ReadRestOfInput(s0, stream);
    variable.SetMatchEnd(input_.Cursor() - 1);
    found = true;
  } else {
    const bool log = LogOpen();
    const std::u16string label = log ? variable.Describe() + u"::" + variable.GetKindName() : std::u16string();
    if (log)
      Log(u"\n" + ToText(s0) + u" BEGIN LOOP " + label + u"\n");
    int tryPosition = s0;
    found = ScanToInnerMatch(first, last, variable, tryPosition, text, false);
    if (found && store) {
      tryPosition = s0;
      input_.SetCursor(s0);
      found = ScanToInnerMatch(first, last, variable, tryPosition, text, store);
    }
    if (log)
      Log(u"\n" + ToText(input_.Cursor()) + u" END LOOP " + label + u"\n");
  }
  (void)tentative; // every try is an attempt of its own
  if (aborted_)
    return false;
  if (stream) {
    while (!text.empty() && IsSpaceOrControl(text.front()))
      text.remove_prefix(1);
    while (!text.empty() && IsSpaceOrControl(text.back()))
      text.remove_suffix(1);
  }

  if (!found) {
    input_.SetCursor(s0);
    if (!IsInsideFallibleCategory())
      Raise(msg::ERR_PARSE_TYPE_CAT_3, schema_.MakeDataLocation(first, last));
    return false;
  }
  if (stream || !text.empty()) {
    if (LogOpen())
      Log(u"\r\n " + variable.Describe() + u"::" + variable.GetKindName() + u" = " + std::u16string(text) + u"\r\n");
    variable.SetMatchEnd(input_.Cursor() - 1);
    variable.AssignValue(text);
    StoreValue(variable, store, text);
    return true;
  }
  if (LogOpen())
    Log(u"\r\nDISTANCE Is Zero. \r\n");
  input_.SetCursor(s0);
  if (!IsInsideFallibleCategory())
    Raise(msg::ERR_PARSE_TYPE_CAT_5, schema_.MakeDataLocation(first, last));
  return false;
}

} // namespace zop
