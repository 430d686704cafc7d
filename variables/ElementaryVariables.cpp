#include "variables/ElementaryVariables.h"

namespace zop {

bool CVariableZOPStream::WriteTo(const std::vector<std::int32_t>&, std::wostream& out) {
  if (GetParent())
    return true;
  out << GetName() << L"::" << GetKindName() << L'\n' << GetValue() << L'\n';
  return true;
}

} // namespace zop
