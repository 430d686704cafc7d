#include "platform/FileCopy.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

constexpr std::size_t kBlockSize = 1 << 16;

bool HasWriteBit(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

bool IsSpaceError(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

FileCopyResult Failed(FileCopyFailure failure, int error) { return {failure, error}; }

FileCopyResult WriteFailed(int error) {
  return Failed(IsSpaceError(error) ? FileCopyFailure::TargetFull : FileCopyFailure::WriteTarget, error);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class Descriptor {
public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int Get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // The result of close(); 0 when already closed.
  int Close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return result;
  }

private:
  int fd_;
};

// Copies from one descriptor to the other until the source ends.
FileCopyResult CopyBytes(int from, int to) {
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  for (;;) {
    const ssize_t n = ::read(from, block.get(), kBlockSize);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return Failed(FileCopyFailure::ReadSource, errno);
    if (n == 0)
      return {};
    if (!WriteAllBytes(to, block.get(), static_cast<std::size_t>(n)))
      return WriteFailed(errno ? errno : EIO);
  }
}

// A temporary file beside target, filled and renamed over it; removed after a failure.
class TemporaryReplacement {
public:
  ~TemporaryReplacement() {
    file_.Close();
    if (!temporary_.empty()) {
      ::unlink(temporary_.c_str());
      ForgetInterruptedTemporaryFile(temporary_.c_str());
    }
  }
  bool Open(const std::string& target) {
    file_.Reset(CreateTemporaryFileBeside(target, temporary_));
    return file_.Get() >= 0;
  }
  int Get() const { return file_.Get(); }
  // Gives the file its final mode and puts it in place; errno tells a failure.
  bool Commit(const std::string& target, mode_t mode) {
    ::fchmod(file_.Get(), mode);
    if (file_.Close() != 0 && errno != EINTR)
      return false;
    if (::rename(temporary_.c_str(), target.c_str()) != 0)
      return false;
    ForgetInterruptedTemporaryFile(temporary_.c_str());
    temporary_.clear();
    return true;
  }

private:
  Descriptor file_;
  std::string temporary_;
};

// Writes straight into a target that is no regular file.
FileCopyResult CopyInPlace(int source, const std::string& target) {
  Descriptor out(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (out.Get() < 0)
    return Failed(FileCopyFailure::OpenTarget, errno);
  const FileCopyResult copied = CopyBytes(source, out.Get());
  if (!copied)
    return copied;
  if (out.Close() != 0 && errno != EINTR)
    return WriteFailed(errno);
  return {};
}

} // namespace

bool IsSameFile(const std::u16string& first, const std::u16string& second) {
  struct stat a, b;
  const std::string nativeFirst = ToNativePath(first);
  const std::string nativeSecond = ToNativePath(second);
  return !nativeFirst.empty() && !nativeSecond.empty() && ::stat(nativeFirst.c_str(), &a) == 0 &&
         ::stat(nativeSecond.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

FileCopyResult CopyFileReplacing(const std::u16string& source, const std::u16string& target) {
  const std::string from = ToNativePath(source);
  Descriptor in(from.empty() ? -1 : ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (in.Get() < 0)
    return Failed(FileCopyFailure::OpenSource, from.empty() ? ENOENT : errno);
  struct stat sourceFacts;
  if (::fstat(in.Get(), &sourceFacts) != 0)
    return Failed(FileCopyFailure::OpenSource, errno);
  if (S_ISDIR(sourceFacts.st_mode))
    return Failed(FileCopyFailure::OpenSource, EISDIR);

  const std::string native = ToNativePath(target);
  if (native.empty())
    return Failed(FileCopyFailure::OpenTarget, ENOENT);
  const std::string to = ResolveLinks(native);
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat targetFacts;
  if (::stat(to.c_str(), &targetFacts) == 0) {
    if (targetFacts.st_dev == sourceFacts.st_dev && targetFacts.st_ino == sourceFacts.st_ino)
      return {};
    if (S_ISDIR(targetFacts.st_mode))
      return Failed(FileCopyFailure::OpenTarget, EISDIR);
    if (!S_ISREG(targetFacts.st_mode))
      return CopyInPlace(in.Get(), to);
    // Renaming would slip past a read-only file.
    if (!HasWriteBit(targetFacts) || ::access(to.c_str(), W_OK) != 0)
      return Failed(FileCopyFailure::TargetReadOnly, EACCES);
    mode = targetFacts.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Failed(FileCopyFailure::OpenTarget, errno);
  }
  struct stat folder;
  if (::stat(FolderOf(to).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) && !HasWriteBit(folder))
    return Failed(FileCopyFailure::TargetReadOnly, EACCES);

  TemporaryReplacement out;
  if (!out.Open(to))
    return Failed(FileCopyFailure::OpenTarget, errno);
  const FileCopyResult copied = CopyBytes(in.Get(), out.Get());
  if (!copied)
    return copied;
  if (!out.Commit(to, mode))
    return WriteFailed(errno);
  return {};
}

} // namespace zop
