// CVariable: the abstract base of every run-time value of zopGen.
//
// A variable is made on the pattern side (declared by name by a script entity) or on
// the type side (one per item of a TYPE declaration, placed in the flat instance vector
// of its type schema). The creator calls CreateValue at once; the owner of the variable
// calls ReleaseValue before it lets the variable go. Only a variable that owns its value
// frees it; a variable that shares another's value (ShareValueOf, then the caller clears
// the owns-value flag) keeps the shared storage alive but never frees it on release.
#pragma once

#include "variables/HeldSchema.h"
#include "variables/LoopStack.h"
#include "variables/VariableKind.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zop {

class CVariableOwner;
class CVariableZOPCategoryList;

class CVariable {
public:
  virtual ~CVariable();
  CVariable(const CVariable&) = delete;
  CVariable& operator=(const CVariable&) = delete;

  // Makes the value ready; true when it is usable.
  virtual bool Prepare(CVariableOwner& user);
  // Copies other's value into this one; loops matter to lists only.
  virtual bool AssignFrom(CVariable& other, LoopStack* loops) = 0;
  // Makes this variable use other's value storage without copying.
  virtual void ShareValueOf(CVariable& other) = 0;
  virtual bool AssignContentFrom(CVariable& other, LoopStack* loops);
  virtual void CreateValue() = 0;
  virtual void DeleteValue() = 0;
  // Appends the variable to out; context is not used by any kind. Always true.
  virtual bool WriteTo(const std::vector<std::int32_t>& context, std::u16string& out);
  // DeleteValue when the variable owns its value.
  virtual void ReleaseValue();
  virtual void ClearValue() = 0;
  virtual void SetValue(const std::u16string& text) = 0;
  // SetValue from a text the caller gives up; a text kind keeps it without a copy.
  virtual void TakeValue(std::u16string&& text) { SetValue(text); }
  // SetValue from a part of another text; a text kind copies it into its own storage.
  virtual void AssignValue(std::u16string_view text) { SetValue(std::u16string(text)); }
  // Appends text to the value; a text kind does it in place, growing its room towards
  // expectedLength (0: unknown) when it is full.
  virtual void AppendValue(const std::u16string& text, std::size_t /*expectedLength*/) {
    SetValue(GetValue() + text);
  }
  // The value as text; "" when there is none.
  virtual const std::u16string& GetValue() const = 0;

  static bool IsCategoryKind(VariableKind kind);   // SEQUENCE to RECURSION
  static bool IsElementaryKind(VariableKind kind); // STREAM to WHITESPACES

  const std::u16string& GetName() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  VariableKind GetKind() const { return kind_; }
  // The kind table's name, or the name a type instance took from its TYPE.
  const std::u16string& GetKindName() const;

  // Binds the variable to the entity that declares it and takes its declaration source
  // (DeclarationPrefix) and current line.
  void SetOwner(CVariableOwner& owner);
  CVariableOwner* GetOwner() const { return owner_; }
  const std::u16string& GetDeclarationSource() const { return declarationSource_; }
  std::int32_t GetDeclarationLine() const { return declarationLine_; }
  // Declaration source, "@", name: the key of the variable in its entity's table.
  std::u16string GetQualifiedName() const;

  // The schema held as value (pattern, script and macro kinds; type kinds), or for a
  // type-side variable the schema whose instance contains it.
  CHeldPatternSchema* GetPatternSchema() const { return patternSchema_.get(); }
  // The held schema itself, for a holder that must keep it alive (a running macro call).
  std::shared_ptr<CHeldPatternSchema> SharedPatternSchema() const { return patternSchema_; }
  void SetPatternSchema(std::shared_ptr<CHeldPatternSchema> schema) { patternSchema_ = std::move(schema); }
  CHeldTypeSchema* GetTypeSchema() const { return typeSchema_.get(); }
  void SetTypeSchema(std::shared_ptr<CHeldTypeSchema> schema) { typeSchema_ = std::move(schema); }
  // Refers to the schema whose instance contains this variable, without owning it.
  void SetInstanceSchema(CHeldTypeSchema* schema);

