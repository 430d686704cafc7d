// The archive file of one read-modify-write, served to libzip as its source. Opening
// takes an exclusive flock on the file the path names (retrying when another process
// renamed a new file over it meanwhile), so runs that change one archive take turns; the
// lock lives on the file itself and goes with its last descriptor, so nothing is left
// behind. libzip reads the locked file and writes the new archive to a temporary file
// beside it, made and registered like every other temporary file (an interrupt removes
// it) and renamed over the archive on commit.
#pragma once

#include "platform/libraries/ZipLibrary.h"

#include <string>

namespace zop {

class ZipArchiveFile {
public:
  ZipArchiveFile(const ZipLibrary::Functions& zip, std::string nativePath);
  ~ZipArchiveFile();
  ZipArchiveFile(const ZipArchiveFile&) = delete;
  ZipArchiveFile& operator=(const ZipArchiveFile&) = delete;

  // Opens and locks the archive; false with systemError() set when that fails.
  bool Lock();

  // A new libzip source over the locked file; this outlives it. Null when libzip refuses.
  zip_source_t* NewSource(zip_error_t* error);

  // errno of the last system call that failed, 0 when none did.
  int systemError() const { return systemError_; }

private:
  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t Serve(void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t Fail(int zipError);
  zip_int64_t Seek(const void* data, zip_uint64_t length, zip_int64_t& offset, zip_int64_t end);
  zip_int64_t Read(void* data, zip_uint64_t length);
  zip_int64_t BeginWrite();
  zip_int64_t Write(const void* data, zip_uint64_t length);
  zip_int64_t CommitWrite();
  void DropTemporary();

  const ZipLibrary::Functions& zip_;
  std::string path_;
  int fd_ = -1;       // the locked archive
  zip_int64_t size_ = 0;
  long long mtime_ = 0;
  unsigned mode_ = 0600;
  zip_int64_t readOffset_ = 0;
  std::string temporary_;
  int temporaryFd_ = -1;
  zip_int64_t writeOffset_ = 0;
  zip_int64_t writeEnd_ = 0;
  zip_error_t error_{};
  int systemError_ = 0;
};

} // namespace zop
