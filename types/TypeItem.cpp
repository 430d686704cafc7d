#include "types/TypeItem.h"

namespace zop {

TypeItem& TypeItem::operator=(const TypeItem& other) {
  if (this == &other)
    return *this;
  // Copy first: other may be one of the children about to be replaced.
  TypeItem copy(other);
  *this = std::move(copy);
  return *this;
}

TypeDeclarationEntry TypeDeclarationEntry::DeepCopy() const {
  TypeDeclarationEntry copy = *this;
  if (rootItem)
    copy.rootItem = std::make_shared<TypeItem>(*rootItem);
  return copy;
}

} // namespace zop
