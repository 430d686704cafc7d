// Opening the log and the statistics file of a run, keeping the previous run's file under
// an "_old" name, and the byte-for-byte file copy that does it.
#pragma once

#include <ctime>
#include <string>

namespace zop {

class CVREntity;

// Whether a run file is open, and whether an error was said on the way to it (the previous
// file not kept, or this one not opened); the run goes on either way.
struct RunFileOpening {
  bool open = false;
  bool errorReported = false;
  explicit operator bool() const { return open; }
};

// Keeps the previous file, opens the run log anew and writes its two header lines ("LogFile
// <full path>. " and "Created: <time>" with an empty line); the console is told "LogFile
// <full path> Created Successful. ". Not open after reporting why it cannot be opened.
RunFileOpening OpenRunLogFile(CVREntity& entity, const std::u16string& path);

// The same for the statistics file with the label "StatFile ", and nothing on the console.
RunFileOpening OpenRunStatFile(CVREntity& entity, const std::u16string& path);

// Copies an existing file at path to the same name with "_old" before its extension
// (over an older copy). True when there was no file or it was copied.
bool KeepOldFile(CVREntity& entity, const std::u16string& path);

// Copies source to target byte for byte; the target is replaced whole or not at all.
// False after reporting: ERR_EXEC_SCRIPT_FILE_1/ERR_EXEC_SCRIPT_FILE_4/ERR_EXEC_SCRIPT_FILE_15
// (source cannot be opened), the write failure report for the target, ERR_EXEC_SCRIPT_FILE_11 (read
// failed) or ERR_EXEC_SCRIPT_FILE_12 (write failed).
bool CopyFileContents(CVREntity& entity, const std::u16string& source, const std::u16string& target);

// "Wed Jan 02 02:03:55 1980": 24 characters, zero-padded day, English names.
std::u16string FormatRunTime(const std::tm& time);

} // namespace zop
