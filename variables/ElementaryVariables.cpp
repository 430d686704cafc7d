/*
 * Appends a stream's text to out, returning true even when a parent suppresses it.
 */
#include "variables/ElementaryVariables.h"

namespace zop {

bool CVariableZOPStream::WriteTo(const std::vector<std::int32_t>&, std::u16string& out) {
  if (GetParent())
    return true;
  out += GetName() + u"::" + GetKindName() + u'\n' + GetValue() + u'\n';
  return true;
}

} // namespace zop
