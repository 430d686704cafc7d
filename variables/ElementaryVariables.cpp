#include "variables/ElementaryVariables.h"

namespace zop {

const std::u16string& CVariableZOPDirectory::GetValue() const {
  const std::u16string& own = GetFolderPath();
  return own.empty() ? defaultFolder_ : own;
}

bool CVariableZOPStream::WriteTo(const std::vector<std::int32_t>&, std::u16string& out) {
  if (GetParent())
    return true;
  out += GetName() + u"::" + GetKindName() + u'\n' + GetValue() + u'\n';
  return true;
}

} // namespace zop
