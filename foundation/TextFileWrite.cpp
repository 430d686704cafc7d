#include "foundation/TextFileWrite.h"

#include "foundation/TextFileReporter.h"
#include "foundation/TextFileSettings.h"
#include "foundation/TextRuns.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

// Read-only means no write bit, even for root, for a folder as for a file.
bool HasWriteBit(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The errors that the message about memory or buffers describes.
bool IsSpaceError(unsigned error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG || error == ENOMEM || error == ENOBUFS;
}

} // namespace

CTextFileWrite::CTextFileWrite(TextEncoding encoding, bool writeByteOrderMark,
                               const std::u16string& path)
    : CTextFileBase(path, encoding, writeByteOrderMark) {
  OpenTarget();
}

// A writer that is let go before the text was written whole leaves the target alone.
CTextFileWrite::~CTextFileWrite() { Discard(); }

void CTextFileWrite::OpenTarget() {
  std::string native = ToNativePath(path_);
  if (native.empty()) {
    openError_ = ENOENT;
    return;
  }
  target_ = ResolveLinks(native);

  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      openError_ = EISDIR;
      return;
    }
    if (!S_ISREG(st.st_mode)) {
      // Devices and pipes are written in place; renaming over them would replace them.
      fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (fd_ < 0)
        openError_ = errno;
      return;
    }
    // Renaming would slip past a read-only file, so check it here (root included).
    if (!HasWriteBit(st) || ::access(target_.c_str(), W_OK) != 0) {
      openError_ = EACCES;
      return;
    }
    finalMode_ = st.st_mode & 07777;
    keepOwner_ = true;
    owner_ = st.st_uid;
    group_ = st.st_gid;
  } else if (errno != ENOENT) {
    openError_ = errno;
    return;
  } else {
    finalMode_ = 0666 & ~CurrentUmask();
  }

  struct stat folder;
  if (::stat(FolderOf(target_).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) && !HasWriteBit(folder)) {
    openError_ = EACCES;
    return;
  }
  fd_ = CreateTemporaryFileBeside(target_, temporary_);
  if (fd_ < 0)
    openError_ = errno;
}

void CTextFileWrite::Fail(int error) {
  Discard();
  throw CTextFileException(static_cast<unsigned>(error));
}

void CTextFileWrite::WriteBytes(const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      Fail(n < 0 ? errno : EIO);
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

void CTextFileWrite::Flush() {
  if (position_ < 0)
    return;
  std::size_t size = static_cast<std::size_t>(position_) + 1;
  position_ = -1;
  WriteBytes(reinterpret_cast<const char*>(buffer_.get()), size);
}

void CTextFileWrite::PutUnit(char16_t unit) {
  unsigned value = static_cast<unsigned>(unit) & 0xFFFF;
  if (encoding_ == TextEncoding::Utf16BE) {
    PutByte(static_cast<unsigned char>(value >> 8));
    PutByte(static_cast<unsigned char>(value));
    return;
  }
  PutByte(static_cast<unsigned char>(value));
  PutByte(static_cast<unsigned char>(value >> 8));
}

const char16_t* CTextFileWrite::PutAsciiRun(const char16_t* from, const char16_t* to) {
  while (from != to) {
    if (position_ + 1 == kBufferSize)
      Flush();
    unsigned char* out = buffer_.get() + position_ + 1;
    const std::size_t room = std::min<std::size_t>(kBufferSize - 1 - position_, to - from);
    const std::size_t n = AsciiUnits(from, room);
    NarrowUnits(from, n, out);
    position_ += static_cast<int>(n);
    from += n;
    if (n < room)
      break;
  }
  return from;
}

void CTextFileWrite::PutUtf8(const std::u16string& text) {
  const char16_t* const begin = text.data();
  const char16_t* const end = begin + text.size();
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < 0x80) {
      i = static_cast<std::size_t>(PutAsciiRun(begin + i, end) - begin);
      continue;
    }
    const Utf8Bytes encoded = EncodeUtf8At(text, i);
    for (std::uint8_t k = 0; k < encoded.size; ++k)
      PutByte(static_cast<unsigned char>(encoded.bytes[k]));
    i += encoded.units;
  }
}

