#include "runtime/ReportedFullPath.h"

#include "foundation/FullPath.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

namespace zop {

bool GetReportedFullPath(const std::wstring& path, std::wstring& fullPath) {
  if (GetFullPath(path, fullPath))
    return true;
  CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, std::wstring(L"_fullpath"));
  message.Report();
  return false;
}

} // namespace zop
