// Numbering of variable kinds, type-item codes and entity kinds, with their name tables.
#pragma once

#include "runtime/MessageLocation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zop {

// Row index of the kind table. Two names occur twice: "STREAM" (1 and 23) and
// "IDENTIFIER" (6 and 33).
enum class VariableKind : std::int32_t {
  Unknown = 0,
  Stream = 1,
  String = 2,
  Integer = 3,
  Float = 4,
  Bool = 5,
  Identifier = 6,
  WhiteSpaces = 7,
  RecursionId = 8,
  ConstantString = 9,
  ConstantInteger = 10,
  ConstantFloat = 11,
  ConstantBool = 12,
  LiteralStrict = 13,
  LiteralWeak = 14,
  SubType = 15,
  Sequence = 16,
  AddOn = 17,
  Nested = 18,
  List = 19,
  Choice = 20,
  Permutation = 21,
  Distance = 22,
  CategoryStream = 23,
  Option = 24,
  Line = 25,
  Recursion = 26,
  Directory = 27,
  Type = 28,
  Pattern = 29,
  TypeInstance = 30,
  Script = 31,
  Static = 32,
  SubTypeIdentifier = 33,
  MarkEnd = 34,
};

inline constexpr std::int32_t kVariableKindCount = 35;

// What a type-side variable instantiates; the data parser dispatches on it.
enum class TypeItemCode : std::int32_t {
  None = 0, // list element records of the instance report
  Sequence = 3,
  AddOn = 4,
  Nested = 5,
  Distance = 6,
  CategoryStream = 7,
  Choice = 8,
  Option = 9,
  Line = 10,
  List = 11,
  Permutation = 12,
  Recursion = 13,
  LiteralStrict = 14, // literal with surrounding white space
  LiteralWeak = 15,   // literal without surrounding white space
  String = 16,
  Integer = 17,
  Float = 18,
  Bool = 19,
  Identifier = 20,
  WhiteSpaces = 21,
  RecursionIdentifier = 22,
};

// What a declared entity is. 3 and 9 to 12 are not used.
enum class EntityKind : std::int32_t {
  MainScript = kEntityKindMainScript, // 0
  Type = 1,
  Pattern = 2,
  TypeInstance = 4,
  SubTypeInstance = 5,
  MacroScript = kEntityKindMacroScript, // 6
  MacroType = 7,
  MacroPattern = kEntityKindMacroPattern, // 8
  Unknown = kEntityKindUnknown, // 13
};

// The kinds of literal operands.
inline bool IsConstantKind(VariableKind kind) {
  return kind >= VariableKind::ConstantString && kind <= VariableKind::ConstantBool;
}

// The kind a literal binds as (STREAM, INTEGER, FLOAT or BOOL); any other kind is its own.
inline VariableKind BoundKind(VariableKind kind) {
  switch (kind) {
  case VariableKind::ConstantString: return VariableKind::Stream;
  case VariableKind::ConstantInteger: return VariableKind::Integer;
  case VariableKind::ConstantFloat: return VariableKind::Float;
  case VariableKind::ConstantBool: return VariableKind::Bool;
  default: return kind;
  }
}

// Kinds that hold one value (STREAM to WHITESPACES) and kinds that group members
// (SEQUENCE to RECURSION).
inline bool IsElementaryKind(VariableKind kind) {
  return kind >= VariableKind::Stream && kind <= VariableKind::WhiteSpaces;
}
inline bool IsCategoryKind(VariableKind kind) {
  return kind >= VariableKind::Sequence && kind <= VariableKind::Recursion;
}

// Item codes by what the instance holds: a category group, or a single entry (a
// literal, or an elementary item whose value the parser sets).
inline bool IsCategoryItemCode(TypeItemCode code) {
  return code >= TypeItemCode::Sequence && code <= TypeItemCode::Recursion;
}
inline bool IsSingleItemCode(TypeItemCode code) {
  return code >= TypeItemCode::LiteralStrict && code <= TypeItemCode::RecursionIdentifier;
}
inline bool IsElementaryItemCode(TypeItemCode code) {
  return code >= TypeItemCode::String && code <= TypeItemCode::RecursionIdentifier;
}

struct VariableKindRow {
  VariableKind kind;
  std::u16string_view name;
};

// All 35 kinds, indexed by kind number.
std::span<const VariableKindRow> VariableKindTable();

// The kinds a declaration may name, in search order, closed by the row of MarkEnd.
std::span<const VariableKindRow> KindNameLookupTable();

// The first row of KindNameLookupTable whose name equals name exactly.
std::optional<VariableKind> FindKindByName(std::u16string_view name);

// "" for a number outside the table.
const std::u16string& GetVariableKindName(VariableKind kind);

// Display name; "" for Unknown and for kinds without a name.
std::u16string GetEntityKindName(EntityKind kind);

// Main scripts and macro scripts pick the 600xxx/700xxx twin of a message.
inline bool IsScriptEntityKind(EntityKind kind) {
  return kind == EntityKind::MainScript || kind == EntityKind::MacroScript;
}

} // namespace zop
