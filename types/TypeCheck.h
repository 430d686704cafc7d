// The check of a parsed type schema (CTypeSchema::Check): it imports the types that the
// MAIN script declares (a type MAIN checked already comes as that check left it), rejects duplicate and undeclared type names, inlines every
// sub-type reference that closes no cycle, keeps the others as references (a reference
// to the root) or RECURSION categories (a reference to a sub-type), warns about sub-types
// nothing uses, keeps the root declaration alone in the first list and builds the
// instance.
//
// Declarations are found by name through an index, and the reference graph is walked
// once, so the cost grows with the size of the declarations and of the inlined result.
#pragma once

#include "types/TypeItem.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zop {

class CTypeSchema;
class CVREntity;

// The working state of one check of one schema.
class CTypeCheck {
public:
  // mainEntity, when given, is the MAIN script whose ZOP:TYPE variables supply the types
  // that schema references but does not declare.
  CTypeCheck(CTypeSchema& schema, const CVREntity* mainEntity) : schema_(schema), mainEntity_(mainEntity) {}
  CTypeCheck(const CTypeCheck&) = delete;
  CTypeCheck& operator=(const CTypeCheck&) = delete;

  // False without declarations (no message) or after reporting why; rootName receives
  // the root type's name once the resolution succeeded.
  bool Run(std::u16string& rootName);

private:
  // One declaration (by then each name is declared once), with its references.
  struct Node {
    std::vector<std::int32_t> targets; // nodes referenced, in item order; -1 undeclared
    std::int32_t lowLink = -1;
    std::int32_t order = -1; // discovery order; -1 not visited yet
    bool onPath = false;
    bool onStack = false;
    bool fromRoot = false; // reached from the root's items
    bool onCycle = false;  // part of a cycle the root does not reach
  };

  // Import.
  void ImportReferencedTypes();
  // Duplicates: true after reporting one or more.
  bool ReportDuplicateTypeNames();
  void BuildGraph();
  // Recursion search.
  void FindRecursiveReferences();
  void Walk(std::int32_t start, bool fromRoot);
  // Resolution.
  bool ReportUndeclaredReference();
  bool FindUndeclared(const TypeItem& item);
  void ResolveSubtypes();
  void ResolveItem(TypeItem& item);
  void WarnUnusedSubtypes();
  void MarkRecursions(TypeItem& item);

  CTypeSchema* FindMainType(const std::u16string& name) const;
  // Imported from a schema that passed its check: used as it is.
  bool IsSettled(std::int32_t node) const;
  TypeItem* RootOf(std::int32_t node) const;
  std::int32_t FindNode(const std::u16string& name) const;

  CTypeSchema& schema_;
  const CVREntity* mainEntity_;
  std::unordered_map<std::u16string, std::int32_t> nodeIndex_; // name -> node
  std::vector<Node> nodes_;
  std::vector<std::int32_t> finishOrder_;
  std::unordered_set<std::int32_t> recursive_; // nodes whose references stay
  std::unordered_set<std::u16string> used_;      // every name a reference uses
  std::unordered_set<std::u16string> settled_;   // declarations imported checked
  std::int32_t visits_ = 0;
};

} // namespace zop
