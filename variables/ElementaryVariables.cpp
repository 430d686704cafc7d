#include "variables/ElementaryVariables.h"

#include "runtime/RunState.h"

namespace zop {

const std::wstring& CVariableZOPDirectory::GetValue() const {
  const std::wstring& own = GetFolderPath();
  return own.empty() ? TheRunState().MainScriptFolder : own;
}


bool CVariableZOPStream::WriteTo(const std::vector<std::int32_t>&, std::wostream& out) {
  if (GetParent())
    return true;
  out << GetName() << L"::" << GetKindName() << L'\n' << GetValue() << L'\n';
  return true;
}

} // namespace zop
