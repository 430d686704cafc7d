// The last step of generated text: the overwrite prompts, writing an output file in its
// encoding with its announcement, the ".dump" file that names every character of it, and
// the report of why a file could not be written.
#pragma once

#include "foundation/TextFileBase.h"
#include "patterns/GenerationRun.h"

#include <string>

namespace zop {

class CVREntity;

// The prompt before a run: Esc 4, Enter 1, A 2. At the end of standard input the safe
// answer 2 is taken and said. The answer is stored in run and returned; the caller ends
// the run on 4 (run.aborted). A cancel request while waiting returns 5.
int ConfirmOverwrite(GenerationRun& run);

// The prompt before an existing file is overwritten: Esc 4, Enter 1, Y 2, N 3. At the end
// of standard input the answer is 3 and the file kept is the warning
// WARN_EXEC_SCRIPT_FILE_17 at entity's location. Stored in run and returned; a cancel
// request while waiting returns 5.
int ConfirmOverwriteFile(GenerationRun& run, const std::u16string& path, CVREntity& entity);

enum class ReplaceAnswer { Replace, Keep, Canceled, Abort };
// Asks before an existing file at path is replaced when the run asks for each file. Esc
// is Abort and marks the run aborted, and an aborted run answers Abort without asking;
// Keep means the file stays as it is and the run goes on. Messages carry entity's location.
ReplaceAnswer AskBeforeReplacing(GenerationRun& run, const std::u16string& path, CVREntity& entity);

// Says on the console and in the log that path was written.
void AnnounceWrittenFile(const std::u16string& path);

// Writes text whole to path, asking first when the run asks for each existing file (Esc
// aborts the run and fails without a message; No keeps the old file and succeeds). Announces the
// file on the console and in the log and writes the dump when the run writes dumps.
// Messages carry entity's location. False after a reported write failure.
bool CreateOutputFile(CVREntity& entity, GenerationRun& run, TextEncoding encoding, bool byteOrderMark,
                      const std::u16string& text, const std::u16string& path);

// Reads path back and writes "<path>.dump": per character a line with its index and its
// name (CARRIAGE RETURN, NEW LINE with the line count, TAB, BLANK, OTHER WHITESPACE with
// its code) or the character itself; single bytes ('?' above U+00FF), CR LF line ends.
bool WriteWhitespaceDump(CVREntity& entity, const std::u16string& path);

// Why path could not be written: ERR_EXEC_SCRIPT_FILE_10, ERR_EXEC_SCRIPT_FILE_3,
// ERR_EXEC_SCRIPT_FILE_4 or ERR_EXEC_ENVIRON_FATAL_1 with the system's error text. Call it while
// errno still holds the failure.
void ReportFileWriteFailure(CVREntity& entity, const std::u16string& path);

// False after ERR_EXEC_SCRIPT_FILE_4 when the name of the file that path names holds a
// character that no file name may hold (a drive-like prefix of the name does not count).
// A folder with such a character is left to the folder's own check.
bool CheckOutputFileName(CVREntity& entity, const std::u16string& path);

// text written whole to path in encoding (with a byte-order mark when asked), after the
// overwrite rules of the run.
bool WriteTextToFile(CVREntity& entity, const std::u16string& text, int encoding, bool byteOrderMark,
                     const std::u16string& path, GenerationRun& run);

// The full path of a file as files are announced: forward slashes, no drive.
std::u16string FullForwardSlashPath(const std::u16string& path);

// Reads one key from standard input: raw and without echo on a terminal, else one byte.
// -1 at the end of input or once the run is canceled.
int ReadPromptKey();

} // namespace zop
