#include "editor/shell/FileMessages.h"

#include "platform/FileCopy.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

// The folder a native path names its last component in; trailing '/' do not count.
std::string FolderOf(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat facts;
  return ::stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// Like a rename on Windows, an existing target is never replaced.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS)
    return false;
  // The file system cannot rename without replacing: check first.
  struct stat facts;
  if (::lstat(to.c_str(), &facts) == 0)
    return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

std::u16string FormatFileMessage(const CLanguageTexts& texts, int id, const std::u16string& path) {
  std::u16string text = texts.HasString(id) ? texts.String(id) : CLanguageTexts::BuiltIn().String(id);
  const std::u16string placeholder = u"%1";
  for (std::size_t at = text.find(placeholder); at != std::u16string::npos;
       at = text.find(placeholder, at + path.size())) {
    text.replace(at, placeholder.size(), path);
  }
  return text;
}

void ShowFileMessage(const FileMessageContext& context, int id, const std::u16string& path) {
  context.sink.ShowMessage(FormatFileMessage(context.texts, id, path), MessageBoxType::Ok);
}

FileOpenCheck CheckFileOpen(const std::u16string& path) {
  FileOpenCheck check;
  const std::string native = ToNativePath(path);
  if (native.empty())
    return check;
  struct stat facts;
  if (::stat(native.c_str(), &facts) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      check.folderMissing = !IsFolder(FolderOf(native));
    else
      check.exists = true; // refused on the way (a folder that may not be searched)
    return check;
  }
  check.exists = true;
  if (S_ISDIR(facts.st_mode))
    return check;
  // Without blocking: opening a pipe waits for a writer.
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  check.readable = fd >= 0;
  if (fd >= 0)
    ::close(fd);
  return check;
}

bool RenameFile(const std::u16string& oldPath, const std::u16string& newPath,
                const FileMessageContext& context) {
  const std::string from = ToNativePath(oldPath);
  const std::string to = ToNativePath(newPath);
  if (!from.empty() && !to.empty() && RenameWithoutReplacing(from, to))
    return true;
  ShowFileMessage(context, kTextCannotRenameFile, oldPath);
  return false;
}

bool ReportFileOpenProblem(const std::u16string& path, const FileMessageContext& context) {
  const FileOpenCheck check = CheckFileOpen(path);
  if (check.readable)
    return false;
  const int id = check.folderMissing ? kTextOpenFolderMissing
                 : !check.exists      ? kTextOpenFileMissing
                                      : kTextOpenNotAllowed;
  ShowFileMessage(context, id, path);
  return true;
}

bool CopyFileWithMessages(const std::u16string& source, const std::u16string& target,
                          const FileMessageContext& context) {
  // A folder, device or pipe is no file to copy; reading a pipe or a device could wait or
  // go on for ever.
  const std::string native = ToNativePath(source);
  struct stat facts;
  if (!native.empty() && ::stat(native.c_str(), &facts) == 0 && !S_ISREG(facts.st_mode)) {
    ShowFileMessage(context, kTextCannotOpenFile, source);
    return false;
  }
  const FileCopyResult copied = CopyFileReplacing(source, target);
  switch (copied.failure) {
  case FileCopyFailure::None:
    return true;
  case FileCopyFailure::OpenSource:
    ShowFileMessage(context, CheckFileOpen(source).exists ? kTextCannotOpenFile : kTextFileDoesNotExist,
                    source);
    return false;
  case FileCopyFailure::ReadSource:
  case FileCopyFailure::TargetReadOnly:
  case FileCopyFailure::OpenTarget:
  case FileCopyFailure::TargetFull:
  case FileCopyFailure::WriteTarget:
    break;
  }
  ShowFileMessage(context, kTextCannotCreateFile, target);
  return false;
}

} // namespace zop
