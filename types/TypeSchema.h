// CTypeSchema: one user type. It holds the declarations that the TYPE parser read (a
// tree of TypeItems per declared type) and, once instantiated, the instance: one
// variable per item, the flat instance vector that the data parser walks, the
// top-level variables in registration order and the qualified element names.
//
// Ownership: declaration entries share their root items, and the variables of an
// instance belong to the instance's store. Copies of a schema (operator=) share both;
// whatever the last holder lets go is freed then, once. Items never own the variables
// they are bound to. A new instance releases the variables of the one before it, unless
// a copy still holds them.
#pragma once

#include "runtime/MessageLocation.h"
#include "types/TypeItem.h"
#include "types/VREntity.h"
#include "types/VRString.h"
#include "variables/HeldSchema.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zop {

// Recursion levels a data parse may reach.
inline constexpr std::int32_t kMaxRecursionDepth = 10000;

class CVariable;
class CVariableZOPCategoryList;

enum class EntryMarker : std::int32_t {
  GroupBegin = 0,
  GroupEnd = 1, // same variable and group as its begin
  Single = 2,
};

struct InstanceEntry {
  CVariable* variable = nullptr; // owned by the instance store
  std::int32_t group = 0;        // nesting depth: 1 for the root category
  EntryMarker marker = EntryMarker::Single;
};

// One top-level item of an instance range.
struct ItemRange {
  std::int32_t first = -1;
  std::int32_t last = -1;
  CVariable* variable = nullptr;
  std::int32_t order = -1;       // place in the order a PERMUTATION tries
  std::int32_t cursorAfter = -1; // input cursor behind the item
};

// The variables of one instance; released and deleted when the last schema lets go.
class InstanceStore {
public:
  InstanceStore() = default;
  ~InstanceStore();
  InstanceStore(const InstanceStore&) = delete;
  InstanceStore& operator=(const InstanceStore&) = delete;

  // Takes variable over; returns it.
  CVariable& Adopt(std::unique_ptr<CVariable> variable);

private:
  std::vector<std::unique_ptr<CVariable>> variables_;
};

class CTypeSchema : public CVREntity, public CHeldTypeSchema {
public:
  using DeclarationList = std::vector<TypeDeclarationEntry>;
  // Top-level variables (outside any LIST) by entry index.
  using NamedInstanceMap = std::map<std::int32_t, CVariable*>;

  CTypeSchema() = default;
  // Shares items and instance variables with other (see above).
  CTypeSchema(const CTypeSchema& other) = default;
  CTypeSchema& operator=(const CTypeSchema& other) = default;
  ~CTypeSchema() override;

  // Lets go of the instance, of every root item (each once), of the declarations and of
  // the variable table.
  void Clear() override;

  // Held-schema interface of type variables.
  void ClearSchema() override { Clear(); }
  void SetSchemaEntityKind(EntityKind kind) override { SetEntityKind(kind); }
  std::u16string GetSchemaName() const override { return GetName(); }
  void CopySchemaFrom(const CHeldTypeSchema& other) override;
  std::int32_t GetInstanceEntryCount() const override { return static_cast<std::int32_t>(entries_.size()); }
  // Assigns source's top-level values to this instance's, pair by pair in entry order;
  // false at the first pair that fails (the pairs before it stay assigned).
  bool AssignInstanceValues(CHeldTypeSchema& source, LoopStack* loops) override;
  std::vector<CVariable*> GetNamedInstanceVariables() const override;

  // A declared type for a fresh schema: deep copies of source's first declaration list
  // (its source-schema list too unless source declares nothing), its names and its
  // origin. Neither instance nor second list.
  virtual void CopyFrom(const CTypeSchema& source);

