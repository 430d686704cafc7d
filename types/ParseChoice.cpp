// CHOICE (the first item that matches), OPTION (all items in order, or nothing) and
// PERMUTATION (all items in the first order that matches). Each decides with trial
// passes from where it was entered, then parses its choice again when storing.
#include "runtime/MessageIds.h"
#include "types/DataParser.h"
#include "variables/Variable.h"

#include <algorithm>
#include <numeric>

namespace zop {

bool CDataParser::ParseChoice(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  CVariable& variable = VariableAt(first);
  const int s0 = input_.Cursor();
  variable.SetMatch(s0, s0);

  ItemRange winner;
  ItemRange item;
  for (std::int32_t from = first + 1; !aborted_;) {
    from = schema_.NextTopLevelItem(first, last, from, item, tentative);
    if (from < 0)
      break;
    item.variable->SetMatch(s0, s0);
    Push(variable);
    const bool matched = ParseRange(item.first, item.last, false, tentative);
    Pop();
    if (!matched) {
      schema_.ResetInstanceRange(item.first, item.last);
      if (LogOpen())
        Log(u"\r\nnot a valid CHOICE item: " + item.variable->Describe() + u"\r\n");
      input_.SetCursor(s0);
      continue;
    }
    if (LogOpen())
      Log(u"\r\nvalid CHOICE item: " + item.variable->Describe() + u"\r\n");
    variable.SetMatchEnd(input_.Cursor() - 1);
    if (!TextsDiscarded())
      variable.AssignValue(TrimmedView(variable));
    winner = item;
    break;
  }

  if (!winner.variable) {
    input_.SetCursor(s0);
    if (!IsInsideFallibleCategory())
      Raise(msg::ERR_PARSE_TYPE_CAT_1, schema_.MakeDataLocation(first, last));
    schema_.ResetInstanceRange(first + 1, last - 1);
    return false;
  }

  CVariable& chosen = *winner.variable;
  bool result = true;
  if (store) {
    input_.SetCursor(s0);
    Push(variable);
    result = ParseRange(winner.first, winner.last, store, tentative);
    Pop();
  }
  // A trial's end is the real pass's end: the same items over the same text.
  chosen.SetMatchEnd(input_.Cursor() - 1);
  // A literal keeps its declared text, a DISTANCE or STREAM the text before its inner
  // match (its match start has moved on to its last failed try).
  const VariableKind kind = chosen.GetKind();
  if (kind != VariableKind::LiteralStrict && kind != VariableKind::LiteralWeak && kind != VariableKind::Distance &&
      kind != VariableKind::CategoryStream)
    TakeMatchedText(chosen, store);
  StoreValue(variable, store, variable.GetValue());
  return result;
}

bool CDataParser::ParseOption(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  CVariable& variable = VariableAt(first);
  const int s0 = input_.Cursor();
  variable.SetMatch(s0, s0);
  variable.ClearValue();

  // The items are tried as one sequence.
  bool present = true;
  ItemRange item;
  for (std::int32_t from = first + 1; present;) {
    from = schema_.NextTopLevelItem(first, last, from, item, tentative);
    if (from < 0)
      break;
    Push(variable);
    present = ParseRange(item.first, item.last, false, tentative);
    Pop();
    if (present && LogOpen())
      Log(u"\r\nvalid OPTION item: " + variable.Describe() + u"\r\n");
  }
  if (aborted_)
    return false;

  if (!present) {
    // Absent: nothing of the trial stays.
    input_.SetCursor(s0);
    variable.SetMatch(s0, s0);
    variable.ClearValue();
    schema_.ResetInstanceRange(first + 1, last - 1);
    return true;
  }
  variable.SetMatchEnd(input_.Cursor() - 1);
  const std::u16string value = TextsDiscarded() ? std::u16string() : Trimmed(variable);
  variable.SetValue(value);
  if (store) {
    input_.SetCursor(s0);
    Push(variable);
    ParseRange(first + 1, last - 1, store, tentative);
    Pop();
    StoreValue(variable, store, value);
  }
  return !aborted_;
}

bool CDataParser::ParsePermutation(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  CVariable& variable = VariableAt(first);
  const int s0 = input_.Cursor();
  variable.SetMatch(s0, s0);

  std::vector<ItemRange> items;
  schema_.CollectTopLevelItems(first + 1, last - 1, items, true);
  const std::size_t n = items.size();
  if (n == 0)
    return true;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});

  bool won = false;
  int trialEnd = s0;
  do {
    variable.ClearValue();
    std::size_t matched = 0;
    for (std::size_t k = 0; k < n && !aborted_; ++k) {
      ItemRange& item = items[order[k]];
      Push(variable);
      const bool ok = ParseRange(item.first, item.last, false, tentative);
      Pop();
      variable.SetMatchEnd(input_.Cursor() - 1);
      if (!ok) {
        if (LogOpen())
          Log(u"\r\nnot a valid PERMUTATION item: " + item.variable->Describe() + u"\r\n");
        break;
      }
      if (LogOpen())
        Log(u"\r\nvalid PERMUTATION item: " + item.variable->Describe() + u"\r\n");
      item.order = static_cast<std::int32_t>(k);
      item.cursorAfter = input_.Cursor();
      ++matched;
    }
    if (matched == n) {
      won = true;
      trialEnd = input_.Cursor();
      break;
    }
    input_.SetCursor(s0);
  } while (!aborted_ && std::next_permutation(order.begin(), order.end()));
  input_.SetCursor(s0);
  if (aborted_)
    return false;

  if (!won) {
    if (!IsInsideFallibleCategory()) {
      DataMessageLocation location = schema_.MakeDataLocation(first, last);
      location.reason = u"::PERMUTATION Missmatch. ";
      Raise(msg::ERR_EXEC_ENVIRON_FATAL_1, std::move(location));
    }
    schema_.ResetInstanceRange(first + 1, last - 1);
    return false;
  }

  if (LogOpen()) {
    std::u16string line;
    for (std::size_t k : order)
      line += items[k].variable->Describe() + u" ";
    Log(u"\r\nVALID PERMUTATION is: \r\n" + line + u"\r\n");
  }
  variable.ClearValue();
  if (!store) {
    // A trial pass: the winning trial is what a second pass would give.
    input_.SetCursor(trialEnd);
    return true;
  }
  bool result = true;
  for (std::size_t k : order) {
    const ItemRange& item = items[k];
    Push(variable);
    result = ParseRange(item.first, item.last, store, tentative);
    Pop();
    variable.SetMatchEnd(input_.Cursor() - 1);
  }
  StoreValue(variable, store, variable.GetValue());
  return result;
}

} // namespace zop