void CTextFileWrite::WriteText(const std::u16string& text, bool& switchedToUtf8) {
  switchedToUtf8 = false;
  if (byteOrderMark_ && fd_ >= 0) {
    if (encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE) {
      PutUnit(0xFEFF);
    } else if (encoding_ == TextEncoding::Utf8) {
      PutByte(0xEF);
      PutByte(0xBB);
      PutByte(0xBF);
    }
  }
  switch (encoding_) {
  case TextEncoding::Utf16LE:
  case TextEncoding::Utf16BE:
    for (char16_t unit : text)
      PutUnit(unit);
    return;
  case TextEncoding::Utf8:
    PutUtf8(text);
    return;
  case TextEncoding::Ansi:
    break;
  }
  // One pass tells whether the code page holds the whole text, so that the bytes go out
  // through the buffer and never exist as a second copy of the text.
  unsigned char byte = 0;
  bool fits = true;
  for (std::size_t i = AsciiUnits(text.data(), text.size()); i < text.size() && fits;) {
    fits = UnitToWindows1252(text[i], byte);
    ++i;
    i += AsciiUnits(text.data() + i, text.size() - i);
  }
  if (fits) {
    const char16_t* const end = text.data() + text.size();
    for (const char16_t* unit = text.data(); unit != end;) {
      unit = PutAsciiRun(unit, end);
      if (unit == end)
        break;
      UnitToWindows1252(*unit++, byte);
      PutByte(byte);
    }
    return;
  }
  // The code page cannot hold the text: write UTF-8 (without a mark) instead.
  encoding_ = TextEncoding::Utf8;
  switchedToUtf8 = true;
  PutUtf8(text);
}

void CTextFileWrite::Commit() {
  Flush();
  if (temporary_.empty()) {
    int result = ::close(fd_);
    fd_ = -1;
    if (result != 0 && errno != EINTR)
      throw CTextFileException(static_cast<unsigned>(errno));
    return;
  }
  ::fchmod(fd_, finalMode_);
  if (keepOwner_ && (::fchown(fd_, owner_, group_) != 0)) {
    // Only root can give the file back to another owner; the content matters more.
  }
  int result = ::close(fd_);
  fd_ = -1;
  if (result != 0 && errno != EINTR)
    Fail(errno);
  // Under the cancel lock: a cancel request is either reported after the file is in
  // place or seen here.
  const TextFileSettings& settings = TheTextFileSettings();
  std::unique_lock<std::recursive_mutex> lock;
  if (settings.cancelLock)
    lock = std::unique_lock<std::recursive_mutex>(*settings.cancelLock);
  if (settings.CancelRequested())
    Fail(ECANCELED);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    Fail(errno);
  ForgetInterruptedTemporaryFile(temporary_.c_str());
  temporary_.clear();
}

void CTextFileWrite::Discard() {
  CloseHandle();
  position_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    ForgetInterruptedTemporaryFile(temporary_.c_str());
    temporary_.clear();
  }
}

void CTextFileWrite::Close() {
  if (fd_ < 0)
    return;
  try {
    Commit();
  } catch (const CTextFileException&) {
    Discard();
  }
}

bool CTextFileWrite::WriteAll(const std::u16string& text, bool& switchedToUtf8,
                              CTextFileReporter* reporter, const std::u16string& displayPath) {
  switchedToUtf8 = false;
  const TextFileSettings& settings = TheTextFileSettings();
  const std::u16string& shownPath = settings.ShowsDisplayPath() && !displayPath.empty() ? displayPath : path_;
  if (settings.CancelRequested()) {
    Discard();
    return false;
  }
  if (fd_ < 0) {
    if (reporter)
      reporter->OpenOutputFile(shownPath, openError_);
    return false;
  }
  try {
    WriteText(text, switchedToUtf8);
    Commit();
  } catch (const CTextFileException& failure) {
    Discard();
    const unsigned error = failure.GetErrorCode();
    if (!reporter || settings.CancelRequested())
      return false;
    if (IsSpaceError(error))
      reporter->ReportFileFailure(TextFileFailure::WriteFailed, shownPath, static_cast<int>(error));
    else
      reporter->OpenOutputFile(shownPath, static_cast<int>(error));
    return false;
  }
  if (settings.fileStat)
    settings.fileStat(AccessKind::WriteToFile, path_);
  return true;
}

} // namespace zop