  // Declarations. The first entry of the first list is the root type.
  DeclarationList& GetDeclarations() { return declarations_; }
  const DeclarationList& GetDeclarations() const { return declarations_; }
  // Every declaration, once KeepRootDeclaration has run.
  DeclarationList& GetAllDeclarations() { return allDeclarations_; }
  const DeclarationList& GetAllDeclarations() const { return allDeclarations_; }
  // Schemas whose declarations were imported, one per imported entry; not owned.
  std::vector<CTypeSchema*>& GetSourceSchemas() { return sourceSchemas_; }
  const std::vector<CTypeSchema*>& GetSourceSchemas() const { return sourceSchemas_; }
  // Appends entry, sharing its root item. Always true.
  bool AddDeclaration(const TypeDeclarationEntry& entry);
  // With two or more declarations: all of them go to the second list, the root alone
  // stays in the first; both lists then share the root item.
  void KeepRootDeclaration();
  // Renames the root declaration, its root item's origin and the entity.
  void SetTypeName(const std::u16string& name);
  // Makes the root a LIST of one element, the old root; drops the instance.
  void WrapRootInList();

  // Resolves the declarations into one self-contained root type and builds its
  // instance (types/TypeCheck.h). Types referenced but not declared come from the
  // ZOP:TYPE variables of mainEntity, the MAIN script being run; without one nothing is
  // imported. False without declarations or after reporting why; rootName receives the
  // root type's name once the resolution succeeded.
  bool Check(std::u16string& rootName, const CVREntity* mainEntity = nullptr);
  // Lists the first declaration list on standard output (types/TypeDump.h).
  void Dump() const;

  // Instance.
  // Drops the instance and builds it anew under instanceName.
  bool CreateInstance(const std::u16string& instanceName);
  // Instantiates the root declaration and registers its variables. The previous
  // instance's variables go first. False after reporting why.
  bool BuildInstance();
  // The root category's variable; null without instance.
  CVariable* GetRootVariable() const;
  // Some variable bears a name that is not made of digits.
  bool HasNamedVariables() const;
  const std::vector<InstanceEntry>& GetInstanceEntries() const { return entries_; }
  const NamedInstanceMap& GetNamedInstances() const { return namedInstances_; }
  // Enters variable under its name in the element-name index; a name in use is
  // reported as ERR_DECL_TYPE_ELEM_6 at the item's element name, false.
  bool RegisterElementName(CVariable& variable, const TypeItem& item);
  // Renames the variables in the scope of oldPrefix within first..last to newPrefix,
  // each once: the rest of the name is kept, the registration text becomes oldPrefix,
  // and owner (when given) becomes their owner. List elements likewise. O(last - first).
  void RegisterInstanceVariables(std::int32_t first, std::int32_t last, CVREntity* owner,
                                 const std::u16string& oldPrefix, const std::u16string& newPrefix);
  // The same for the variable of entry index alone; true when it was renamed.
  bool RenameInstanceVariable(std::int32_t index, std::int32_t first, std::int32_t last, CVREntity* owner,
                              const std::u16string& oldPrefix, const std::u16string& newPrefix);
  // The variable that registration entered (top-level or list member) whose range starts
  // at entry index; null for any other entry.
  CVariable* RegisteredVariableAt(std::int32_t index) const;
  // Clears the registered mark of every top-level variable and list element.
  void ResetRegistration();
  // A LIST whose element is one item with an item label takes that label as its
  // element type name (aux text).
  void SetListElementTypeNames();
  // Appends the top-level items of entries first..last (those at the group of entry
  // first) to out; clearValues empties the value of every entry passed.
  void CollectTopLevelItems(std::int32_t first, std::int32_t last, std::vector<ItemRange>& out,
                         bool clearValues = false);

  // The data parser's input.
  CVRString& GetInput() { return input_; }
  const CVRString& GetInput() const { return input_; }

  // Data parsing (types/DataParser.h). Both run the parse on a worker thread whose stack
  // holds the deepest recursion allowed, while the caller waits.
  // Parses the input from its cursor into the instance: progress lines, trace in the run
  // log, remainder check; sourceName, typeName and instanceName serve the success lines.
  // False after reporting why (caller's location for a failure nothing else explains).
  bool ParseCreateInstanceFromType(CVREntity& caller, std::u16string sourceName, std::u16string typeName,
                                   std::u16string instanceName);
  // Parses entries first..last again from the input's cursor, storing values; no
  // progress lines, trace block or remainder check.
  bool ParseRange(std::int32_t first, std::int32_t last);
  // ERR_PARSE_TYPE_CAT_3 when more than white space follows the root item's match; true then.
  bool ReportRemainder();
  // The data file path, else the data stream name.
  std::u16string GetDataSourceName() const;

