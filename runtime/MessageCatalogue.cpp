#include "runtime/MessageCatalogue.h"

#include "runtime/MessageParameters.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace zop {
namespace {

template <std::size_t N>
constexpr CataloguePiece Literal(const char16_t (&text)[N]) {
  return {-1, text, N - 1};
}

constexpr CataloguePiece Parameter(MessageParameter parameter) {
  return {parameter, nullptr, 0};
}

// kCataloguePieces and kCatalogue (sorted by id), built from MessageCatalogue.txt.
#include "MessageCatalogueTable.inc"

} // namespace

const CatalogueEntry* FindCatalogueEntry(int id) {
  const CatalogueEntry* end = CatalogueEnd();
  const CatalogueEntry* found =
      std::lower_bound(CatalogueBegin(), end, id,
                       [](const CatalogueEntry& entry, int key) { return entry.id < key; });
  return found != end && found->id == id ? found : nullptr;
}

const CatalogueEntry* CatalogueBegin() {
  return std::begin(kCatalogue);
}

const CatalogueEntry* CatalogueEnd() {
  return std::end(kCatalogue);
}

} // namespace zop