  bool OwnsValue() const { return ownsValue_; }
  void SetOwnsValue(bool owns) { ownsValue_ = owns; }

  // Kind that a declaration named for the content; for a list, its elements' kind.
  VariableKind GetDeclaredKind() const { return declaredKind_; }
  void SetDeclaredKind(VariableKind kind) { declaredKind_ = kind; }

  // Place in the type schema's instance.
  TypeItemCode GetItemCode() const { return itemCode_; }
  std::int32_t GetGroupNumber() const { return groupNumber_; }
  void SetGroupNumber(std::int32_t group) { groupNumber_ = group; }
  std::int32_t GetFirstIndex() const { return firstIndex_; }
  std::int32_t GetLastIndex() const { return lastIndex_; }
  const std::vector<std::int32_t>& GetInstanceIndices() const { return instanceIndices_; }
  // Stores the range and lists every index in it; -1/-1 stands for the whole instance of
  // the type schema (the single index -1 without one) and keeps the stored range -1/-1.
  void SetIndexRange(std::int32_t first, std::int32_t last);
  // The range fits in first..last and name is prefix or continues it with ':'.
  bool IsInScopeOf(const std::u16string& name, const std::u16string& prefix, std::int32_t first,
                   std::int32_t last) const;
  // "[first] name", or "[first, last] name" for a range.
  std::u16string Describe() const;
  std::int32_t GetEntryIndex() const { return entryIndex_; }
  void SetEntryIndex(std::int32_t index) { entryIndex_ = index; }
  // 0 no parent and no list, 1 list with parent, 2 other with parent, 3 list without parent.
  std::int32_t GetPlacementCode() const { return placementCode_; }
  void SetPlacementCode(std::int32_t code) { placementCode_ = code; }
  // Innermost list that encloses the variable in the instance tree.
  CVariableZOPCategoryList* GetParent() const { return parent_; }
  void SetParent(CVariableZOPCategoryList* parent) { parent_ = parent; }

  // Where the TYPE file declares the item.
  std::int32_t GetItemLine() const { return itemLine_; }
  void SetItemLine(std::int32_t line) { itemLine_ = line; }
  std::int32_t GetItemColumn() const { return itemColumn_; }
  void SetItemColumn(std::int32_t column) { itemColumn_ = column; }
  const std::u16string& GetItemText() const { return Rare(&RareTexts::itemText); }
  void SetItemText(std::u16string text) { Rare().itemText = std::move(text); }
  const std::u16string& GetItemLabel() const { return Rare(&RareTexts::itemLabel); }
  void SetItemLabel(std::u16string label) { Rare().itemLabel = std::move(label); }
  bool HasLiteralFlag() const { return literalFlag_; }
  void SetLiteralFlag(bool flag) { literalFlag_ = flag; }

  // Data parsing.
  std::int32_t GetMatchStart() const { return matchStart_; }
  std::int32_t GetMatchEnd() const { return matchEnd_; }
  void SetMatch(std::int32_t start, std::int32_t end) {
    matchStart_ = start;
    matchEnd_ = end;
  }
  void SetMatchStart(std::int32_t start) { matchStart_ = start; }
  void SetMatchEnd(std::int32_t end) { matchEnd_ = end; }
  // The input's characters from match start to match end, by input.GetSubstring.
  template <typename Input> std::u16string GetMatchedText(const Input& input) const {
    return input.GetSubstring(matchStart_, matchEnd_);
  }
  const std::u16string& GetParsedText() const { return parsedText_; }
  void SetParsedText(std::u16string text) { parsedText_ = std::move(text); }
  // Copies text into the parsed text's storage, which Reset keeps for the next one.
  void AssignParsedText(std::u16string_view text) { parsedText_.assign(text.data(), text.size()); }
  // Empties the parsed text, and the value too except for literals and lists.
  void Reset();

