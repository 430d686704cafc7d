#include "variables/VariableKind.h"

#include <array>

namespace zop {
namespace {

using K = VariableKind;

constexpr std::array<VariableKindRow, kVariableKindCount> kKindTable = {{
    {K::Unknown, L"UNKNOWN"},
    {K::Stream, L"STREAM"},
    {K::String, L"STRING"},
    {K::Integer, L"INTEGER"},
    {K::Float, L"FLOAT"},
    {K::Bool, L"BOOL"},
    {K::Identifier, L"IDENTIFIER"},
    {K::WhiteSpaces, L"WHITESPACES"},
    {K::RecursionId, L"::RECURSIONID"},
    {K::ConstantString, L"CONSTANT_STRING"},
    {K::ConstantInteger, L"CONSTANT_INTEGER"},
    {K::ConstantFloat, L"CONSTANT_FLOAT"},
    {K::ConstantBool, L"CONSTANT_BOOL"},
    {K::LiteralStrict, L"LITERAL_STRICT"},
    {K::LiteralWeak, L"LITERAL_WEAK"},
    {K::SubType, L"SUBTYPE"},
    {K::Sequence, L"SEQUENCE"},
    {K::AddOn, L"ADDON"},
    {K::Nested, L"NESTED"},
    {K::List, L"LIST"},
    {K::Choice, L"CHOICE"},
    {K::Permutation, L"PERMUTATION"},
    {K::Distance, L"DISTANCE"},
    {K::CategoryStream, L"STREAM"},
    {K::Option, L"OPTION"},
    {K::Line, L"LINE"},
    {K::Recursion, L"RECURSION"},
    {K::Directory, L"ZOP:DIRECTORY"},
    {K::Type, L"ZOP:TYPE"},
    {K::Pattern, L"ZOP:PATTERN"},
    {K::TypeInstance, L"ZOP:TYPE:INSTANCE"},
    {K::Script, L"ZOP:SCRIPT"},
    {K::Static, L"ZOP:STATIC"},
    {K::SubTypeIdentifier, L"IDENTIFIER"},
    {K::MarkEnd, L"variable_type_cmd_mark_end"},
}};

constexpr VariableKindRow Row(VariableKind kind) {
  return {kind, kKindTable[static_cast<std::size_t>(kind)].name};
}

constexpr std::array<VariableKindRow, 17> kLookupTable = {{
    Row(K::Stream), Row(K::Integer), Row(K::Float), Row(K::Bool), Row(K::String),
    Row(K::Identifier), Row(K::WhiteSpaces), Row(K::Sequence), Row(K::AddOn), Row(K::Nested),
    Row(K::List), Row(K::Directory), Row(K::Type), Row(K::Pattern), Row(K::Script),
    Row(K::Static), {K::MarkEnd, L""},
}};

struct EntityKindRow {
  EntityKind kind;
  const wchar_t* name;
};

constexpr std::array<EntityKindRow, 9> kEntityKindNames = {{
    {EntityKind::MainScript, L"Main Script"},
    {EntityKind::Type, L"Type"},
    {EntityKind::Pattern, L"Pattern"},
    {EntityKind::TypeInstance, L"Type Instance"},
    {EntityKind::SubTypeInstance, L"SubType Instance"},
    {EntityKind::MacroScript, L"Macro Script"},
    {EntityKind::MacroType, L"Macro Type"},
    {EntityKind::MacroPattern, L"Macro Pattern"},
    {EntityKind::Unknown, L"unknown"},
}};

} // namespace

std::span<const VariableKindRow> VariableKindTable() { return kKindTable; }

std::span<const VariableKindRow> KindNameLookupTable() { return kLookupTable; }

std::optional<VariableKind> FindKindByName(std::wstring_view name) {
  for (const VariableKindRow& row : kLookupTable) {
    if (row.kind == K::MarkEnd)
      break;
    if (row.name == name)
      return row.kind;
  }
  return std::nullopt;
}

const std::wstring& GetVariableKindName(VariableKind kind) {
  static const std::wstring kNone;
  static const std::array<std::wstring, kVariableKindCount> names = [] {
    std::array<std::wstring, kVariableKindCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
      texts[i] = kKindTable[i].name;
    return texts;
  }();
  auto index = static_cast<std::int32_t>(kind);
  if (index < 0 || index >= kVariableKindCount)
    return kNone;
  return names[index];
}

std::wstring GetEntityKindName(EntityKind kind) {
  for (const EntityKindRow& row : kEntityKindNames) {
    if (row.kind == EntityKind::Unknown)
      return {};
    if (row.kind == kind)
      return row.name;
  }
  return {};
}

} // namespace zop
