// TypeItem: one literal, element or structure category of a TYPE declaration; a
// category holds its items as children, by value. TypeDeclarationEntry: one declared
// type of a type schema, with the root item of its declaration.
#pragma once

#include "variables/VariableKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zop {

class CVariable;

enum class TypeItemForm : std::int32_t {
  Unset = 1,
  EscapedLiteral = 2,    // "text"
  NormalLiteral = 3,     // 'text'
  TypedElement = 4,      // name::INTEGER, name::SubType
  ColonPairElement = 5,  // name::A:B
  DollarElement = 6,     // name::$K$
  DollarPairElement = 7, // name::$A:K$
  Category = 8,          // name::SEQUENCE{ ... }
};

// The elementKind of a TypedElement whose type is another declared type.
inline constexpr VariableKind kSubtypeReferenceKind = VariableKind::SubTypeIdentifier;

// One token of an item: the scanner's read offset after it, the token as scanned and the
// value taken from it.
struct TypeItemGroup {
  std::int32_t offset = -1;
  std::u16string source;
  std::u16string value;
};

struct TypeItem {
  TypeItem() = default;
  TypeItem(const TypeItem& other) = default;
  TypeItem(TypeItem&& other) noexcept = default;
  // Safe when other lies inside this item's own subtree.
  TypeItem& operator=(const TypeItem& other);
  TypeItem& operator=(TypeItem&& other) noexcept = default;
  ~TypeItem() = default;

  // Back to a fresh item: no children, no variable.
  void Reset() { *this = TypeItem(); }

  bool IsCategory() const { return form == TypeItemForm::Category; }
  bool IsLiteral() const {
    return form == TypeItemForm::EscapedLiteral || form == TypeItemForm::NormalLiteral;
  }
  bool IsSubtypeReference() const {
    return form == TypeItemForm::TypedElement && elementKind == kSubtypeReferenceKind;
  }

  TypeItemForm form = TypeItemForm::Unset;
  std::int32_t literalMarked = 0; // written between << and >>
  std::int32_t line = -1;
  std::int32_t offset = -1; // messages about the item point here
  std::u16string sourceText;  // searched backwards from offset
  TypeItemGroup nameGroup;
  TypeItemGroup typeGroup; // type word or sub-type name; a category's keyword as source
  TypeItemGroup literalGroup;
  TypeItemGroup firstPartGroup;
  TypeItemGroup secondPartGroup;
  TypeItemGroup dollarPartGroup;
  VariableKind elementKind = VariableKind::Unknown;  // TypedElement: STRING to WHITESPACES, or 33
  std::u16string originTypeName;                       // the declared type this item stands for
  VariableKind categoryKind = VariableKind::Unknown; // Category: SEQUENCE to RECURSION
  CVariable* boundVariable = nullptr;                // built by the instance; not owned
  std::vector<TypeItem> children;
};

struct TypeDeclarationEntry {
  // The same entry with a root item of its own, a deep copy of this one's.
  TypeDeclarationEntry DeepCopy() const;

  std::u16string name; // compared with references; renamed by SetTypeName
  std::int32_t line = -1;
  std::int32_t offset = -1;
  std::u16string declaredName;
  // A category. Copies of the entry share it; it goes with the last of them.
  std::shared_ptr<TypeItem> rootItem;
};

// Ordinal order of the names.
inline bool CompareDeclarationNames(const TypeDeclarationEntry& a, const TypeDeclarationEntry& b) {
  return a.name < b.name;
}

} // namespace zop
