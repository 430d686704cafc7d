/*
 * Copies one source file onto a disk file or into an archive member. Both ways first resolve the
 * search path to a single readable source and end with false if there is none. The disk way then
 * goes through name check, folder creation, the replace question and a cancel check before any
 * byte is copied. Failures of the copy itself are sorted by the side that failed, so the message
 * names the right path.
 */
#include "patterns/FileCopy.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "patterns/ArchiveMembers.h"
#include "patterns/OutputFolders.h"
#include "patterns/InputFiles.h"
#include "patterns/OutputFiles.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/FileCopy.h"
#include "runtime/GeneratorMain.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

#include <cerrno>

namespace zop {
namespace {

// A source the system would not read: by its bits write-only, or refused for another
// reason (a folder, a file in use).
void ReportUnreadableSource(CRunningBody& body, const std::u16string& source, int error = 0) {
  const FileAccessInfo access = QueryFileAccess(source);
  // Only an existing, write-only file gets this message. A readable pipe refused by
  // CopyFileOperand falls through to CheckFileAccess, with error 0 because no open was tried.
  if (access.exists && !access.readable && access.writable) {
    MessageLocation location = body.GetSourceLocation();
    location.fileName = ToForwardSlashPath(source);
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_14, location).Report();
    return;
  }
  body.CheckFileAccess(source, error);
}

void ReportCopyFailure(CRunningBody& body, const FileCopyResult& result, const std::u16string& source,
                       const std::u16string& target) {
  // Source failures carry the source path and target failures the target path, each with the
  // system's error from the copy.
  switch (result.failure) {
  case FileCopyFailure::None: return;
  case FileCopyFailure::OpenSource: ReportUnreadableSource(body, source, result.error); return;
  case FileCopyFailure::ReadSource: body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_11, source, result.error); return;
  case FileCopyFailure::TargetFull: body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_12, target, result.error); return;
  case FileCopyFailure::TargetReadOnly:
  case FileCopyFailure::OpenTarget:
  case FileCopyFailure::WriteTarget: body.OpenOutputFile(target, result.error); return;
  }
}

} // namespace

bool CopyFileOperand(CRunningBody& body, const std::u16string& target, const std::u16string& sourceSearchPath,
                     GenerationRun& run) {
  const std::u16string source = FindFileInSearchPath(body, sourceSearchPath);
  if (source.empty())
    return false;
  if (!QueryFileAccess(source).readable || IsSpecialFile(source)) {
    ReportUnreadableSource(body, source);
    return false;
  }
  // Nothing to write, so nothing to ask.
  if (IsSameFile(source, target))
    return true;
  if (!CheckOutputFileName(body, target))
    return false;
  std::u16string folder = GetPathPart(target, PathPart::DriveAndFolder);
  // Records the folders made for the target. Keep is reached only after a complete copy, so every
  // earlier return leaves without it.
  CreatedFolders created;
  if (!MakeAbsolutePath(body, folder, &created))
    return false;
  // Writing a device, pipe or socket may block.
  if (IsSpecialFile(target)) {
    body.RefuseNotRegularOutput(target);
    return false;
  }
  switch (AskBeforeReplacing(run, target, body)) {
  // Keeping the old file counts as success: the command goes on, but nothing is copied or
  // announced.
  case ReplaceAnswer::Keep: return true;
  case ReplaceAnswer::Canceled:
  case ReplaceAnswer::Abort: return false;
  case ReplaceAnswer::Replace: break;
  }
  // Asked after the question, the last point at which the target is still untouched.
  if (CancelRequested())
    return false;
  const FileCopyResult copied = CopyFileReplacing(source, target);
  if (!copied) {
    ReportCopyFailure(body, copied, source, target);
    return false;
  }
  created.Keep();
  AnnounceWrittenFile(target);
  return true;
}

bool CopyFileIntoMember(CRunningBody& body, const ArchiveMember& target, const std::u16string& sourceSearchPath) {
  const std::u16string source = FindFileInSearchPath(body, sourceSearchPath);
  if (source.empty())
    return false;
  if (!QueryFileAccess(source).readable) {
    ReportUnreadableSource(body, source);
    return false;
  }
  // The replace question and folder steps of CopyFileOperand are not run here; the result is that
  // of the archive call.
  return AddFileAsArchiveMember(body, source, target);
}

} // namespace zop
