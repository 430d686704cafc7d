// Finding and reading the files that commands name.
#include "patterns/InputFiles.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"
#include "platform/FileSystem.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "types/VREntity.h"
#include "variables/Variable.h"

#include <vector>

namespace zop {

// Probes each item in order and returns the first folder that has the file, joined to the file
// name of the first item. With "a/x.txt;b/x.txt" and the file only in b, that is "b/x.txt". The
// items must therefore differ in their folder only.
std::u16string FindFileInSearchPath(CVREntity& entity, const std::u16string& searchPath) {
  MessageLocation location = entity.GetSourceLocation();
  if (searchPath.empty()) {
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_1, location).Report();
    return {};
  }
  std::vector<std::u16string> items;
  SplitBySemicolon(items, searchPath);
  if (items.empty())
    return {};
  const std::u16string fileName = GetPathPart(items.front(), PathPart::FileName);
  std::vector<std::u16string> searched;
  std::vector<std::u16string> found;
  for (const std::u16string& item : items) {
    searched.push_back(GetPathPart(item, PathPart::DriveAndFolder));
    const FileAccessInfo access = QueryFileAccess(item);
    // One bad character ends the search, even when an earlier item was already found.
    if (access.hasInvalidCharacter) {
      if (!GetReportedFullPath(item, location.fileName))
        location.fileName = item;
      location.character = std::u16string(1, access.invalidCharacter);
      CMessage(msg::ERR_EXEC_SCRIPT_FILE_4, location).Report();
      return {};
    }
    // A file the system will not show is taken: reading it tells why it fails.
    if (access.exists || access.refused)
      found.push_back(searched.back());
  }
  location.fileName = fileName;
  location.path = JoinPathList(searched);
  if (found.empty()) {
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_1, location).Report();
    // Iterates over copies, because the slashes are changed in place. Each absent folder gets its
    // own message after the one about the file.
    for (std::u16string folder : searched) {
      ToForwardSlashes(folder);
      bool isFolder = false;
      // A bare file name lies in the current folder, which exists.
      if (folder.empty() || PathExists(folder, isFolder))
        continue;
      MessageLocation missing = entity.GetSourceLocation();
      missing.folderPath = folder;
      CMessage(msg::ERR_EXEC_SCRIPT_FILE_5, missing).Report();
    }
    return {};
  }
  // Several hits only warn: the earliest in the search path wins, and the message names the first
  // two.
  if (found.size() > 1) {
    location.path1 = ToForwardSlashPath(found[0]);
    location.path2 = ToForwardSlashPath(found[1]);
    CMessage(msg::WARN_EXEC_SCRIPT_FILE_2, location).Report();
  }
  // The folder part keeps its closing slash and is empty for a bare name, so plain joining
  // suffices.
  return found.front() + fileName;
}

// The text is handed to the stream even when reading fails, so only the result tells success.
bool ReadFileIntoStream(CVREntity& entity, CVariable& stream, const std::u16string& path) {
  std::u16string text;
  int status = 0;
  const bool ok = CTextFileRead(path).ReadAll(text, status, &entity);
  stream.TakeValue(std::move(text));
  return ok;
}

// Reports nothing and stops at the first hit. Unlike in FindFileInSearchPath, a refused file does
// not count by itself.
bool AnyPathExists(const std::u16string& paths) {
  std::vector<std::u16string> candidates;
  SplitBySemicolon(candidates, paths);
  for (const std::u16string& candidate : candidates)
    if (QueryFileAccess(candidate).exists)
      return true;
  return false;
}

} // namespace zop
