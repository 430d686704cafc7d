// VariableTable: the variables of one declared entity, found by key (declaration source,
// "@", name) and by shortcut.
//
// A slot is never reused for another key until Clear; an emptied slot stays empty
// until its own key is entered again, so that reloading an instance does not grow the
// table and a cached index never finds another name's variable. Entries added with
// Add are owned: copies of a table share them, and a variable is released and deleted
// once, when the last table holding it lets it go (Clear, removal, destruction).
// Instance variables (AddInstanceVariable, Replace; they carry the declared flag) belong
// to their type schema and are only referred to: the table never touches them when it
// drops them, so they may go before the table does. A cached index carries the generation of the table it came from; Clear starts a
// new generation, so an index cached before it is ignored and the name looked up.
#pragma once

#include "variables/LoopStack.h"
#include "variables/VariableKind.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zop {

class CVariable;
class CVariableOwner;

// A slot number remembered by a caller between lookups of one name; slot -1 = unknown.
struct CachedIndex {
  std::int32_t slot = -1;
  std::uint64_t generation = 0;
};

struct ShortcutCandidate {
  CVariable* variable = nullptr;
  std::int32_t slot = -1;
};

class VariableTable {
public:
  VariableTable();
  // Lets go of every owned variable, as Clear does.
  ~VariableTable();
  // Copies share the variables and keep the slot numbers; the owner is not copied.
  VariableTable(const VariableTable& other);
  VariableTable& operator=(const VariableTable& other);

  // The entity that supplies the key prefix and the location of messages.
  void SetOwner(CVariableOwner* owner) { owner_ = owner; }
  CVariableOwner* GetOwner() const { return owner_; }

  // Appends an owned variable under key (a key not in the table yet); its slot.
  std::int32_t Add(const std::u16string& key, std::unique_ptr<CVariable> variable);
  // Appends an instance variable, not owned, under key; its slot.
  std::int32_t AddInstanceVariable(const std::u16string& key, CVariable& variable);
  // Puts an instance variable into the slot of a present key and hands back the
  // previous variable when the table owned it (it goes when the caller lets go). An
  // absent key changes nothing.
  std::shared_ptr<CVariable> Replace(const std::u16string& key, CVariable& variable);

  // The variable of a current cached index (none for an emptied slot), else of key; a
  // hit by key is cached.
  CVariable* Find(CachedIndex& cached, const std::u16string& key);
  // The variable of a current cached index; none otherwise.
  CVariable* GetByIndex(const CachedIndex& cached) const;
  // The owner's prefix, "@", name.
  std::u16string MakeQualifiedKey(const std::u16string& name) const;

  // By cached index, by the owner's key, else by shortcut over every key. ambiguous is
  // true afterwards only when several variables answered and
  // ERR_DECL_SCRIPT_VAR_7/ERR_DECL_PATTERN_VAR_7 was raised.
  CVariable* FindVariable(CachedIndex& cached, bool& ambiguous, const std::u16string& name);
  // One candidate: chosen, true. Several: the last is chosen, the ambiguity reported,
  // false. None: false.
  // The same with a bare slot number that the caller keeps for this table (-1 unknown):
  // the compiled commands cache their slots this way and reset them when they run
  // against another table.
  CVariable* FindVariable(std::int32_t& slot, bool& ambiguous, const std::u16string& name) {
    CachedIndex cached{slot, generation_};
    CVariable* variable = FindVariable(cached, ambiguous, name);
    slot = variable ? cached.slot : -1;
    return variable;
  }
  CVariable* Find(std::int32_t& slot, const std::u16string& key) {
    CachedIndex cached{slot, generation_};
    CVariable* variable = Find(cached, key);
    slot = variable ? cached.slot : -1;
    return variable;
  }
  CachedIndex CacheOfSlot(std::int32_t slot) const { return {slot, generation_}; }
  bool PickShortcutCandidate(const std::vector<ShortcutCandidate>& candidates,
                             ShortcutCandidate& chosen, const std::u16string& name);

  // variable = what the owner's key of name finds; true (kind TypeInstance) when it is a
  // ZOP:TYPE variable named name, else false (kind Unknown).
  bool FindTypeVariable(CachedIndex& cached, VariableKind& kind, CVariable*& variable,
                        const std::u16string& name);
  // The first ZOP:TYPE variable, in key order, whose schema name without qualifier is
  // typeName.
  CVariable* FindTypeSchema(const std::u16string& typeName) const;
  // Variables whose type schema is named typeName exactly.
  std::int32_t CountByTypeSchemaName(const std::u16string& typeName) const;
  // Every variable in the slots after the cached one whose name begins with prefix, in
  // slot order; nothing when the cached index is not current or its slot is empty.
  void CollectByPrefix(const std::u16string& prefix, const CachedIndex& cached,
                       std::vector<CVariable*>& out) const;

  // Assigns the members of source to those of target, paired by rank in key order.
  // Members are the entries whose key continues the variable's name (last occurrence)
  // with ':', that have no parent and are no type instance. A count or kind mismatch
  // raises ERR_DECL_SCRIPT_VAR_9/ERR_DECL_PATTERN_VAR_9 and gives false; pairs before it stay
  // assigned.
  bool AssignInstanceMembers(CVariable& target, CVariable& source, LoopStack* loops);

  // Drops every instance variable (or owned variable with the declared flag) whose key
  // holds "@" + prefix followed by ':' or the end. An empty prefix drops nothing.
  void RemoveByPrefix(const std::u16string& prefix);
  // Drops every instance variable and every owned variable with the declared flag.
  void RemoveInstanceVariables();
  // Drops the instance variables, then lets go of the others in key order; empties the
  // table and starts a new generation.
  void Clear();

  std::size_t GetEntryCount() const { return index_.size(); }
  std::int32_t GetSlotCount() const { return static_cast<std::int32_t>(slots_.size()); }

private:
  struct Slot {
    std::shared_ptr<CVariable> owned; // set for owned entries
    CVariable* variable = nullptr;    // null for an emptied slot
  };

  bool IsCurrent(const CachedIndex& cached) const;
  CachedIndex CacheOf(std::int32_t slot) const { return {slot, generation_}; }
  std::int32_t Append(const std::u16string& key, Slot slot);
  void ReportAmbiguity(const std::vector<ShortcutCandidate>& candidates, const std::u16string& name);
  std::vector<CVariable*> CollectMembers(const CVariable& variable) const;
  static bool IsInstanceEntry(const Slot& slot);
  // Erases the entries of non-empty slots for which drop(key, slot) holds and empties
  // their slots, in one pass.
  template <typename Predicate> void DropEntriesIf(Predicate drop);

  std::vector<Slot> slots_;
  std::map<std::u16string, std::int32_t> index_; // ordinal order of UTF-16 units
  std::map<std::u16string, std::int32_t> vacated_; // emptied slots by their last key
  CVariableOwner* owner_ = nullptr;
  // The owner's declaration prefix and the file path and stream name it was made from:
  // every lookup needs it, and it changes only when the owner's source does.
  mutable std::u16string prefixPath_;
  mutable std::u16string prefixStream_;
  mutable std::u16string prefix_;
  mutable bool prefixMade_ = false;
  std::uint64_t generation_;
};

} // namespace zop
