/*
 * Keeps variables in numbered slots, with an ordered index from qualified key to slot number.
 * Lookups try the caller's cached slot first, then the exact key; FindVariable goes on to match
 * shortcuts against the indexed keys. A cached slot counts only while its generation equals the
 * table's. Removal empties slots without shifting them and parks their keys in a second map, so
 * that a key that comes back gets its old number and cached indexes stay right. Clear alone starts
 * the numbering again, under a new generation.
 */
#include "variables/VariableTable.h"

#include "foundation/StringUtils.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"
#include "variables/Variable.h"
#include "variables/VariableOwner.h"
#include "variables/VariableShortcut.h"

#include <atomic>
#include <string_view>
#include <utility>

namespace zop {
namespace {

// Generations are unique over all tables, so a cached index never matches a table it
// did not come from (or a copy of that table's contents).
std::uint64_t NextGeneration() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

// Deleter of the owned slots. The value must be released while the variable still exists, and the
// null test is needed because a shared_ptr made from a null pointer with a deleter still calls it.
void ReleaseAndDelete(CVariable* variable) {
  if (!variable)
    return;
  variable->ReleaseValue();
  delete variable;
}

// The text after the key's first '@'.
std::u16string_view NamePart(const std::u16string& key) {
  std::size_t at = key.find(u'@');
  std::u16string_view view(key);
  return at == std::u16string::npos ? view : view.substr(at + 1);
}

// needle ("@" + prefix) occurs followed by ':' or the end of the key.
bool HoldsPrefix(const std::u16string& key, const std::u16string& needle) {
  // The search goes on after a hit that fails: for "@A" in "f@AB@A:x" the hit at 1 is followed by
  // 'B', the one at 4 by ':'.
  for (std::size_t at = key.find(needle); at != std::u16string::npos; at = key.find(needle, at + 1)) {
    std::size_t after = at + needle.size();
    if (after == key.size() || key[after] == u':')
      return true;
  }
  return false;
}

} // namespace

VariableTable::VariableTable() : generation_(NextGeneration()) {}

VariableTable::~VariableTable() { Clear(); }

// The copy shares the variables and takes over the generation, so an index cached from the source
// is accepted here too. The owner is not copied.
VariableTable::VariableTable(const VariableTable& other)
    : slots_(other.slots_), index_(other.index_), vacated_(other.vacated_), generation_(other.generation_) {}

VariableTable& VariableTable::operator=(const VariableTable& other) {
  if (this == &other)
    return *this;
  // Take the new contents before letting the old go: other may hold the same variables.
  std::vector<Slot> oldSlots = std::exchange(slots_, other.slots_);
  index_ = other.index_;
  vacated_ = other.vacated_;
  generation_ = other.generation_;
  return *this;
}

// An emptied slot still passes, since removal keeps the generation; the lookup then gives null
// until the key is added again.
bool VariableTable::IsCurrent(const CachedIndex& cached) const {
  return cached.slot >= 0 && cached.slot < GetSlotCount() && cached.generation == generation_;
}

std::int32_t VariableTable::Append(const std::u16string& key, Slot slot) {
  // The emptied slot's index node moves back: no key copy, no allocation.
  if (auto vacated = vacated_.extract(key)) {
    const std::int32_t number = vacated.mapped();
    slots_[number] = std::move(slot);
    if (auto placed = index_.insert(std::move(vacated)); !placed.inserted)
      placed.position->second = number;
    return number;
  }
  auto number = static_cast<std::int32_t>(slots_.size());
  slots_.push_back(std::move(slot));
  // A key that is already indexed is pointed to the new slot; the earlier variable keeps its old
  // slot but is no longer reached by key.
  index_.insert_or_assign(key, number);
  return number;
}

std::int32_t VariableTable::Add(const std::u16string& key, std::unique_ptr<CVariable> variable) {
  CVariable* raw = variable.get();
  return Append(key, Slot{std::shared_ptr<CVariable>(variable.release(), ReleaseAndDelete), raw});
}

// The table does not own the variable, so the caller must keep it alive while it is listed. The
// empty owned pointer also marks the slot as an instance entry for the removal methods.
std::int32_t VariableTable::AddInstanceVariable(const std::u16string& key, CVariable& variable) {
  return Append(key, Slot{nullptr, &variable});
}

// Hands the old variable's ownership to the caller, who thereby decides when it dies. Null means
// either that the key is missing or that the table did not own the old variable.
std::shared_ptr<CVariable> VariableTable::Replace(const std::u16string& key, CVariable& variable) {
  auto it = index_.find(key);
  if (it == index_.end())
    return nullptr;
  return std::exchange(slots_[it->second], Slot{nullptr, &variable}).owned;
}

// A current cache answers without looking at key, so each CachedIndex must be used with one key
// only.
CVariable* VariableTable::Find(CachedIndex& cached, const std::u16string& key) {
  if (IsCurrent(cached))
    return slots_[cached.slot].variable;
  cached = CachedIndex();
  auto it = index_.find(key);
  if (it == index_.end())
    return nullptr;
  cached = CacheOf(it->second);
  return slots_[it->second].variable;
}

CVariable* VariableTable::GetByIndex(const CachedIndex& cached) const {
  return IsCurrent(cached) ? slots_[cached.slot].variable : nullptr;
}

std::u16string VariableTable::MakeQualifiedKey(const std::u16string& name) const {
  if (!owner_)
    return u"@" + name;
  std::u16string path = owner_->GetFilePath();
  std::u16string stream = owner_->GetStreamName();
  // The prefix is remade only when the owner's path or stream name has changed. With prefix "main"
  // and name "x" the key is "main@x".
  if (!prefixMade_ || path != prefixPath_ || stream != prefixStream_) {
    prefix_ = DeclarationPrefix(*owner_);
    prefixPath_ = std::move(path);
    prefixStream_ = std::move(stream);
    prefixMade_ = true;
  }
  std::u16string key;
  key.reserve(prefix_.size() + 1 + name.size());
  key.append(prefix_).append(1, u'@').append(name);
  return key;
}

// An exact key wins over any shortcut match. On return ambiguous is true only when several
// variables matched; null with ambiguous false means that none did.
CVariable* VariableTable::FindVariable(CachedIndex& cached, bool& ambiguous, const std::u16string& name) {
  ambiguous = true;
  if (IsCurrent(cached)) {
    ambiguous = false;
    return slots_[cached.slot].variable;
  }
  cached = CachedIndex();

  auto it = index_.find(MakeQualifiedKey(name));
  if (it != index_.end()) {
    ambiguous = false;
    cached = CacheOf(it->second);
    return slots_[it->second].variable;
  }

  CShortcut shortcut(name);
  std::vector<ShortcutCandidate> candidates;
  // A name without parts, such as "~", matches every filled slot here, so it resolves only when
  // the index holds a single variable.
  for (const auto& [key, slot] : index_) {
    CVariable* variable = slots_[slot].variable;
    if (variable && shortcut.Matches(NamePart(key)))
      candidates.push_back({variable, slot});
  }
  if (candidates.empty()) {
    ambiguous = false;
    return nullptr;
  }
  ShortcutCandidate chosen;
  if (!PickShortcutCandidate(candidates, chosen, name))
    return nullptr;
  ambiguous = false;
  cached = CacheOf(chosen.slot);
  return chosen.variable;
}

bool VariableTable::PickShortcutCandidate(const std::vector<ShortcutCandidate>& candidates,
                                          ShortcutCandidate& chosen, const std::u16string& name) {
  chosen = ShortcutCandidate();
  if (candidates.empty())
    return false;
  // The last candidate is stored even when the choice is ambiguous; the result tells whether it
  // may be used.
  chosen = candidates.back();
  if (candidates.size() == 1)
    return true;
  ReportAmbiguity(candidates, name);
  return false;
}

// Needs at least two candidates, and names the first two of them in the message.
void VariableTable::ReportAmbiguity(const std::vector<ShortcutCandidate>& candidates,
                                    const std::u16string& name) {
  MessageLocation location = owner_ ? owner_->GetSourceLocation() : MessageLocation();
  location.shortLabel = name;
  location.fullLabel1 = candidates[0].variable->GetName();
  location.fullLabel2 = candidates[1].variable->GetName();
  bool script = owner_ && IsScriptEntityKind(owner_->GetEntityKind());
  CMessage message(TwinMessage(msg::ERR_DECL_SCRIPT_VAR_7, !script), location);
  message.Report();
}

// Takes the exact key only, no shortcuts. On false, variable may still point to something of
// another kind found under the key, so callers must go by the result.
bool VariableTable::FindTypeVariable(CachedIndex& cached, VariableKind& kind, CVariable*& variable,
                                     const std::u16string& name) {
  kind = VariableKind::Unknown;
  variable = Find(cached, MakeQualifiedKey(name));
  if (!variable || variable->GetKind() != VariableKind::Type || variable->GetName() != name)
    return false;
  kind = VariableKind::TypeInstance;
  return true;
}

CVariable* VariableTable::FindTypeSchema(const std::u16string& typeName) const {
  for (const auto& [key, slot] : index_) {
    CVariable* variable = slots_[slot].variable;
    if (!variable || variable->GetKind() != VariableKind::Type)
      continue;
    CHeldTypeSchema* schema = variable->GetTypeSchema();
    std::u16string name = schema ? schema->GetSchemaName() : std::u16string();
    if (StripQualifier(name) == typeName)
      return variable;
  }
  return nullptr;
}

// Counts variables of any kind that hold a type schema and compares the schema's full name,
// whereas FindTypeSchema strips the qualifier and looks at Type variables only.
std::int32_t VariableTable::CountByTypeSchemaName(const std::u16string& typeName) const {
  std::int32_t count = 0;
  for (const auto& [key, slot] : index_) {
    CVariable* variable = slots_[slot].variable;
    if (variable && variable->GetTypeSchema() && variable->GetTypeSchema()->GetSchemaName() == typeName)
      ++count;
  }
  return count;
}

void VariableTable::CollectByPrefix(const std::u16string& prefix, const CachedIndex& cached,
                                    std::vector<CVariable*>& out) const {
  out.clear();
  if (!GetByIndex(cached))
    return;
  // Starts after the cached variable itself and runs in slot order, which a key that returned to
  // its old slot does not change.
  for (std::size_t slot = cached.slot + 1; slot < slots_.size(); ++slot) {
    CVariable* variable = slots_[slot].variable;
    if (variable && variable->GetName().starts_with(prefix))
      out.push_back(variable);
  }
}

std::vector<CVariable*> VariableTable::CollectMembers(const CVariable& variable) const {
  const std::u16string& name = variable.GetName();
  std::vector<CVariable*> members;
  for (const auto& [key, slot] : index_) {
    CVariable* member = slots_[slot].variable;
    if (!member || member->GetParent() || member->GetKind() == VariableKind::TypeInstance)
      continue;
    // For the name "addr", the key "f@addr:city" is a member because ':' follows the name;
    // "f@addr", the variable's own key, ends there and is not.
    std::size_t at = key.rfind(name);
    if (at == std::u16string::npos)
      continue;
    std::size_t after = at + name.size();
    if (after < key.size() && key[after] == u':')
      members.push_back(member);
  }
  return members;
}

// Members are paired by their place in key order, not by name; count and kinds must agree. Kinds
// are checked pair by pair while copying, so members ahead of a mismatch already have their new
// values.
bool VariableTable::AssignInstanceMembers(CVariable& target, CVariable& source, LoopStack* loops) {
  std::vector<CVariable*> targets = CollectMembers(target);
  std::vector<CVariable*> sources = CollectMembers(source);
  if (targets.size() != sources.size()) {
    ReportPatternExecError309(owner_);
    return false;
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (targets[i]->GetKind() != sources[i]->GetKind()) {
      ReportPatternExecError309(owner_);
      return false;
    }
    targets[i]->AssignContentFrom(*sources[i], loops);
  }
  return true;
}

// True for variables the table only refers to and for owned ones marked as declared. The slot must
// hold a variable, which DropEntriesIf checks first.
bool VariableTable::IsInstanceEntry(const Slot& slot) {
  return !slot.owned || slot.variable->IsDeclared();
}

template <typename Predicate> void VariableTable::DropEntriesIf(Predicate drop) {
  // Dropped keys come in key order: each goes in right after the one before.
  auto hint = vacated_.end();
  for (auto it = index_.begin(); it != index_.end();) {
    const Slot& slot = slots_[it->second];
    if (!slot.variable || !drop(it->first, slot)) {
      ++it;
      continue;
    }
    // May destroy the variable, and leaves the slot empty in place so that the other slot numbers
    // hold.
    slots_[it->second] = Slot();
    // The index node itself is kept for the key's return.
    const auto next = std::next(it);
    // The number and the next position are read before extract, which takes the node out of the
    // index. If the key was parked already, insert returns that entry, and the number is written
    // to it.
    const std::int32_t number = it->second;
    const auto kept = vacated_.insert(hint, index_.extract(it));
    kept->second = number;
    hint = std::next(kept);
    it = next;
  }
}

void VariableTable::RemoveByPrefix(const std::u16string& prefix) {
  if (prefix.empty())
    return;
  // The '@' ties the prefix to the start of a name: "a" drops "f@a" and "f@a:b" but not "f@ab".
  const std::u16string needle = u"@" + prefix;
  DropEntriesIf([&](const std::u16string& key, const Slot& slot) {
    return HoldsPrefix(key, needle) && IsInstanceEntry(slot);
  });
}

void VariableTable::RemoveInstanceVariables() {
  DropEntriesIf([](const std::u16string&, const Slot& slot) { return IsInstanceEntry(slot); });
}

void VariableTable::Clear() {
  RemoveInstanceVariables();
  // Detach everything first: a variable let go here must find the table already empty.
  std::map<std::u16string, std::int32_t> index = std::exchange(index_, {});
  std::vector<Slot> slots = std::exchange(slots_, {});
  vacated_.clear();
  // Turns away every index cached so far, before the remaining variables are destroyed.
  generation_ = NextGeneration();
  // Lets the variables go in key order; slots that no key leads to follow when the vector is
  // destroyed.
  for (const auto& [key, slot] : index)
    slots[slot] = Slot();
}

} // namespace zop
