#pragma once

#include <string>

namespace zop {

// GetFullPath, reporting a failure as ERR_EXEC_ENVIRON_FATAL_1 "_fullpath".
bool GetReportedFullPath(const std::u16string& path, std::u16string& fullPath);

} // namespace zop
