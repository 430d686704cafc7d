// Instantiation: one variable per item of the root declaration, in the instance vector
// depth first, named after the element names.
#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/CategoryVariables.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"

namespace zop {
namespace {

// Both index arguments get the position the variable will take in the entry vector, since an
// element fills a single entry. Null for any other kind, which InstantiateItem turns into a
// rejection.
std::unique_ptr<CVariable> MakeElementary(VariableKind kind, std::int32_t group, std::int32_t index) {
  switch (kind) {
  case VariableKind::String:
    return std::make_unique<CVariableZOPString>(group, index, index);
  case VariableKind::Integer:
    return std::make_unique<CVariableZOPInteger>(group, index, index);
  case VariableKind::Float:
    return std::make_unique<CVariableZOPFloat>(group, index, index);
  case VariableKind::Bool:
    return std::make_unique<CVariableZOPBool>(group, index, index);
  case VariableKind::Identifier:
    return std::make_unique<CVariableZOPIdentifier>(group, index, index);
  case VariableKind::WhiteSpaces:
    return std::make_unique<CVariableZOPWhiteSpace>(group, index, index);
  case kSubtypeReferenceKind:
    return std::make_unique<CVariableZOPRecursionIdentifier>(group, index, index);
  default:
    return nullptr;
  }
}

// No index is passed, unlike for elements: where a category ends is known only after its children
// are built, so InstantiateCategory sets the range then. A new category kind needs a case here, or
// its items are rejected.
std::unique_ptr<CVariable> MakeCategory(VariableKind kind, std::int32_t group) {
  switch (kind) {
  case VariableKind::Sequence:
    return std::make_unique<CVariableZOPCategorySequence>(group);
  case VariableKind::AddOn:
    return std::make_unique<CVariableZOPCategoryAddOn>(group);
  case VariableKind::Nested:
    return std::make_unique<CVariableZOPCategoryNested>(group);
  case VariableKind::List:
    return std::make_unique<CVariableZOPCategoryList>(group);
  case VariableKind::Choice:
    return std::make_unique<CVariableZOPCategoryChoice>(group);
  case VariableKind::Permutation:
    return std::make_unique<CVariableZOPCategoryPermutation>(group);
  case VariableKind::Distance:
    return std::make_unique<CVariableZOPCategoryDistance>(group);
  case VariableKind::CategoryStream:
    return std::make_unique<CVariableZOPCategoryStream>(group);
  case VariableKind::Option:
    return std::make_unique<CVariableZOPCategoryOption>(group);
  case VariableKind::Line:
    return std::make_unique<CVariableZOPCategoryLine>(group);
  case VariableKind::Recursion:
    return std::make_unique<CVariableZOPCategoryRecursion>(group);
  default:
    return nullptr;
  }
}

// "::A:B", "::$K$", "::$A:K$": the reference forms this version does not instantiate.
std::u16string FeatureText(const TypeItem& item) {
  switch (item.form) {
  case TypeItemForm::ColonPairElement:
    return u"::" + item.firstPartGroup.value + u":" + item.secondPartGroup.value;
  case TypeItemForm::DollarElement:
    return u"::$" + item.dollarPartGroup.value + u"$";
  case TypeItemForm::DollarPairElement:
    return u"::$" + item.firstPartGroup.value + u":" + item.dollarPartGroup.value + u"$";
  default:
    return u"::" + item.sourceText;
  }
}

// The number of elements a category kind needs; NESTED also needs literals at both ends.
std::size_t MinimumElements(VariableKind kind) {
  switch (kind) {
  case VariableKind::Choice:
  case VariableKind::Nested:
    return 2;
  case VariableKind::Distance:
  case VariableKind::CategoryStream:
  case VariableKind::Recursion:
    return 0;
  default: // LINE too: a line of nothing never matches
    return 1;
  }
}

// Clears the whole tree before a build. InstantiateItem resets each item it visits, but a build
// that fails halfway never visits the rest, and those would keep pointers to variables of an
// earlier instance.
void UnbindTree(TypeItem& item) {
  item.boundVariable = nullptr;
  for (TypeItem& child : item.children)
    UnbindTree(child);
}

} // namespace

bool CTypeSchema::CreateInstance(const std::u16string& instanceName) {
  DropInstance();
  SetInstanceName(instanceName);
  // The first category built uses this flag up, so it is set for each new instance. Both flags
  // must be set before BuildInstance, which reads them while it names the root.
  takeName_ = true;
  useInstanceName_ = true;
  return BuildInstance();
}

// Works in two passes: the item tree is first flattened into entries_, then the finished entries
// are registered. The second pass needs complete index ranges, so it starts only after the whole
// tree was instantiated. False means that a step failed, and what was built up to then is not
// removed here.
bool CTypeSchema::BuildInstance() {
  DropInstance();
  store_ = std::make_shared<InstanceStore>();
  if (!declarations_.empty() && declarations_.front().rootItem) {
    TypeItem& root = *declarations_.front().rootItem;
    UnbindTree(root);
    // The instance name replaces the root's element name in the declaration itself;
    // InstantiateCategory reads it from there as the start of all qualified names.
    if (useInstanceName_)
      root.nameGroup.value = GetInstanceName();
    std::int32_t depth = 1;
    std::u16string prefix;
    if (!InstantiateCategory(root, depth, prefix))
      return false;
  }
  ListStack lists;
  // The last index is inclusive: a root holding two literals makes entries 0 to 3, its begin and
  // end markers included.
  if (!RegisterRange(0, static_cast<std::int32_t>(entries_.size()) - 1, lists))
    return false;
  SetListElementTypeNames();
  return true;
}

// Adds one entry for a literal or an element and hands categories on to InstantiateCategory. False
// after a reported problem; the failure passes up through every level to BuildInstance, so depth
// and prefix are not restored on that way.
bool CTypeSchema::InstantiateItem(TypeItem& item, std::int32_t& depth, std::u16string& prefix) {
  item.boundVariable = nullptr;
  if (item.IsCategory())
    return InstantiateCategory(item, depth, prefix);

  // Taken before the entry is appended, so it is the position that entry gets. Nothing may be
  // added to entries_ in between.
  const auto index = static_cast<std::int32_t>(entries_.size());
  CVariable* variable = nullptr;
  if (item.IsLiteral()) {
    std::unique_ptr<CVariable> literal;
    if (item.form == TypeItemForm::EscapedLiteral)
      literal = std::make_unique<CVariableLiteralWWS>(depth, index, index);
    else
      literal = std::make_unique<CVariableLiteralNWS>(depth, index, index);
    variable = &store_->Adopt(std::move(literal));
    variable->CreateValue();
    variable->SetInstanceSchema(this);
    variable->SetLiteralFlag(item.literalMarked != 0);
    variable->SetValue(item.literalGroup.value);
    variable->SetItemLine(item.line);
    variable->SetItemColumn(item.literalGroup.offset);
    variable->SetItemText(item.literalGroup.source);
    // Checked only after the variable is filled; a rejected literal is still bound and entered
    // before the build stops.
    if (!CheckLiteral(item)) {
      item.boundVariable = variable;
      entries_.push_back({variable, depth, EntryMarker::Single});
      return false;
    }
  } else if (item.form == TypeItemForm::TypedElement) {
    std::unique_ptr<CVariable> element = MakeElementary(item.elementKind, depth, index);
    if (!element)
      return RejectItem(item);
    variable = &store_->Adopt(std::move(element));
    variable->CreateValue();
    variable->SetInstanceSchema(this);
    variable->SetItemLine(item.line);
    variable->SetItemColumn(item.typeGroup.offset);
    variable->SetItemText(item.typeGroup.source);
    if (item.IsSubtypeReference())
      variable->SetItemLabel(item.typeGroup.value); // the type it parses again
    if (!item.nameGroup.value.empty()) {
      // The prefix itself stays unchanged, so siblings are not affected: under prefix "x:head" an
      // element "id" becomes "x:head:id".
      variable->SetName(prefix + u":" + item.nameGroup.value);
      if (!RegisterElementName(*variable, item))
        return false;
    }
  } else {
    return RejectItem(item);
  }
  item.boundVariable = variable;
  entries_.push_back({variable, depth, EntryMarker::Single});
  return true;
}

// Brackets the children's entries between a GroupBegin and a GroupEnd entry of the same depth. The
// prefix is extended for the children and put back at the end. The category rule is checked before
// any entry or name is made, so a rejected category leaves neither.
bool CTypeSchema::InstantiateCategory(TypeItem& item, std::int32_t& depth, std::u16string& prefix) {
  std::unique_ptr<CVariable> made = item.IsCategory() ? MakeCategory(item.categoryKind, depth) : nullptr;
  if (!made)
    return RejectItem(item);
  CVariable& variable = store_->Adopt(std::move(made));
  variable.CreateValue();
  variable.SetInstanceSchema(this);
  variable.SetItemLine(item.line);
  variable.SetItemColumn(item.typeGroup.offset);
  variable.SetItemText(item.typeGroup.source);
  if (item.categoryKind == VariableKind::Recursion)
    variable.SetValue(item.typeGroup.value);
  if (!CheckCategoryRule(item))
    return false;

  const std::u16string saved = prefix;
  // The position of the GroupBegin entry appended further down; the children follow from first +
  // 1.
  const auto first = static_cast<std::int32_t>(entries_.size());
  const std::u16string& elementName = item.nameGroup.value;
  if (takeName_) {
    // The root: it bears the type's name and starts the qualified names.
    takeName_ = false;
    item.originTypeName = GetName();
    // With the instance name "x" the qualified names start with "x"; without one, a root element
    // named "T" starts them with ":T".
    if (!elementName.empty())
      prefix = useInstanceName_ ? elementName : u":" + elementName;
  } else if (!elementName.empty()) {
    // A category without a name leaves the prefix alone, so its elements are named as if they
    // stood directly in the enclosing category and must differ from the names there.
    prefix += u":" + elementName;
  }
  // A RECURSION stands for the type it holds, which recursion identifiers look for.
  const bool recursion = item.categoryKind == VariableKind::Recursion && item.originTypeName.empty();
  // For a category inlined from a sub-type this is the sub-type's name, for the root the schema's
  // name. SetElementTypeName later reads the label to name a list's element type.
  variable.SetItemLabel(recursion ? item.typeGroup.value : item.originTypeName);
  if (!elementName.empty()) {
    variable.SetName(prefix);
    if (!RegisterElementName(variable, item))
      return false;
  }
  entries_.push_back({&variable, depth, EntryMarker::GroupBegin});
  item.boundVariable = &variable;

  ++depth;
  for (TypeItem& child : item.children)
    if (!InstantiateItem(child, depth, prefix))
      return false;
  --depth;

  // The end is the position of the GroupEnd entry appended next. A category that begins at entry 2
  // and holds one element at 3 gets the range 2 to 4.
  variable.SetIndexRange(first, static_cast<std::int32_t>(entries_.size()));
  entries_.push_back({&variable, depth, EntryMarker::GroupEnd});
  prefix = saved;
  return true;
}

// Reports at most one problem per category. The count comes first, which also makes front() and
// back() valid for NESTED: with a single item it fails on the count, and with two non-literals
// only the opening one is reported.
bool CTypeSchema::CheckCategoryRule(const TypeItem& item) {
  int id = 0;
  const std::size_t count = item.children.size();
  if (count < MinimumElements(item.categoryKind))
    id = MinimumElements(item.categoryKind) == 2 ? msg::ERR_DECL_TYPE_CAT_3 : msg::ERR_DECL_TYPE_CAT_2;
  else if (item.categoryKind == VariableKind::Nested && !item.children.front().IsLiteral())
    id = msg::ERR_DECL_TYPE_CAT_6;
  else if (item.categoryKind == VariableKind::Nested && !item.children.back().IsLiteral())
    id = msg::ERR_DECL_TYPE_CAT_7;
  if (id == 0)
    return true;
  TypeMessageLocation location = MakeItemLocation(item);
  location.subjectText = GetVariableKindName(item.categoryKind);
  CMessage message(id, location);
  message.Report();
  return false;
}

// Tests the text between the enclosing characters. Empty text is rejected for both literal forms,
// blank text only for a normal literal; an escaped one may consist of blanks.
bool CTypeSchema::CheckLiteral(const TypeItem& item) {
  const std::u16string text = StripEnclosingCharacters(item.literalGroup.value);
  int id = 0;
  if (text.empty())
    id = msg::ERR_DECL_TYPE_LIT_3;
  else if (item.form == TypeItemForm::NormalLiteral && IsBlank(text))
    id = msg::ERR_DECL_TYPE_LIT_4;
  if (id == 0)
    return true;
  CMessage message(id, MakeItemLocation(item));
  message.Report();
  return false;
}

bool CTypeSchema::RejectItem(const TypeItem& item) {
  TypeMessageLocation location = MakeItemLocation(item);
  location.featureText = FeatureText(item);
  CMessage message(msg::ERR_DECL_TYPE_ELSE_2, location);
  message.Report();
  return false;
}

// The name must be set on the variable before the call, as it is the key. The first holder of a
// name keeps it; a second one is reported and stops the build.
bool CTypeSchema::RegisterElementName(CVariable& variable, const TypeItem& item) {
  if (GetElementNameIndex().try_emplace(variable.GetName(), &variable).second)
    return true;
  // Point at the element name, not at the type.
  TypeItem at;
  at.nameGroup = item.nameGroup;
  at.typeGroup.value = item.typeGroup.value;
  at.offset = item.nameGroup.offset;
  at.sourceText = item.nameGroup.source;
  CMessage message(msg::ERR_DECL_TYPE_ELEM_6, MakeItemLocation(at));
  message.Report();
  return false;
}

// Starts from the named instances; lists held inside other lists are reached through the members
// in SetElementTypeName.
void CTypeSchema::SetListElementTypeNames() {
  for (const auto& [index, variable] : namedInstances_)
    if (CVariableZOPCategoryList* list = AsCategoryList(variable))
      SetElementTypeName(*list);
}

void CTypeSchema::SetElementTypeName(CVariableZOPCategoryList& list) {
  std::vector<ItemRange> items;
  // Leaves out the list's own begin and end entries. CheckCategoryRule demands at least one item
  // in a LIST, so the range is not empty.
  CollectTopLevelItems(list.GetFirstIndex() + 1, list.GetLastIndex() - 1, items);
  // Only a sole item with a label gives the list an element type: a LIST of one category inlined
  // from "Entry" gets "Entry", while a second top-level item leaves the text unset here.
  if (items.size() == 1 && items.front().variable && !items.front().variable->GetItemLabel().empty())
    list.SetAuxText(items.front().variable->GetItemLabel());
  for (const auto& [index, member] : list.GetMembers())
    if (CVariableZOPCategoryList* inner = AsCategoryList(member.variable))
      SetElementTypeName(*inner);
}

} // namespace zop