  // Backtracking reset of entries first..last: values and parsed texts of elementary
  // items emptied (literals kept), categories' match positions put at the cursor. List
  // elements stay: undoing them belongs to the parse attempts. Always true.
  bool ResetInstanceRange(std::int32_t first, std::int32_t last);
  // The item that starts at or after from among the children of the category first..last
  // (the entries one group deeper); the index after it, -1 when there is none. clear
  // empties the value of every entry passed.
  std::int32_t NextTopLevelItem(std::int32_t first, std::int32_t last, std::int32_t from, ItemRange& out,
                                bool clear) const;
  // The category that directly encloses variable; variable itself when there is none.
  CVariable& FindEnclosingVariable(CVariable& variable) const;

  // Instance report (types/InstanceReport.cpp). The report in the records' encoding:
  // the data file path (empty for a text), the type's and the instance's names; a
  // record per instance entry but group ends, a top-level list's followed by those of
  // its elements; last a closing record of zeros.
  std::u16string WriteInstanceDump() const;
  // Sends the report to the viewer that handleText names; nothing for an empty text.
  // Never reports a failure.
  void ReportInstanceToVisualizer(const std::u16string& handleText) const;

  // Message locations in the TYPE source.
  // At the item's source text, searched backwards from its offset.
  TypeMessageLocation MakeItemLocation(const TypeItem& item) const;
  TypeMessageLocation MakeLineLocation(std::int32_t line) const;
  TypeMessageLocation MakeDeclarationLocation(const TypeDeclarationEntry& entry) const;
  // As MakeLineLocation, naming text as the subject.
  TypeMessageLocation MakeLineTextLocation(const std::u16string& text, std::int32_t line) const;
  // Entries first..last as a data message names them: the item where its TYPE file
  // declares it and the input at its cursor.
  DataMessageLocation MakeDataLocation(std::int32_t first, std::int32_t last) const;
  // Appends each of types and, depth first, the types it refers to; a type already in
  // out is not followed again.
  static void CollectReferencedTypes(std::vector<const CTypeSchema*>& out,
                                     const std::vector<CTypeSchema*>& types);

protected:
  NamedInstanceMap& MutableNamedInstances() { return namedInstances_; }

private:
  using ListStack = std::vector<CVariableZOPCategoryList*>;

  void DropInstance();

  // Instantiation.
  bool InstantiateItem(TypeItem& item, std::int32_t& depth, std::u16string& prefix);
  bool InstantiateCategory(TypeItem& item, std::int32_t& depth, std::u16string& prefix);
  bool RejectItem(const TypeItem& item);
  // The element counts a category needs, and literals that are not empty (a normal one
  // not blank either); false after reporting.
  bool CheckCategoryRule(const TypeItem& item);
  bool CheckLiteral(const TypeItem& item);

  // Registration pass over the instance vector.
  bool RegisterRange(std::int32_t first, std::int32_t last, ListStack& lists);
  bool RegisterGroup(std::int32_t first, std::int32_t last, ListStack& lists);
  bool RegisterSingle(std::int32_t index, ListStack& lists);
  bool RegisterInstanceVariable(CVariable& variable, ListStack& lists);

  void SetElementTypeName(CVariableZOPCategoryList& list);

  std::vector<InstanceEntry> entries_;
  std::shared_ptr<InstanceStore> store_;
  CVRString input_;
  bool takeName_ = true;
  bool useInstanceName_ = false;
  DeclarationList declarations_;
  DeclarationList allDeclarations_;
  std::vector<CTypeSchema*> sourceSchemas_;
  NamedInstanceMap namedInstances_;
};

} // namespace zop
