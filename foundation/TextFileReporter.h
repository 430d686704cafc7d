// Where the text-file classes send their failures. The declared entities of the generator
// implement it; a null reporter means that nothing is reported.
#pragma once

#include "foundation/MessageIds.h"

#include <string>

namespace zop {

// Message ids raised by the text-file classes.
inline constexpr int kMsgFileEmpty = msg::ERR_EXEC_SCRIPT_FILE_8;
inline constexpr int kMsgFileUnreadable = msg::ERR_EXEC_SCRIPT_FILE_11;
inline constexpr int kMsgFileWriteFailed = msg::ERR_EXEC_SCRIPT_FILE_12;

class CTextFileReporter {
public:
  virtual ~CTextFileReporter() = default;

  // A file could not be opened for reading: find out and report why.
  virtual void CheckFileAccess(const std::wstring& path) = 0;
  // Report the message id about the file.
  virtual void ReportFileError(int id, const std::wstring& path) = 0;
  // A file could not be opened or written: find out and report why; error is the system's
  // error number of the failure.
  virtual void OpenOutputFile(const std::wstring& path, int error) = 0;
};

} // namespace zop
