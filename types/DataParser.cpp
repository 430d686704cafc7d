// The data parser's walk: ranges, dispatch by item code, the category stack, messages,
// the trace and recursion.
#include "types/DataParser.h"

#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "variables/ListVariable.h"

#include <algorithm>

namespace zop {
namespace {

bool IsFallible(VariableKind kind) {
  switch (kind) {
  case VariableKind::Option:
  case VariableKind::Choice:
  case VariableKind::List:
  case VariableKind::Permutation:
  case VariableKind::Distance:
  case VariableKind::CategoryStream:
    return true;
  default:
    return false;
  }
}

} // namespace

void StoreValue(CVariable& variable, bool store, std::u16string_view text) {
  if (!store || variable.GetName().empty())
    return;
  if (variable.GetParent())
    variable.AssignParsedText(text);
  else
    variable.AssignValue(text);
}

CDataParser::CDataParser(CTypeSchema& schema)
    : schema_(schema), input_(schema.GetInput()), entries_(schema.GetInstanceEntries()) {}

// Measured with the address sanitizer: about 1.8 KiB of stack per category a level
// passes through (half that when optimised); 4 KiB leaves room. A type without recursion
// identifiers goes no deeper than its own nesting.
std::size_t CDataParser::StackBytesNeeded(const CTypeSchema& schema) {
  std::int32_t nesting = 0;
  bool recursive = false;
  for (const InstanceEntry& entry : schema.GetInstanceEntries()) {
    nesting = std::max(nesting, entry.group);
    recursive = recursive || entry.variable->GetItemCode() == TypeItemCode::RecursionIdentifier;
  }
  const std::size_t levels = recursive ? static_cast<std::size_t>(kMaxRecursionDepth) + 1 : 1;
  return levels * static_cast<std::size_t>(nesting + 2) * 4096;
}

bool CDataParser::ParseRange(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  if (aborted_)
    return false;
  schema_.ResetInstanceRange(first, last);
  return ParseResetRange(first, last, store, tentative);
}

bool CDataParser::ParseResetRange(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  if (aborted_ || first > last)
    return false;
  for (std::int32_t i = first; i <= last;) {
    const InstanceEntry& entry = entries_[static_cast<std::size_t>(i)];
    bool ok;
    if (entry.marker == EntryMarker::GroupBegin) {
      const std::int32_t end = entry.variable->GetLastIndex();
      ok = ParseCategoryItem(i, end, store, tentative);
      i = end + 1;
    } else {
      ok = ParseElementaryItem(i, store, tentative);
      ++i;
    }
    if (!ok)
      return false;
  }
  return true;
}

bool CDataParser::ParseCategoryItem(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  if (aborted_)
    return false;
  CVariable& variable = VariableAt(first);
  variable.SetMatchStart(input_.Cursor());
  if (LogOpen())
    TraceItem(variable, store, /*entering=*/true, /*result=*/false);
  const bool result = DispatchCategory(first, last, store, tentative);
  if (LogOpen())
    TraceItem(variable, store, false, result);
  return result;
}

bool CDataParser::ParseElementaryItem(std::int32_t index, bool store, bool tentative) {
  if (aborted_)
    return false;
  CVariable& variable = VariableAt(index);
  variable.SetMatchStart(input_.Cursor());
  if (LogOpen())
    TraceItem(variable, store, /*entering=*/true, /*result=*/false);
  const bool result = DispatchElementary(index, store, tentative);
  if (LogOpen())
    TraceItem(variable, store, false, result);
  return result;
}

bool CDataParser::DispatchCategory(std::int32_t first, std::int32_t last, bool store, bool tentative) {
  switch (VariableAt(first).GetItemCode()) {
  case TypeItemCode::Sequence:
  case TypeItemCode::Recursion:
    return ParseSequence(first, last, store, tentative);
  case TypeItemCode::AddOn:
    return true;
  case TypeItemCode::Nested:
    return ParseNested(first, last, store, tentative);
  case TypeItemCode::Distance:
    return ParseDistanceOrStream(first, last, store, tentative, false);
  case TypeItemCode::CategoryStream:
    return ParseDistanceOrStream(first, last, store, tentative, true);
  case TypeItemCode::Choice:
    return ParseChoice(first, last, store, tentative);
  case TypeItemCode::Option:
    return ParseOption(first, last, store, tentative);
  case TypeItemCode::Line:
    return ParseLine(first, last, store, tentative);
  case TypeItemCode::List:
    return ParseList(first, last, store, tentative);
  case TypeItemCode::Permutation:
    return ParsePermutation(first, last, store, tentative);
  default:
    return false;
  }
}

bool CDataParser::DispatchElementary(std::int32_t index, bool store, bool /*tentative*/) {
  switch (VariableAt(index).GetItemCode()) {
  case TypeItemCode::LiteralStrict:
    return ParseStrictLiteral(index);
  case TypeItemCode::LiteralWeak:
    return ParseWeakLiteral(index);
  case TypeItemCode::String:
  case TypeItemCode::Integer:
  case TypeItemCode::Float:
  case TypeItemCode::Bool:
  case TypeItemCode::Identifier:
  case TypeItemCode::WhiteSpaces:
    return ParseElementary(index, store);
  case TypeItemCode::RecursionIdentifier:
    return ParseRecursionIdentifier(index, store);
  default:
    return false;
  }
}

void CDataParser::Push(CVariable& category) {
  categories_.push_back(&category);
  if (IsFallible(category.GetKind()))
    ++fallibleCount_;
}

void CDataParser::Pop() {
  if (categories_.empty())
    return;
  if (IsFallible(categories_.back()->GetKind()))
    --fallibleCount_;
  categories_.pop_back();
}

void CDataParser::Raise(int id, DataMessageLocation location) {
  if (aborted_)
    return;
  ++messageCount_;
  CMessage message(id, std::move(location));
  message.Report();
}

bool CDataParser::LogOpen() const { return LogFileOpen(); }

void CDataParser::Log(const std::u16string& text) const {
  if (LogOpen())
    WriteLogLine(text);
}

void CDataParser::TraceItem(const CVariable& variable, bool store, bool entering, bool result) const {
  if (!LogOpen())
    return;
  std::u16string line(static_cast<std::size_t>(std::max(variable.GetGroupNumber(), 0)) * 4, u' ');
  line += ToText(input_.Cursor()) + u", [ " + ToText(variable.GetFirstIndex());
  if (variable.GetFirstIndex() != variable.GetLastIndex())
    line += u", " + ToText(variable.GetLastIndex());
  line += u" ] " + variable.GetKindName() + u" ";
  if (store)
    line += u" ( store ) ";
  if (!entering)
    line += result ? u" ( return TRUE ) " : u" ( return FALSE ) ";
  line += variable.GetName();
  if (!variable.GetValue().empty())
    line += u" = |" + variable.GetValue() + u"|";
  WriteLogLine(line + u"\n");
}

std::u16string_view CDataParser::TrimmedView(const CVariable& variable) const {
  std::u16string_view text = input_.SubstringView(variable.GetMatchStart(), variable.GetMatchEnd());
  while (!text.empty() && IsSpaceOrControl(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpaceOrControl(text.back()))
    text.remove_suffix(1);
  return text;
}

void CDataParser::TakeMatchedText(CVariable& variable, bool store) {
  if (TextsDiscarded())
    return;
  const std::u16string_view value = TrimmedView(variable);
  variable.AssignValue(value);
  StoreValue(variable, store, value);
}

const std::vector<CVariableZOPCategoryList*>& CDataParser::ListsIn(std::int32_t first, std::int32_t last) {
  const std::int64_t key = (static_cast<std::int64_t>(first) << 32) | static_cast<std::uint32_t>(last);
  auto [it, inserted] = listsInRange_.try_emplace(key);
  if (inserted)
    for (std::int32_t i = first; i <= last; ++i)
      if (entries_[static_cast<std::size_t>(i)].marker == EntryMarker::GroupBegin)
        if (CVariableZOPCategoryList* list = AsCategoryList(&VariableAt(i)))
          it->second.push_back(list);
  return it->second;
}

// The nearest enclosing category whose item label names the identifier's type: the
// root for the root type, an inlined sub-type or a RECURSION otherwise.
bool CDataParser::FindRecursionTarget(std::int32_t index, std::int32_t& first, std::int32_t& last) {
  auto [it, inserted] = recursionTargets_.try_emplace(index, -1, -1);
  const std::u16string& type = VariableAt(index).GetItemLabel();
  const CTypeSchema::DeclarationList& declarations = schema_.GetDeclarations();
  if (inserted && !declarations.empty() && declarations.front().name == type && !entries_.empty())
    it->second = {0, entries_.front().variable->GetLastIndex()};
  else if (inserted) {
    std::int32_t group = entries_[static_cast<std::size_t>(index)].group;
    for (std::int32_t i = index - 1; i >= 0 && group > 1; --i) {
      const InstanceEntry& entry = entries_[static_cast<std::size_t>(i)];
      if (entry.marker != EntryMarker::GroupBegin || entry.group >= group)
        continue;
      group = entry.group;
      if (entry.variable->GetItemLabel() == type) {
        it->second = {i, entry.variable->GetLastIndex()};
        break;
      }
    }
  }
  first = it->second.first;
  last = it->second.second;
  return first >= 0;
}

// Apart from ParseRecursionIdentifier, whose frame every level of a recursion stacks.
void CDataParser::AbortAtDepthLimit(std::int32_t index) {
  DataMessageLocation location = schema_.MakeDataLocation(index, index);
  location.reason = u"Recursion depth limit " + ToText(kMaxRecursionDepth) + u" reached at " +
                    VariableAt(index).GetName();
  Raise(msg::ERR_EXEC_ENVIRON_FATAL_1, std::move(location));
  aborted_ = true;
}

bool CDataParser::ParseRecursionIdentifier(std::int32_t index, bool store) {
  CVariable& identifier = VariableAt(index);
  std::int32_t first, last;
  if (!FindRecursionTarget(index, first, last))
    return false;
  if (depth_ >= kMaxRecursionDepth) {
    AbortAtDepthLimit(index);
    return false;
  }
  deepest_ = std::max(deepest_, depth_);

  const int start = input_.Cursor();
  const bool result = ParseDeeperLevel(first, last);
  const int end = input_.Cursor();

  // The deeper level's text, kept only by a storing pass (a trial's copy would cost as
  // much as the text at every level it tries).
  identifier.SetMatch(start, end - 1);
  if (store)
    StoreValue(identifier, store, Trimmed(identifier));
  return result;
}

std::size_t CDataParser::DeeperLevelKeyHash::operator()(const DeeperLevelKey& key) const {
  std::size_t h = 0;
  for (std::size_t part : {static_cast<std::size_t>(key.first), key.windowBase, key.windowLength,
                           static_cast<std::size_t>(key.cursor), static_cast<std::size_t>(key.fallible)})
    h ^= part + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

// The deeper level at the cursor, or the outcome of an earlier parse of it there.
bool CDataParser::ParseDeeperLevel(std::int32_t first, std::int32_t last) {
  const CVRString::Window window = input_.SaveWindow();
  const DeeperLevelKey key{first, window.base, window.length, window.cursor, IsInsideFallibleCategory()};
  if (const auto it = deeperLevels_.find(key);
      it != deeperLevels_.end() && depth_ + it->second.levels < kMaxRecursionDepth) {
    deepest_ = std::max(deepest_, depth_ + it->second.levels);
    input_.SetCursor(it->second.end);
    return it->second.matched;
  }

  // What the deeper level overwrites in the target's range. Texts are copied and then
  // emptied (a literal keeps its own), so that each level copies only what it wrote
  // itself.
  std::vector<SavedEntry> saved;
  saved.reserve(static_cast<std::size_t>(last - first + 1));
  for (std::int32_t i = first; i <= last; ++i) {
    if (entries_[static_cast<std::size_t>(i)].marker == EntryMarker::GroupEnd)
      continue;
    CVariable& variable = VariableAt(i);
    const CVariableZOPCategoryList* list = AsCategoryList(&variable);
    saved.push_back({&variable, variable.GetValue(), variable.GetParsedText(), variable.GetMatchStart(),
                     variable.GetMatchEnd(), list ? list->GetParsedElementCount() : 0});
    variable.ClearValue();
    if (!variable.GetParsedText().empty())
      variable.SetParsedText(std::u16string());
  }

  // The deeper level is a trial whatever the store flag: everything it writes is put back,
  // so it neither stores nor appends list elements, and its categories parse once.
  const std::int32_t outerDeepest = deepest_;
  deepest_ = depth_;
  const int messages = messageCount_;
  ++depth_;
  const bool result = ParseCategoryItem(first, last, /*store=*/false, /*tentative=*/true);
  --depth_;

  for (const SavedEntry& entry : saved) {
    entry.variable->SetValue(entry.value);
    entry.variable->SetParsedText(entry.parsedText);
    entry.variable->SetMatch(entry.matchStart, entry.matchEnd);
    if (CVariableZOPCategoryList* list = AsCategoryList(entry.variable))
      list->SetParsedElementCount(entry.listCount);
  }

  // Its outcome is all that is left of it; one that raised a message is parsed again
  // where it recurs, so that the message is raised there too.
  if (!aborted_ && messageCount_ == messages)
    deeperLevels_.try_emplace(key, DeeperLevel{result, input_.Cursor(), deepest_ - depth_});
  deepest_ = std::max(outerDeepest, deepest_);
  return result;
}

} // namespace zop
