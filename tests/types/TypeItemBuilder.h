// Item trees for tests, built the way the TYPE parser fills them.
#pragma once

#include "types/TypeItem.h"

#include <string>
#include <utility>
#include <vector>

namespace zop::test {

// Source and value get the same text. The offset is -1 unless given, as these trees come from no
// text; a test of reported positions sets it afterwards.
inline TypeItemGroup Group(const std::u16string& text, std::int32_t offset = -1) {
  return TypeItemGroup{offset, text, text};
}

// name::INTEGER and the like; an empty name for an anonymous element.
inline TypeItem Element(const std::u16string& name, VariableKind kind, const std::u16string& typeWord = u"T") {
  TypeItem item;
  item.form = TypeItemForm::TypedElement;
  if (!name.empty())
    item.nameGroup = Group(name);
  // The word is only text here. The kind is passed separately, so callers that care about the kind
  // alone can leave the default T.
  item.typeGroup = Group(typeWord);
  item.elementKind = kind;
  item.sourceText = typeWord;
  return item;
}

// name::INTEGER with the kind its keyword gives; name::Other for any other word, a
// sub-type reference.
inline TypeItem Typed(const std::u16string& name, const std::u16string& word) {
  static const std::pair<const char16_t*, VariableKind> kKeywords[] = {
      {u"STRING", VariableKind::String}, {u"INTEGER", VariableKind::Integer},
      {u"FLOAT", VariableKind::Float},   {u"BOOL", VariableKind::Bool},
      {u"IDENTIFIER", VariableKind::Identifier}, {u"WHITESPACES", VariableKind::WhiteSpaces}};
  // The comparison is exact, so INTEGER is a keyword while Integer or a misspelt word silently
  // becomes a reference to a sub-type.
  for (const auto& [keyword, kind] : kKeywords)
    if (word == keyword)
      return Element(name, kind, word);
  return Element(name, kSubtypeReferenceKind, word);
}

// Unlike Typed, this makes a reference whatever the word is, even a keyword.
inline TypeItem SubtypeReference(const std::u16string& name, const std::u16string& typeName) {
  return Element(name, kSubtypeReferenceKind, typeName);
}

// The forms ::A:B, ::$K$ and ::$A:K$; empty parts stay unset.
inline TypeItem Reference(TypeItemForm form, const std::u16string& name, const std::u16string& first,
                          const std::u16string& second, const std::u16string& dollar) {
  TypeItem item;
  item.form = form;
  // Set without a test for an empty name, unlike in Element and Category, so the name group always
  // holds the given text here.
  item.nameGroup = Group(name);
  if (!first.empty())
    item.firstPartGroup = Group(first);
  if (!second.empty())
    item.secondPartGroup = Group(second);
  if (!dollar.empty())
    item.dollarPartGroup = Group(dollar);
  return item;
}

// text with its quotes: 'x' gives a normal literal, "x" an escaped one.
inline TypeItem Literal(const std::u16string& text, bool marked = false) {
  TypeItem item;
  // The form follows from the opening quote alone; marked is independent of it and has to be
  // passed along for a literal that should carry the flag.
  item.form = text.starts_with(u"\"") ? TypeItemForm::EscapedLiteral : TypeItemForm::NormalLiteral;
  item.literalMarked = marked ? 1 : 0;
  item.literalGroup = Group(text);
  item.sourceText = text;
  return item;
}

inline TypeItem Category(VariableKind kind, const std::u16string& name, std::vector<TypeItem> children,
                         const std::u16string& origin = u"") {
  TypeItem item;
  item.form = TypeItemForm::Category;
  if (!name.empty())
    item.nameGroup = Group(name);
  // Only the source is filled. A recursion's name is read from the value, so tests that build one
  // set typeGroup.value themselves.
  item.typeGroup.source = u"CATEGORY";
  item.categoryKind = kind;
  // Left empty for a category written in place; a name here makes the category look like an
  // inlined sub-type, which the dump and the list tests depend on.
  item.originTypeName = origin;
  item.children = std::move(children);
  return item;
}

inline TypeItem Sequence(const std::u16string& name, std::vector<TypeItem> children) {
  return Category(VariableKind::Sequence, name, std::move(children));
}

inline TypeItem Choice(const std::u16string& name, std::vector<TypeItem> children) {
  return Category(VariableKind::Choice, name, std::move(children));
}

inline TypeItem Option(const std::u16string& name, std::vector<TypeItem> children) {
  return Category(VariableKind::Option, name, std::move(children));
}

inline TypeItem List(const std::u16string& name, std::vector<TypeItem> children) {
  return Category(VariableKind::List, name, std::move(children));
}

inline TypeDeclarationEntry Declaration(const std::u16string& name, TypeItem root, std::int32_t line = 3) {
  TypeDeclarationEntry entry;
  entry.name = entry.declaredName = name;
  entry.line = line;
  // The root is taken by value and moved into its own allocation, so two declarations made from
  // one item do not share a tree and can be changed separately.
  entry.rootItem = std::make_shared<TypeItem>(std::move(root));
  return entry;
}

} // namespace zop::test
