/*
 * Holds the state and default behaviour common to the variable kinds: names, index range, place of
 * declaration and the two schema pointers. Defaults such as Prepare and WriteTo just report
 * success, and AssignContentFrom falls back on the kind's own AssignFrom. SetIndexRange may ask
 * the type schema for its entry count, so the schema has to be in place before it. Sharing is
 * counted by the schema pointers, and the Drop methods go by that count.
 */
#include "variables/Variable.h"

#include "foundation/Text16.h"
#include "variables/VariableOwner.h"

namespace zop {

CVariable::CVariable(VariableKind kind) : kind_(kind) {}

CVariable::CVariable(VariableKind kind, std::u16string name) : CVariable(kind) {
  name_ = std::move(name);
}

CVariable::CVariable(VariableKind kind, TypeItemCode code, std::int32_t group) : CVariable(kind) {
  itemCode_ = code;
  groupNumber_ = group;
}

CVariable::CVariable(VariableKind kind, TypeItemCode code, std::int32_t group, std::int32_t first,
                     std::int32_t last)
    : CVariable(kind, code, group) {
  firstIndex_ = first;
  lastIndex_ = last;
}

CVariable::~CVariable() = default;

CVariable::RareTexts& CVariable::Rare() {
  // Allocated on first use by a writer; the const reader below returns an empty text instead of
  // allocating.
  if (!rare_)
    rare_ = std::make_unique<RareTexts>();
  return *rare_;
}

const std::u16string& CVariable::Rare(std::u16string RareTexts::*text) const {
  static const std::u16string kNone;
  return rare_ ? (*rare_).*text : kNone;
}

const std::u16string& CVariable::GetKindName() const {
  // A name set by SetKindName wins, even an empty one.
  if (rare_ && rare_->kindName)
    return *rare_->kindName;
  return GetVariableKindName(kind_);
}

void CVariable::SetKindName(std::u16string name) { Rare().kindName = std::move(name); }

bool CVariable::Prepare(CVariableOwner&) { return true; }

bool CVariable::AssignContentFrom(CVariable& other, LoopStack* loops) {
  return AssignFrom(other, loops);
}

bool CVariable::WriteTo(const std::vector<std::int32_t>&, std::u16string&) { return true; }

void CVariable::ReleaseValue() {
  if (ownsValue_)
    DeleteValue();
}

bool CVariable::IsCategoryKind(VariableKind kind) {
  // The zop:: qualifier selects the free function; without it the method would call itself without
  // end.
  return zop::IsCategoryKind(kind);
}

bool CVariable::IsElementaryKind(VariableKind kind) {
  return zop::IsElementaryKind(kind);
}

void CVariable::SetOwner(CVariableOwner& owner) {
  owner_ = &owner;
  // Prefix and line are taken as they are now; the owner's later progress does not change them.
  declarationSource_ = DeclarationPrefix(owner);
  declarationLine_ = owner.GetCurrentLine();
}

std::u16string CVariable::GetQualifiedName() const { return declarationSource_ + u"@" + name_; }

void CVariable::SetInstanceSchema(CHeldTypeSchema* schema) {
  // An aliasing pointer without control block: it refers, it never frees.
  typeSchema_ = std::shared_ptr<CHeldTypeSchema>(std::shared_ptr<void>(), schema);
}

void CVariable::SetIndexRange(std::int32_t first, std::int32_t last) {
  // The range is stored as given, before -1, -1 is expanded. With a schema of 3 entries both
  // fields stay -1 while instanceIndices_ becomes {0, 1, 2}; without a schema it is {-1}.
  firstIndex_ = first;
  lastIndex_ = last;
  instanceIndices_.clear();
  if (first == -1 && last == -1) {
    if (!typeSchema_) {
      instanceIndices_.push_back(-1);
      return;
    }
    first = 0;
    last = typeSchema_->GetInstanceEntryCount() - 1;
  }
  // A schema without entries gives the range 0 to -1, which leaves the list empty.
  if (last >= first)
    instanceIndices_.reserve(static_cast<std::size_t>(last - first) + 1);
  for (std::int32_t i = first; i <= last; ++i)
    instanceIndices_.push_back(i);
}

bool CVariable::IsInScopeOf(const std::u16string& name, const std::u16string& prefix,
                            std::int32_t first, std::int32_t last) const {
  // The variable's range must lie wholly inside first to last: 2 to 5 fits in 0 to 9, but not in 3
  // to 9.
  if (first > firstIndex_ || lastIndex_ > last)
    return false;
  if (!name.starts_with(prefix))
    return false;
  // The prefix must end at a name boundary: "A:B" accepts "A:B" and "A:B:C" but not "A:BC". The
  // size test comes first, so the index is valid.
  return name.size() == prefix.size() || name[prefix.size()] == u':';
}

std::u16string CVariable::Describe() const {
  std::u16string label = u"[" + ToText(firstIndex_);
  // A single index gives "[3] X", a range "[3, 7] X".
  if (firstIndex_ != lastIndex_)
    label += u", " + ToText(lastIndex_);
  return label + u"] " + name_;
}

void CVariable::Reset() {
  parsedText_.clear();
  // Literals and lists keep their value; only their parsed text is cleared.
  if (kind_ == VariableKind::LiteralStrict || kind_ == VariableKind::LiteralWeak ||
      kind_ == VariableKind::List)
    return;
  SetValue(std::u16string());
}

void CVariable::DropPatternSchema() {
  // Only the last holder clears the schema; with a count of 2 the other variable still uses it, so
  // this one just lets go.
  if (patternSchema_ && patternSchema_.use_count() == 1)
    patternSchema_->ClearSchema();
  patternSchema_.reset();
}

void CVariable::DropTypeSchema() {
  // A pointer from SetInstanceSchema has no control block and a count of 0, so the schema it
  // refers to is neither cleared nor freed here.
  if (typeSchema_ && typeSchema_.use_count() == 1)
    typeSchema_->ClearSchema();
  typeSchema_.reset();
}

} // namespace zop
