// LIST reads its element items again and again, one list element per repetition; LINE
// parses its items on the next line of the input alone.
#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "runtime/MessageIds.h"
#include "types/DataParser.h"
#include "variables/ListVariable.h"

namespace zop {

bool CDataParser::ParseList(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  CVariableZOPCategoryList& list = *AsCategoryList(&VariableAt(first));
  list.SetMatch(input_.Cursor(), input_.Cursor());
  list.SetParsedElementCount(0);
  Push(list);
  const bool any = ParseListElements(list, first, last, store, tentative);
  Pop();
  if (any) {
    list.SetMatchEnd(input_.Cursor() - 1);
    return true;
  }
  if (!list.GetEnclosingList() && list.GetParsedElementCount() == 0 && !IsInsideFallibleCategory())
    Raise(msg::ERR_PARSE_TYPE_CAT_4, schema_.MakeDataLocation(first, last));
  return false;
}

bool CDataParser::ParseListElements(CVariableZOPCategoryList& list, std::int32_t first, std::int32_t last,
                                    bool store, bool tentative) {
  const std::int32_t from = first + 1;
  const std::int32_t to = last - 1;
  // Where a storing pass leaves nothing but member texts behind, which the next round
  // empties, the trial pass stores at once and is the only one. The run log shows both
  // passes.
  const bool once = store && !LogOpen() && StoresOnlyMemberTexts(from, to);
  bool any = false;
  while (!aborted_) {
    list.ResetMemberTexts();
    schema_.ResetInstanceRange(from, to);
    if (input_.AtEnd())
      break;
    const int before = input_.Cursor();
    if (!ParseResetRange(from, to, once, tentative) || input_.Cursor() == before) {
      input_.SetCursor(before);
      break;
    }
    list.CountParsedElement();
    any = true;
    if (once) {
      list.AppendElementFromMembers(tentative);
      continue;
    }
    if (store) {
      input_.SetCursor(before);
      list.ResetMemberTexts();
      const bool again = ParseRange(from, to, store, tentative);
      list.AppendElementFromMembers(tentative);
      if (!again)
        break;
    }
  }
  list.ResetMemberTexts();
  if (LogOpen())
    Log(u"list " + list.GetName() + (any ? u" is not empty" : u" is empty") + u"\n");
  return any && !aborted_;
}

// No nested list and no recursion, which store elements of their own, and no empty
// literal, whose message each pass repeats.
bool CDataParser::StoresOnlyMemberTexts(std::int32_t first, std::int32_t last) {
  auto [it, inserted] = storesOnlyMemberTexts_.try_emplace(first, true);
  if (!inserted)
    return it->second;
  for (std::int32_t i = first; i <= last && it->second; ++i) {
    const InstanceEntry& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.marker == EntryMarker::GroupEnd)
      continue;
    switch (VariableAt(i).GetItemCode()) {
    case TypeItemCode::List:
    case TypeItemCode::RecursionIdentifier:
    case TypeItemCode::None:
      it->second = false;
      break;
    case TypeItemCode::LiteralStrict:
    case TypeItemCode::LiteralWeak:
      it->second = !StripEnclosingCharacters(VariableAt(i).GetValue()).empty() &&
                   !DerivedLiteral(i, VariableAt(i).GetItemCode() == TypeItemCode::LiteralStrict).empty();
      break;
    default:
      break;
    }
  }
  return it->second;
}

// The next line: white space (line ends included) is skipped, the line runs to its line
// feed or to the end of the input. The cursor ends behind it.
void CDataParser::FindLine(int& lineStart, int& lineEnd) {
  const int c0 = std::max(input_.Cursor(), 0);
  char16_t c;
  while (input_.ReadChar(c) && IsSpaceOrControl(c)) {
  }
  while (input_.ReadChar(c) && c != u'\n') {
  }
  lineEnd = input_.Cursor() - 1;
  lineStart = c0;
  for (int i = lineEnd - 1; i >= c0; --i)
    if (input_.At(i) == u'\n') {
      lineStart = i + 1;
      break;
    }
}

bool CDataParser::ParseLine(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  CVariable& variable = VariableAt(first);
  const int c0 = input_.Cursor();
  int lineStart, lineEnd;
  FindLine(lineStart, lineEnd);
  const int after = input_.Cursor();
  variable.SetMatch(c0, c0);

  const CVRString::Window saved = input_.SaveWindow();
  input_.NarrowWindow(lineStart, lineEnd);
  Push(variable);
  const bool result = ParseRange(first + 1, last - 1, store, tentative);
  Pop();
  input_.RestoreWindow(saved);
  input_.SetCursor(after);

  variable.SetMatchEnd(after - 1);
  TakeMatchedText(variable, store);
  return result;
}

} // namespace zop
