// The fixed catalogue of message ids, symbols and texts. Each text is stored split into
// literal pieces and placeholders, so composing it is one pass.
#pragma once

#include <cstddef>

namespace zop {

struct CataloguePiece {
  int parameter;          // a MessageParameter, or -1 for a literal piece
  const char16_t* literal; // the literal text (not zero-terminated in general)
  std::size_t length;     // units of the literal
};

struct CatalogueEntry {
  int id;
  const char16_t* symbol;
  const CataloguePiece* pieces;
  std::size_t pieceCount;
};

// The row of an id, or null.
const CatalogueEntry* FindCatalogueEntry(int id);

// All rows, sorted by id.
const CatalogueEntry* CatalogueBegin();
const CatalogueEntry* CatalogueEnd();

} // namespace zop
