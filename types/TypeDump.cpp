/*
 * Prints a schema's declarations as indented text, reading the item tree and changing none of it.
 * Dump goes through the declarations in list order; each prints its name, its root category's
 * header at depth 1 and the root's children from depth 2. DumpTypeItem calls itself for nested
 * categories, and one depth counter is shared by reference through that whole descent.
 */
#include "types/TypeDump.h"

#include "runtime/ConsoleOutput.h"
#include "types/TypeSchema.h"

namespace zop {
namespace {

constexpr int kNameColour = kColourLightMagenta;

void Write(const std::u16string& text) { PrintPlainText(text); }

// Depth 2 gives 8 blanks. The guard also keeps a negative depth from turning into a huge unsigned
// length.
void WriteIndent(std::int32_t depth) {
  if (depth > 0)
    Write(std::u16string(static_cast<std::size_t>(depth) * 4, u' '));
}

// Tests a range of enumerators, so the kinds from String to WhiteSpaces must stay consecutive in
// VariableKind. DumpTypeItem writes "::" before the type for these kinds and ":" for the others.
bool IsElementaryOrReference(VariableKind kind) {
  return (kind >= VariableKind::String && kind <= VariableKind::WhiteSpaces) ||
         kind == kSubtypeReferenceKind;
}

} // namespace

void CTypeSchema::Dump() const {
  Write(u"\n");
  for (const TypeDeclarationEntry& entry : GetDeclarations())
    DumpTypeDeclaration(entry);
}

void DumpTypeDeclaration(const TypeDeclarationEntry& entry) {
  Write(u"\n" + entry.name + u" = \n");
  if (entry.rootItem) {
    DumpTypeItemHeader(*entry.rootItem, 1);
    std::int32_t depth = 2;
    for (const TypeItem& child : entry.rootItem->children)
      DumpTypeItem(child, depth);
  }
  Write(u"\n");
}

void DumpTypeItemHeader(const TypeItem& item, std::int32_t depth) {
  WriteIndent(depth);
  WriteColoredText(kNameColour, item.nameGroup.value);
  if (item.categoryKind == VariableKind::Recursion)
    Write(u"::" + item.typeGroup.value);
  else
    Write(u"::" + GetVariableKindName(item.categoryKind));
  if (!item.originTypeName.empty())
    Write(u" - " + item.originTypeName + u"\n");
  Write(u"\n");
}

void DumpTypeItem(const TypeItem& item, std::int32_t& depth) {
  switch (item.form) {
  case TypeItemForm::EscapedLiteral:
  case TypeItemForm::NormalLiteral:
    WriteIndent(depth);
    Write(item.literalGroup.value + u"\n");
    return;
  case TypeItemForm::TypedElement:
    WriteIndent(depth);
    WriteColoredText(kNameColour, item.nameGroup.value);
    Write((IsElementaryOrReference(item.elementKind) ? u"::" : u":") + item.typeGroup.value + u"\n");
    return;
  case TypeItemForm::ColonPairElement:
    WriteIndent(depth);
    Write(item.nameGroup.value + u":" + item.firstPartGroup.value + u"::" + item.secondPartGroup.value + u"\n");
    return;
  case TypeItemForm::DollarElement:
    WriteIndent(depth);
    Write(item.nameGroup.value + u":" + item.dollarPartGroup.value + u"\n");
    return;
  case TypeItemForm::DollarPairElement:
    WriteIndent(depth);
    Write(item.nameGroup.value + u":" + item.firstPartGroup.value + u"::" + item.dollarPartGroup.value + u"\n");
    return;
  case TypeItemForm::Category:
    DumpTypeItemHeader(item, depth);
    ++depth;
    for (const TypeItem& child : item.children)
      DumpTypeItem(child, depth);
    // Restores the shared counter, so that the next sibling prints at this category's level again.
    --depth;
    return;
  case TypeItemForm::Unset:
    return;
  }
}

} // namespace zop
