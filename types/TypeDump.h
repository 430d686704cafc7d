// The listing of a type's declarations on standard output (CTypeSchema::Dump): one line
// per item, indented by four blanks per level; element and category names in colour 13,
// a category inlined from a sub-type followed by " - " and the sub-type's name.
#pragma once

#include "types/TypeItem.h"

#include <cstdint>

namespace zop {

// An empty line, the name, " = ", then the root category and its items.
void DumpTypeDeclaration(const TypeDeclarationEntry& entry);
// A category's line: indent, name, "::" and its kind (a RECURSION: the type it repeats).
void DumpTypeItemHeader(const TypeItem& item, std::int32_t depth);
// One item at depth; a category with its items one level deeper.
void DumpTypeItem(const TypeItem& item, std::int32_t& depth);

} // namespace zop
