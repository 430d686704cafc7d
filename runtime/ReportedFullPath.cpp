/*
 * Resolves a path through GetFullPath and, on failure, builds and reports a fatal message naming
 * the call before returning false.
 */
#include "runtime/ReportedFullPath.h"

#include "foundation/FullPath.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

namespace zop {

bool GetReportedFullPath(const std::u16string& path, std::u16string& fullPath) {
  if (GetFullPath(path, fullPath))
    return true;
  CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, std::u16string(u"_fullpath"));
  message.Report();
  return false;
}

} // namespace zop
