#pragma once

#include <string>

namespace zop {

// GetFullPath, reporting a failure as ERR_EXEC_ENVIRON_FATAL_1 "_fullpath".
bool GetReportedFullPath(const std::wstring& path, std::wstring& fullPath);

} // namespace zop
