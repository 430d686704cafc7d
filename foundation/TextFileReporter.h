// Where the text-file classes send their failures. The declared entities of the generator
// implement it; a null reporter means that nothing is reported.
#pragma once

#include <string>

namespace zop {

// The failures the text-file classes name themselves; the reporter words them.
enum class TextFileFailure { Empty, Unreadable, WriteFailed };

class CTextFileReporter {
public:
  virtual ~CTextFileReporter() = default;

  // A file could not be opened for reading: find out and report why; error is the system's
  // error number of the failed open (0 when none is known).
  virtual void CheckFileAccess(const std::u16string& path, int error) = 0;
  // Report the failure about the file; error is the system's error number behind it (0
  // when none is known).
  virtual void ReportFileFailure(TextFileFailure failure, const std::u16string& path, int error) = 0;
  // A file could not be opened or written: find out and report why; error is the system's
  // error number of the failure.
  virtual void OpenOutputFile(const std::u16string& path, int error) = 0;
};

} // namespace zop
