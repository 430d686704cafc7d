/*
 * Maps variable kinds and entity kinds to their names, and names back to variable kinds. One table
 * indexed by kind number supplies the variable kind names, and a shorter table built from its rows
 * lists the kinds a declaration may name, so both spell them alike. Looking up a kind scans the
 * short table; looking up a name indexes strings copied from the full one on first use.
 */
#include "variables/VariableKind.h"

#include <array>

namespace zop {
namespace {

using K = VariableKind;

// The position of a row must equal the number of its kind (Sequence is 16 and stands at index 16),
// because names are fetched by index and the kind member is not compared.
constexpr std::array<VariableKindRow, kVariableKindCount> kKindTable = {{
    {K::Unknown, u"UNKNOWN"},
    {K::Stream, u"STREAM"},
    {K::String, u"STRING"},
    {K::Integer, u"INTEGER"},
    {K::Float, u"FLOAT"},
    {K::Bool, u"BOOL"},
    {K::Identifier, u"IDENTIFIER"},
    {K::WhiteSpaces, u"WHITESPACES"},
    {K::RecursionId, u"::RECURSIONID"},
    {K::ConstantString, u"CONSTANT_STRING"},
    {K::ConstantInteger, u"CONSTANT_INTEGER"},
    {K::ConstantFloat, u"CONSTANT_FLOAT"},
    {K::ConstantBool, u"CONSTANT_BOOL"},
    {K::LiteralStrict, u"LITERAL_STRICT"},
    {K::LiteralWeak, u"LITERAL_WEAK"},
    {K::SubType, u"SUBTYPE"},
    {K::Sequence, u"SEQUENCE"},
    {K::AddOn, u"ADDON"},
    {K::Nested, u"NESTED"},
    {K::List, u"LIST"},
    {K::Choice, u"CHOICE"},
    {K::Permutation, u"PERMUTATION"},
    {K::Distance, u"DISTANCE"},
    {K::CategoryStream, u"STREAM"},
    {K::Option, u"OPTION"},
    {K::Line, u"LINE"},
    {K::Recursion, u"RECURSION"},
    {K::Directory, u"ZOP:DIRECTORY"},
    {K::Type, u"ZOP:TYPE"},
    {K::Pattern, u"ZOP:PATTERN"},
    {K::TypeInstance, u"ZOP:TYPE:INSTANCE"},
    {K::Script, u"ZOP:SCRIPT"},
    {K::Static, u"ZOP:STATIC"},
    {K::SubTypeIdentifier, u"IDENTIFIER"},
    {K::MarkEnd, u"variable_type_cmd_mark_end"},
}};

constexpr VariableKindRow Row(VariableKind kind) {
  return {kind, kKindTable[static_cast<std::size_t>(kind)].name};
}

// "STREAM" and "IDENTIFIER" stand twice in the kind table but once here, so they resolve to kinds
// 1 and 6, never to 23 or 33. A kind left out, such as Choice, cannot be found by name.
constexpr std::array<VariableKindRow, 17> kLookupTable = {{
    Row(K::Stream), Row(K::Integer), Row(K::Float), Row(K::Bool), Row(K::String),
    Row(K::Identifier), Row(K::WhiteSpaces), Row(K::Sequence), Row(K::AddOn), Row(K::Nested),
    Row(K::List), Row(K::Directory), Row(K::Type), Row(K::Pattern), Row(K::Script),
    Row(K::Static), {K::MarkEnd, u""},
}};

struct EntityKindRow {
  EntityKind kind;
  const char16_t* name;
};

constexpr std::array<EntityKindRow, 9> kEntityKindNames = {{
    {EntityKind::MainScript, u"Main Script"},
    {EntityKind::Type, u"Type"},
    {EntityKind::Pattern, u"Pattern"},
    {EntityKind::TypeInstance, u"Type Instance"},
    {EntityKind::SubTypeInstance, u"SubType Instance"},
    {EntityKind::MacroScript, u"Macro Script"},
    {EntityKind::MacroType, u"Macro Type"},
    {EntityKind::MacroPattern, u"Macro Pattern"},
    {EntityKind::Unknown, u"unknown"},
}};

} // namespace

std::span<const VariableKindRow> VariableKindTable() { return kKindTable; }

std::span<const VariableKindRow> KindNameLookupTable() { return kLookupTable; }

std::optional<VariableKind> FindKindByName(std::u16string_view name) {
  for (const VariableKindRow& row : kLookupTable) {
    // MarkEnd only closes the table; stopping before the name test keeps it from being returned as
    // a kind.
    if (row.kind == K::MarkEnd)
      break;
    if (row.name == name)
      return row.kind;
  }
  return std::nullopt;
}

// The strings are built once, on the first call, and live until the program ends, so callers may
// keep the reference.
const std::u16string& GetVariableKindName(VariableKind kind) {
  static const std::u16string kNone;
  static const std::array<std::u16string, kVariableKindCount> names = [] {
    std::array<std::u16string, kVariableKindCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
      texts[i] = kKindTable[i].name;
    return texts;
  }();
  auto index = static_cast<std::int32_t>(kind);
  if (index < 0 || index >= kVariableKindCount)
    return kNone;
  return names[index];
}

std::u16string GetEntityKindName(EntityKind kind) {
  for (const EntityKindRow& row : kEntityKindNames) {
    // The Unknown row ends the search before its own name can match, so Unknown gives "" and not
    // "unknown".
    if (row.kind == EntityKind::Unknown)
      return {};
    if (row.kind == kind)
      return row.name;
  }
  return {};
}

} // namespace zop
