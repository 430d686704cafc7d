#include "foundation/TextFileBase.h"

#include "foundation/PathUtils.h"

#include <unistd.h>

namespace zop {

CTextFileBase::CTextFileBase(const std::u16string& path, TextEncoding encoding, bool byteOrderMark)
    : encoding_(encoding), byteOrderMark_(byteOrderMark),
      buffer_(std::make_unique_for_overwrite<unsigned char[]>(kBufferSize)), path_(path) {
  ToForwardSlashes(path_);
}

CTextFileBase::~CTextFileBase() { CloseHandle(); }

void CTextFileBase::Close() { CloseHandle(); }

void CTextFileBase::CloseHandle() {
  if (fd_ < 0)
    return;
  ::close(fd_);
  fd_ = -1;
}

} // namespace zop
