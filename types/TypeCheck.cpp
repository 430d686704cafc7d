#include "types/TypeCheck.h"

#include "foundation/Text16.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "types/TypeSchema.h"
#include "variables/Variable.h"

#include <algorithm>
#include <utility>

namespace zop {
namespace {

// Calls visit for every sub-type reference among item's children, depth first; the
// root item itself is no reference.
template <typename Visit> void ForEachReference(const TypeItem& item, Visit&& visit) {
  for (const TypeItem& child : item.children) {
    if (child.IsCategory())
      ForEachReference(child, visit);
    else if (child.IsSubtypeReference())
      visit(child);
  }
}

} // namespace

bool CTypeSchema::Check(std::u16string& rootName, const CVREntity* mainEntity) {
  return CTypeCheck(*this, mainEntity).Run(rootName);
}

bool CTypeCheck::Run(std::u16string& rootName) {
  CTypeSchema::DeclarationList& declarations = schema_.GetDeclarations();
  if (declarations.empty())
    return false;
  ImportReferencedTypes();
  if (ReportDuplicateTypeNames())
    return false;
  BuildGraph();
  FindRecursiveReferences();
  if (ReportUndeclaredReference())
    return false;
  ResolveSubtypes();
  WarnUnusedSubtypes();
  if (!recursive_.empty() && declarations.front().rootItem)
    MarkRecursions(*declarations.front().rootItem);
  schema_.KeepRootDeclaration();
  rootName = declarations.back().name;
  return schema_.BuildInstance();
}

// Every referenced name that no declaration bears is looked up among MAIN's types; each
// one found brings the whole first declaration list of its schema. Names MAIN does not
// know are left to the resolution to report. A schema whose instance is built has passed
// its own check: its one declaration is complete, recursions included, and is used as it
// is (settled); its references are for its own recursions and are not followed here.
void CTypeCheck::ImportReferencedTypes() {
  CTypeSchema::DeclarationList& declarations = schema_.GetDeclarations();
  std::unordered_set<std::u16string> declared;
  for (const TypeDeclarationEntry& entry : declarations)
    declared.insert(entry.name);
  std::unordered_set<std::u16string> seen;
  std::vector<std::u16string> missing;
  for (const TypeDeclarationEntry& entry : declarations) {
    if (!entry.rootItem)
      continue;
    ForEachReference(*entry.rootItem, [&](const TypeItem& reference) {
      const std::u16string& name = reference.typeGroup.value;
      if (!declared.contains(name) && seen.insert(name).second)
        missing.push_back(name);
    });
  }
  std::sort(missing.begin(), missing.end());

  for (const std::u16string& name : missing) {
    if (declared.contains(name))
      continue; // brought by the schema of an earlier name
    CTypeSchema* source = FindMainType(name);
    if (!source || source == &schema_)
      continue;
    const bool checked = source->GetRootVariable() != nullptr;
    for (const TypeDeclarationEntry& entry : source->GetDeclarations()) {
      declarations.push_back(entry.DeepCopy());
      schema_.GetSourceSchemas().push_back(source);
      declared.insert(entry.name);
      if (checked)
        settled_.insert(entry.name);
    }
  }
}

// ERR_DECL_SCRIPT_VAR_2 for every declaration whose name an earlier one bears, naming the line of
// the declaration before it; in name order, then in declaration order.
bool CTypeCheck::ReportDuplicateTypeNames() {
  const CTypeSchema::DeclarationList& declarations = schema_.GetDeclarations();
  std::unordered_map<std::u16string, std::size_t> last; // name -> latest declaration
  std::vector<std::pair<std::size_t, std::size_t>> duplicates; // declaration, the one before
  for (std::size_t i = 0; i < declarations.size(); ++i) {
    auto [it, added] = last.try_emplace(declarations[i].name, i);
    if (added)
      continue;
    duplicates.emplace_back(i, it->second);
    it->second = i;
  }
  std::stable_sort(duplicates.begin(), duplicates.end(), [&](const auto& a, const auto& b) {
    return CompareDeclarationNames(declarations[a.first], declarations[b.first]);
  });
  for (const auto& [index, previous] : duplicates) {
    CMessage message(msg::ERR_DECL_SCRIPT_VAR_2, schema_.MakeDeclarationLocation(declarations[index]));
    // The type location has no field for the related line.
    SetMessageParameter(ERRSTR_LINE_RELATED_NUMBER, ToText(declarations[previous].line));
    message.Report();
  }
  return !duplicates.empty();
}

// One node per declaration (the names are unique by now), with the references of its
// items in order.
void CTypeCheck::BuildGraph() {
  const CTypeSchema::DeclarationList& declarations = schema_.GetDeclarations();
  nodes_.resize(declarations.size());
  for (std::size_t i = 0; i < declarations.size(); ++i)
    nodeIndex_.emplace(declarations[i].name, static_cast<std::int32_t>(i));
  for (Node& node : nodes_) {
    const auto index = static_cast<std::int32_t>(&node - nodes_.data());
    const TypeItem* root = RootOf(index);
    if (!root || IsSettled(index))
      continue;
    ForEachReference(*root, [&](const TypeItem& reference) {
      used_.insert(reference.typeGroup.value);
      node.targets.push_back(FindNode(reference.typeGroup.value));
    });
  }
}

// A reference to a type already on the walk's path closes a cycle: that type's
// references stay. The walk starts at the root's items, so the root itself is on the
// path only once a reference led to it; then every declaration the root does not reach
// is walked too, so that every cycle holds a type whose references stay. Each
// declaration is walked once.
void CTypeCheck::FindRecursiveReferences() {
  const std::int32_t root = 0;
  for (std::int32_t target : nodes_[root].targets)
    if (target >= 0 && nodes_[target].order < 0)
      Walk(target, true);
  nodes_[root].fromRoot = true;
  for (std::int32_t node = 0; node < static_cast<std::int32_t>(nodes_.size()); ++node)
    if (nodes_[node].order < 0)
      Walk(node, false);
}

// Depth first without recursion; the strongly connected parts are gathered on the way
// (Tarjan), to find the cycles the root does not reach.
void CTypeCheck::Walk(std::int32_t start, bool fromRoot) {
  std::vector<std::pair<std::int32_t, std::size_t>> frames; // node, next target
  std::vector<std::int32_t> stack;
  auto enter = [&](std::int32_t index) {
    Node& node = nodes_[index];
    node.order = node.lowLink = visits_++;
    node.onPath = node.onStack = true;
    node.fromRoot = fromRoot;
    stack.push_back(index);
    frames.emplace_back(index, 0);
  };

  enter(start);
  while (!frames.empty()) {
    const std::int32_t current = frames.back().first;
    Node& node = nodes_[current];
    if (frames.back().second < node.targets.size()) {
      const std::int32_t target = node.targets[frames.back().second++];
      if (target < 0)
        continue;
      Node& next = nodes_[target];
      if (next.order < 0) {
        enter(target);
        continue;
      }
      if (next.onPath)
        recursive_.insert(target);
      if (next.onStack)
        node.lowLink = std::min(node.lowLink, next.order);
      continue;
    }

    node.onPath = false;
    finishOrder_.push_back(current);
    frames.pop_back();
    if (!frames.empty()) {
      Node& parent = nodes_[frames.back().first];
      parent.lowLink = std::min(parent.lowLink, node.lowLink);
    }
    if (node.lowLink != node.order)
      continue;
    // current heads a strongly connected part: the nodes above it on the stack.
    auto first = stack.end();
    do
      --first;
    while (*first != current);
    const bool cycle = stack.end() - first > 1 || recursive_.contains(current);
    for (auto it = first; it != stack.end(); ++it) {
      nodes_[*it].onStack = false;
      nodes_[*it].onCycle = cycle && !nodes_[*it].fromRoot;
    }
    stack.erase(first, stack.end());
  }
}

// ERR_DECL_TYPE_ELEM_3 for the first reference, in declaration order, to a type declared nowhere.
bool CTypeCheck::ReportUndeclaredReference() {
  for (std::int32_t node = 0; node < static_cast<std::int32_t>(nodes_.size()); ++node) {
    const TypeItem* root = IsSettled(node) ? nullptr : RootOf(node);
    if (root && FindUndeclared(*root))
      return true;
  }
  return false;
}

bool CTypeCheck::FindUndeclared(const TypeItem& item) {
  for (const TypeItem& child : item.children) {
    if (child.IsCategory()) {
      if (FindUndeclared(child))
        return true;
      continue;
    }
    if (!child.IsSubtypeReference() || FindNode(child.typeGroup.value) >= 0)
      continue;
    CMessage message(msg::ERR_DECL_TYPE_ELEM_3, schema_.MakeItemLocation(child));
    message.Report();
    return true;
  }
  return false;
}

// In the walk's finishing order a type comes after every type it inlines, so each
// declaration is resolved once, from declarations that are resolved already.
void CTypeCheck::ResolveSubtypes() {
  for (std::int32_t node : finishOrder_)
    if (TypeItem* root = IsSettled(node) ? nullptr : RootOf(node))
      for (TypeItem& child : root->children)
        ResolveItem(child);
}

// A reference becomes a copy of its type's root category, named as the element was.
void CTypeCheck::ResolveItem(TypeItem& item) {
  if (item.IsCategory()) {
    for (TypeItem& child : item.children)
      ResolveItem(child);
    return;
  }
  if (!item.IsSubtypeReference())
    return;
  const std::int32_t node = FindNode(item.typeGroup.value);
  const TypeItem* target = node >= 0 && !recursive_.contains(node) ? RootOf(node) : nullptr;
  if (!target)
    return;
  TypeItem inlined = *target;
  inlined.nameGroup = item.nameGroup;
  inlined.originTypeName = item.typeGroup.value;
  inlined.typeGroup.value.clear();
  item = std::move(inlined);
}

// WARN_DECL_TYPE_ELSE_4 for each sub-type nothing references, and for each one on a cycle that the
// root does not reach; in name order.
void CTypeCheck::WarnUnusedSubtypes() {
  const CTypeSchema::DeclarationList& declarations = schema_.GetDeclarations();
  std::vector<std::int32_t> unused;
  for (std::int32_t node = 1; node < static_cast<std::int32_t>(nodes_.size()); ++node)
    if (!used_.contains(declarations[node].name) || nodes_[node].onCycle)
      unused.push_back(node);
  std::sort(unused.begin(), unused.end(), [&](std::int32_t a, std::int32_t b) {
    return CompareDeclarationNames(declarations[a], declarations[b]);
  });
  for (std::int32_t node : unused) {
    CMessage message(msg::WARN_DECL_TYPE_ELSE_4, schema_.MakeDeclarationLocation(declarations[node]));
    message.Report();
  }
}

// What still references a sub-type becomes a RECURSION category holding that type's
// items; a reference to the root stays.
void CTypeCheck::MarkRecursions(TypeItem& item) {
  const std::u16string& rootName = schema_.GetDeclarations().front().name;
  for (TypeItem& child : item.children) {
    if (child.IsCategory() && settled_.contains(child.originTypeName))
      continue; // a copy of a type checked before: left as its check made it
    if (child.IsCategory()) {
      MarkRecursions(child);
      continue;
    }
    if (!child.IsSubtypeReference() || child.typeGroup.value == rootName)
      continue;
    const TypeItem* target = RootOf(FindNode(child.typeGroup.value));
    if (!target)
      continue;
    child.children = target->children;
    child.form = TypeItemForm::Category;
    child.categoryKind = VariableKind::Recursion;
    child.elementKind = VariableKind::Unknown;
  }
}

// The schema MAIN holds under a ZOP:TYPE variable whose type is name; null without.
CTypeSchema* CTypeCheck::FindMainType(const std::u16string& name) const {
  if (!mainEntity_)
    return nullptr;
  CVariable* variable = mainEntity_->GetVariables().FindTypeSchema(name);
  return variable ? dynamic_cast<CTypeSchema*>(variable->GetTypeSchema()) : nullptr;
}

bool CTypeCheck::IsSettled(std::int32_t node) const {
  return settled_.contains(schema_.GetDeclarations()[node].name);
}

TypeItem* CTypeCheck::RootOf(std::int32_t node) const {
  if (node < 0)
    return nullptr;
  return schema_.GetDeclarations()[node].rootItem.get();
}

std::int32_t CTypeCheck::FindNode(const std::u16string& name) const {
  auto it = nodeIndex_.find(name);
  return it == nodeIndex_.end() ? -1 : it->second;
}

} // namespace zop
