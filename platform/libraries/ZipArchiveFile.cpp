#include "platform/libraries/ZipArchiveFile.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

ZipArchiveFile::ZipArchiveFile(const ZipLibrary::Functions& zip, std::string nativePath)
    : zip_(zip), path_(std::move(nativePath)) {}

ZipArchiveFile::~ZipArchiveFile() {
  DropTemporary();
  if (fd_ >= 0)
    ::close(fd_);
  zip_.errorFini(&error_);
}

bool ZipArchiveFile::Lock() {
  for (;;) {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
      systemError_ = errno;
      return false;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        systemError_ = errno;
        return false;
      }
    }
    // The lock holds only while the path still names this file: a run that finished
    // before us renamed its new archive over it.
    struct stat locked {}, named {};
    if (::fstat(fd_, &locked) != 0) {
      systemError_ = errno;
      return false;
    }
    if (::stat(path_.c_str(), &named) == 0 && SameFile(locked, named)) {
      size_ = static_cast<zip_int64_t>(locked.st_size);
      mtime_ = static_cast<long long>(locked.st_mtime);
      mode_ = locked.st_mode & 07777;
      return true;
    }
    ::close(fd_);
    fd_ = -1;
  }
}

zip_source_t* ZipArchiveFile::NewSource(zip_error_t* error) {
  return zip_.sourceFunctionCreate(&ZipArchiveFile::Callback, this, error);
}

zip_int64_t ZipArchiveFile::Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  return static_cast<ZipArchiveFile*>(state)->Serve(data, length, command);
}

zip_int64_t ZipArchiveFile::Fail(int zipError) {
  const int error = errno;
  systemError_ = error;
  zip_.errorSet(&error_, zipError, error);
  return -1;
}

zip_int64_t ZipArchiveFile::Serve(void* data, zip_uint64_t length, zip_source_cmd_t command) {
  switch (command) {
  case ZIP_SOURCE_OPEN: readOffset_ = 0; return 0;
  case ZIP_SOURCE_READ: return Read(data, length);
  case ZIP_SOURCE_CLOSE: return 0;
  case ZIP_SOURCE_STAT: {
    if (length < sizeof(zip_stat_t)) {
      zip_.errorSet(&error_, ZIP_ER_INVAL, 0);
      return -1;
    }
    auto* facts = static_cast<zip_stat_t*>(data);
    zip_.statInit(facts);
    facts->size = static_cast<zip_uint64_t>(size_);
    facts->mtime = static_cast<time_t>(mtime_);
    facts->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return sizeof(zip_stat_t);
  }
  case ZIP_SOURCE_ERROR: return zip_.errorToData(&error_, data, length);
  case ZIP_SOURCE_FREE: return 0; // the owner of this object closes what is open
  case ZIP_SOURCE_SEEK: return Seek(data, length, readOffset_, size_);
  case ZIP_SOURCE_TELL: return readOffset_;
  case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
  case ZIP_SOURCE_BEGIN_WRITE: return BeginWrite();
  case ZIP_SOURCE_WRITE: return Write(data, length);
  case ZIP_SOURCE_SEEK_WRITE: return Seek(data, length, writeOffset_, writeEnd_);
  case ZIP_SOURCE_TELL_WRITE: return writeOffset_;
  case ZIP_SOURCE_COMMIT_WRITE: return CommitWrite();
  case ZIP_SOURCE_ROLLBACK_WRITE: DropTemporary(); return 0;
  case ZIP_SOURCE_REMOVE:
    if (::unlink(path_.c_str()) != 0)
      return Fail(ZIP_ER_REMOVE);
    return 0;
  default: zip_.errorSet(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
  }
}

zip_int64_t ZipArchiveFile::Seek(const void* data, zip_uint64_t length, zip_int64_t& offset, zip_int64_t end) {
  if (length < sizeof(zip_source_args_seek_t)) {
    zip_.errorSet(&error_, ZIP_ER_INVAL, 0);
    return -1;
  }
  const auto* args = static_cast<const zip_source_args_seek_t*>(data);
  zip_int64_t base = 0;
  switch (args->whence) {
  case SEEK_SET: base = 0; break;
  case SEEK_CUR: base = offset; break;
  case SEEK_END: base = end; break;
  default: zip_.errorSet(&error_, ZIP_ER_INVAL, 0); return -1;
  }
  if (base + args->offset < 0) {
    zip_.errorSet(&error_, ZIP_ER_INVAL, 0);
    return -1;
  }
  offset = base + args->offset;
  return 0;
}

zip_int64_t ZipArchiveFile::Read(void* data, zip_uint64_t length) {
  for (;;) {
    const ssize_t n = ::pread(fd_, data, length, readOffset_);
    if (n >= 0) {
      readOffset_ += n;
      return n;
    }
    if (errno != EINTR)
      return Fail(ZIP_ER_READ);
  }
}

zip_int64_t ZipArchiveFile::BeginWrite() {
  DropTemporary();
  temporaryFd_ = CreateTemporaryFileBeside(path_, temporary_);
  if (temporaryFd_ < 0)
    return Fail(ZIP_ER_TMPOPEN);
  ::fchmod(temporaryFd_, mode_);
  writeOffset_ = 0;
  writeEnd_ = 0;
  return 0;
}

zip_int64_t ZipArchiveFile::Write(const void* data, zip_uint64_t length) {
  const char* bytes = static_cast<const char*>(data);
  zip_uint64_t done = 0;
  while (done < length) {
    const ssize_t n = ::pwrite(temporaryFd_, bytes + done, length - done, writeOffset_);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      if (n == 0)
        errno = EIO;
      return Fail(ZIP_ER_WRITE);
    }
    done += static_cast<zip_uint64_t>(n);
    writeOffset_ += n;
  }
  if (writeOffset_ > writeEnd_)
    writeEnd_ = writeOffset_;
  return static_cast<zip_int64_t>(length);
}

zip_int64_t ZipArchiveFile::CommitWrite() {
  const int fd = temporaryFd_;
  temporaryFd_ = -1;
  if (::close(fd) != 0) {
    const zip_int64_t failed = Fail(ZIP_ER_WRITE);
    DropTemporary();
    return failed;
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const zip_int64_t failed = Fail(ZIP_ER_RENAME);
    DropTemporary();
    return failed;
  }
  ForgetInterruptedTemporaryFile(temporary_.c_str());
  temporary_.clear();
  return 0;
}

void ZipArchiveFile::DropTemporary() {
  if (temporaryFd_ >= 0)
    ::close(temporaryFd_);
  temporaryFd_ = -1;
  if (temporary_.empty())
    return;
  ::unlink(temporary_.c_str());
  ForgetInterruptedTemporaryFile(temporary_.c_str());
  temporary_.clear();
}

} // namespace zop
