// The folders a run makes for its output and run files, and their removal when a write fails.
#include "patterns/OutputFolders.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "types/VREntity.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"

#include <cerrno>
#include <sys/stat.h>

namespace zop {
// Goes backwards because the list is outermost first, and a parent can be empty only once its
// child is gone. After Keep the list is empty and nothing is removed.
CreatedFolders::~CreatedFolders() {
  for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
    RemoveEmptyFolder(*folder);
}

DirectoriesMade CreateDirectories(const std::u16string& path, CreatedFolders* created) {
  // "a/b//" becomes "a/b". A bare "/" becomes empty, which ends the walk below, so the root is
  // never created.
  const auto trimmed = [](std::u16string folder) {
    while (!folder.empty() && (folder.back() == u'/' || folder.back() == u'\\'))
      folder.pop_back();
    return folder;
  };
  const std::u16string folder = trimmed(path);
  // The missing folders from the path upwards to the first that exists.
  std::vector<std::u16string> missing;
  // For "/out/x/y" where only "/out" exists, missing becomes "/out/x/y", "/out/x". A file in the
  // way gives EEXIST at the path itself and ENOTDIR at a parent.
  for (std::u16string at = folder; !at.empty();) {
    const FileFacts facts = StatPath(at);
    if (facts.exists) {
      if (!facts.isFolder)
        return {false, at == folder ? EEXIST : ENOTDIR};
      break;
    }
    missing.push_back(at);
    const std::size_t separator = at.find_last_of(u"/\\");
    at = separator == std::u16string::npos ? std::u16string() : trimmed(at.substr(0, separator));
  }
  // Backwards again, as a parent must exist before its child can be made.
  for (auto next = missing.rbegin(); next != missing.rend(); ++next) {
    if (::mkdir(ToNativePath(*next).c_str(), 0777) == 0) {
      if (created)
        created->Add(*next);
      continue;
    }
    // Saved first, because StatPath may change errno. EEXIST on a folder means that something else
    // made it in the meantime; that is success, but it is not added to created and so is not
    // removed later.
    const int error = errno;
    if (error != EEXIST || !StatPath(*next).isFolder)
      return {false, error};
  }
  return {true, 0};
}

bool MakeAbsolutePath(CVREntity& entity, std::u16string& path, CreatedFolders* created) {
  std::u16string full;
  if (!GetReportedFullPath(path, full)) {
    CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, u"MakeAbsolutePath(" + path + u")");
    message.Report();
    return false;
  }
  char16_t invalid = 0;
  if (FindInvalidNameCharacter(full, invalid)) {
    MessageLocation location = entity.GetSourceLocation();
    location.folderPath = path;
    location.character = std::u16string(1, invalid);
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_7, location).Report();
    return false;
  }
  const DirectoriesMade made = CreateDirectories(full, created);
  if (!made.ok) {
    MessageLocation location = entity.GetSourceLocation();
    location.folderPath = ToForwardSlashPath(path);
    location.reason = SystemErrorText(made.error);
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_6, location).Report();
    return false;
  }
  // Replaced only on success; after a failure the caller still has the path it passed.
  path = full;
  return true;
}

} // namespace zop
