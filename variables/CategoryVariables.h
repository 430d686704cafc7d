// The structure categories of a user type, except LIST (CVariableZOPCategoryList).
// Their value is the text the data parser matched. Pattern-side constructors take the
// variable's name; type-side constructors take the item's group number and leave the
// index range at -1/-1.
#pragma once

#include "variables/TextVariable.h"

#include <cstdint>
#include <string>

namespace zop {

// Like the classes below, it adds no data or behaviour to CTextVariable and differs only in the
// kind and item code it hands over. The argument's type picks the side: a string makes a pattern
// variable, an integer a type item.
class CVariableZOPCategorySequence final : public CTextVariable {
public:
  explicit CVariableZOPCategorySequence(std::u16string name)
      : CTextVariable(VariableKind::Sequence, std::move(name)) {}
  // Kind and item code come from two separate enumerations, so the compiler doesn't notice if they
  // name different categories. A new category has to pass a matching pair.
  explicit CVariableZOPCategorySequence(std::int32_t group)
      : CTextVariable(VariableKind::Sequence, TypeItemCode::Sequence, group) {}
};

class CVariableZOPCategoryAddOn final : public CTextVariable {
public:
  // Only the kind and the name are passed on this side; item code and group are left to the base
  // class.
  explicit CVariableZOPCategoryAddOn(std::u16string name)
      : CTextVariable(VariableKind::AddOn, std::move(name)) {}
  explicit CVariableZOPCategoryAddOn(std::int32_t group)
      : CTextVariable(VariableKind::AddOn, TypeItemCode::AddOn, group) {}
};

// The parser reads the content of this category through a narrowed window of the input, not
// through a copy.
class CVariableZOPCategoryNested final : public CTextVariable {
public:
  explicit CVariableZOPCategoryNested(std::u16string name)
      : CTextVariable(VariableKind::Nested, std::move(name)) {}
  explicit CVariableZOPCategoryNested(std::int32_t group)
      : CTextVariable(VariableKind::Nested, TypeItemCode::Nested, group) {}
};

class CVariableZOPCategoryChoice final : public CTextVariable {
public:
  explicit CVariableZOPCategoryChoice(std::u16string name)
      : CTextVariable(VariableKind::Choice, std::move(name)) {}
  // The group number goes to the base class unchanged and unchecked.
  explicit CVariableZOPCategoryChoice(std::int32_t group)
      : CTextVariable(VariableKind::Choice, TypeItemCode::Choice, group) {}
};

class CVariableZOPCategoryPermutation final : public CTextVariable {
public:
  // Taken by value and moved on, so a caller that gives up its string pays for no copy.
  explicit CVariableZOPCategoryPermutation(std::u16string name)
      : CTextVariable(VariableKind::Permutation, std::move(name)) {}
  explicit CVariableZOPCategoryPermutation(std::int32_t group)
      : CTextVariable(VariableKind::Permutation, TypeItemCode::Permutation, group) {}
};

class CVariableZOPCategoryDistance final : public CTextVariable {
public:
  explicit CVariableZOPCategoryDistance(std::u16string name)
      : CTextVariable(VariableKind::Distance, std::move(name)) {}
  explicit CVariableZOPCategoryDistance(std::int32_t group)
      : CTextVariable(VariableKind::Distance, TypeItemCode::Distance, group) {}
};

// Kind and item code are both spelled CategoryStream here, unlike the other classes, whose
// enumerators match the end of the class name.
class CVariableZOPCategoryStream final : public CTextVariable {
public:
  explicit CVariableZOPCategoryStream(std::u16string name)
      : CTextVariable(VariableKind::CategoryStream, std::move(name)) {}
  explicit CVariableZOPCategoryStream(std::int32_t group)
      : CTextVariable(VariableKind::CategoryStream, TypeItemCode::CategoryStream, group) {}
};

class CVariableZOPCategoryOption final : public CTextVariable {
public:
  // Explicit, so that a bare string is never turned into a variable by accident; the same goes for
  // the integer below.
  explicit CVariableZOPCategoryOption(std::u16string name)
      : CTextVariable(VariableKind::Option, std::move(name)) {}
  explicit CVariableZOPCategoryOption(std::int32_t group)
      : CTextVariable(VariableKind::Option, TypeItemCode::Option, group) {}
};

// Like NESTED, one line is read through a narrowed window, in which positions count from the
// line's first character.
class CVariableZOPCategoryLine final : public CTextVariable {
public:
  explicit CVariableZOPCategoryLine(std::u16string name)
      : CTextVariable(VariableKind::Line, std::move(name)) {}
  explicit CVariableZOPCategoryLine(std::int32_t group)
      : CTextVariable(VariableKind::Line, TypeItemCode::Line, group) {}
};

// Unlike the nine categories above, this one has no category word among the TypeToken codes, yet
// it has a kind and an item code like them.
class CVariableZOPCategoryRecursion final : public CTextVariable {
public:
  explicit CVariableZOPCategoryRecursion(std::u16string name)
      : CTextVariable(VariableKind::Recursion, std::move(name)) {}
  explicit CVariableZOPCategoryRecursion(std::int32_t group)
      : CTextVariable(VariableKind::Recursion, TypeItemCode::Recursion, group) {}
};

} // namespace zop
