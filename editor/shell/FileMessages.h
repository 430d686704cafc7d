// File-system calls of zopEdit that tell the user what went wrong: each failure is one OK
// box with a string-table text, "%1" standing for the path concerned.
#pragma once

#include "editor/shell/LanguageTexts.h"
#include "foundation/MessageSink.h"

#include <string>

namespace zop {

// The string-table texts about files.
inline constexpr int kTextCannotCreateFile = 33075;  // "Die Datei %1 kann nicht erstellt werden."
inline constexpr int kTextCannotRenameFile = 33093;
inline constexpr int kTextCannotReadFile = 33094;
inline constexpr int kTextFileDoesNotExist = 33097;
inline constexpr int kTextCannotOpenFile = 33098;    // may be blocked by another program
inline constexpr int kTextOpenFolderMissing = 35901;
inline constexpr int kTextOpenFileMissing = 35902;
inline constexpr int kTextOpenNotAllowed = 35903;

// Where the boxes go and the texts they show.
struct FileMessageContext {
  MessageSink& sink;
  const CLanguageTexts& texts;
};

// String id with every "%1" replaced by path; the built-in text when texts lacks the id.
std::u16string FormatFileMessage(const CLanguageTexts& texts, int id, const std::u16string& path);
// Shows that text in an OK box.
void ShowFileMessage(const FileMessageContext& context, int id, const std::u16string& path);

// Whether a file could be opened for reading.
struct FileOpenCheck {
  bool folderMissing = false; // the folder the path names its file in is no folder
  bool exists = false;        // the file system reports status for the path
  bool readable = false;      // a file (no folder) that opens for reading
};

FileOpenCheck CheckFileOpen(const std::u16string& path);

// Renames without replacing an existing file; on failure 33093 (old path) and false.
bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath,
                const FileMessageContext& context);

// 35901 when the folder is missing, 35902 when the file is, 35903 when it cannot be read
// (a folder included), and true; false, and no box, for a readable file.
bool ReportFileOpenProblem(const std::u16string& path, const FileMessageContext& context);

// Copies source onto target, which is replaced whole or left as it was. A source that
// is missing gives 33097, one that exists but cannot be opened (a folder, a device, a
// pipe) 33098 (source path); any later failure 33075 (target path). False after any box.
bool CopyFileWithMessages(const std::u16string& source, const std::u16string& target,
                          const FileMessageContext& context);

} // namespace zop