  // Registration in a type schema and in an entity's table.
  bool IsDeclared() const { return declared_; }
  void SetDeclared(bool declared) { declared_ = declared; }
  bool IsRegistered() const { return registered_; }
  void SetRegistered(bool registered) { registered_ = registered; }
  const std::u16string& GetRegistrationText() const { return Rare(&RareTexts::registrationText); }
  void SetRegistrationText(std::u16string text) { Rare().registrationText = std::move(text); }
  // Set when a declaration created the variable, clear when it re-used one.
  bool IsCreatedNow() const { return createdNow_; }
  void SetCreatedNow(bool createdNow) { createdNow_ = createdNow; }

  const std::u16string& GetAuxText() const { return Rare(&RareTexts::auxText); }
  void SetAuxText(std::u16string text) { Rare().auxText = std::move(text); }

  // A built-in command declared as a static macro.
  std::int32_t GetCommandKind() const { return commandKind_; }
  void SetCommandKind(std::int32_t kind) { commandKind_ = kind; }
  const std::u16string& GetSecondTypeKeyword() const { return Rare(&RareTexts::commandOwner); }
  void SetSecondTypeKeyword(std::u16string owner) { Rare().commandOwner = std::move(owner); }
  bool HasValueFlag() const { return valueFlag_; }
  void SetValueFlag(bool flag) { valueFlag_ = flag; }
  bool HasSecondCommandFlag() const { return secondCommandFlag_; }
  void SetSecondCommandFlag(bool flag) { secondCommandFlag_ = flag; }

protected:
  // Kind and kind name from the kind table.
  explicit CVariable(VariableKind kind);
  // Pattern side: the declared name.
  CVariable(VariableKind kind, std::u16string name);
  // Type side: item code and group; an elementary item also stores its index range
  // (without listing the indices).
  CVariable(VariableKind kind, TypeItemCode code, std::int32_t group);
  CVariable(VariableKind kind, TypeItemCode code, std::int32_t group, std::int32_t first,
            std::int32_t last);

  void SetKindName(std::u16string name);
  void SharePatternSchemaOf(const CVariable& other) { patternSchema_ = other.patternSchema_; }
  void ShareTypeSchemaOf(const CVariable& other) { typeSchema_ = other.typeSchema_; }
  // Clears the held schema when no one else holds it, then lets it go.
  void DropPatternSchema();
  void DropTypeSchema();

private:
  // Texts that most variables never get, kept apart so that a variable stays small.
  struct RareTexts {
    std::optional<std::u16string> kindName;
    std::u16string auxText;
    std::u16string itemLabel;
    std::u16string itemText;
    std::u16string registrationText;
    std::u16string commandOwner;
  };

  RareTexts& Rare();
  const std::u16string& Rare(std::u16string RareTexts::*text) const;

  std::u16string name_;
  CVariableOwner* owner_ = nullptr;
  std::shared_ptr<CHeldPatternSchema> patternSchema_;
  std::shared_ptr<CHeldTypeSchema> typeSchema_;
  std::unique_ptr<RareTexts> rare_;
  VariableKind kind_ = VariableKind::Unknown;
  VariableKind declaredKind_ = VariableKind::Unknown;
  std::u16string declarationSource_;
  std::int32_t declarationLine_ = -1;
  bool ownsValue_ = true;
  TypeItemCode itemCode_ = TypeItemCode::None;
  std::int32_t firstIndex_ = -1;
  std::int32_t lastIndex_ = -1;
  std::int32_t groupNumber_ = 0;
  CVariableZOPCategoryList* parent_ = nullptr;
  std::vector<std::int32_t> instanceIndices_;
  std::int32_t placementCode_ = 0;
  std::int32_t matchStart_ = 0;
  std::int32_t matchEnd_ = 0;
  bool literalFlag_ = false;
  bool declared_ = false;
  bool registered_ = false;
  bool createdNow_ = false;
  std::int32_t commandKind_ = -1;
  std::u16string parsedText_;
  bool valueFlag_ = false;
  bool secondCommandFlag_ = false;
  std::int32_t itemLine_ = -1;
  std::int32_t itemColumn_ = -1;
  std::int32_t entryIndex_ = -1;
};

} // namespace zop
