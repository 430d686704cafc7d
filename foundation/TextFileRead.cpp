#include "foundation/TextFileRead.h"

#include "foundation/CodePageText.h"
#include "foundation/StringUtils.h"
#include "foundation/TextFileReporter.h"
#include "foundation/TextFileSettings.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

enum class Utf8Check { NotUtf8, AsciiOnly, Utf8 };

Utf8Check CheckUtf8(const unsigned char* bytes, std::size_t size) {
  bool sawContinuation = false;
  for (std::size_t i = 0; i < size;) {
    unsigned char b = bytes[i++];
    if (b == 0)
      return Utf8Check::NotUtf8;
    if (b < 0x80)
      continue;
    int continuations;
    if (b >= 0xC2 && b <= 0xDF)
      continuations = 1;
    else if (b >= 0xE0 && b <= 0xEF)
      continuations = 2;
    else if (b >= 0xF0 && b <= 0xF4)
      continuations = 3;
    else
      return Utf8Check::NotUtf8;
    // A sequence cut off by the end of the block ends the check without failing.
    for (; continuations > 0 && i < size; --continuations) {
      unsigned char c = bytes[i++];
      if (c < 0x80 || c > 0xBF)
        return Utf8Check::NotUtf8;
      sawContinuation = true;
    }
  }
  return sawContinuation ? Utf8Check::Utf8 : Utf8Check::AsciiOnly;
}

enum class Utf16Check { None, LittleEndian, BigEndian };

Utf16Check CheckUtf16(const unsigned char* bytes, std::size_t size) {
  if (size == 0)
    return Utf16Check::None;
  std::size_t evenZeros = 0, oddZeros = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] == 0)
      ++(i % 2 == 0 ? evenZeros : oddZeros);
  double evenShare = 2.0 * static_cast<double>(evenZeros) / static_cast<double>(size);
  double oddShare = 2.0 * static_cast<double>(oddZeros) / static_cast<double>(size);
  if (evenShare < 0.10 && oddShare > 0.70)
    return Utf16Check::LittleEndian;
  if (oddShare < 0.10 && evenShare > 0.70)
    return Utf16Check::BigEndian;
  return Utf16Check::None;
}

void AppendCodePoint(std::u16string& text, char32_t c) {
  if (c < 0x10000) {
    text += static_cast<char16_t>(c);
    return;
  }
  c -= 0x10000;
  text += static_cast<char16_t>(0xD800 + (c >> 10));
  text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

} // namespace

CTextFileRead::CTextFileRead(const std::u16string& path)
    : CTextFileBase(path, TextEncoding::Ansi, false) {
  std::string native = ToNativePath(path);
  fd_ = native.empty() ? -1 : ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  struct stat st;
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
    if (S_ISDIR(st.st_mode))
      CloseHandle(); // a folder is no text file
    else
      fileSize_ = static_cast<std::int64_t>(st.st_size);
  }
  if (fd_ < 0)
    endOfFile_ = true;
}

void CTextFileRead::FillBuffer() {
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.get(), kBufferSize);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    unsigned error = static_cast<unsigned>(errno);
    CloseHandle();
    throw CTextFileException(error);
  }
  if (n == 0)
    endOfFile_ = true;
  byteCount_ = static_cast<int>(n);
}

bool CTextFileRead::ReadByte(unsigned char& byte) {
  byte = 0;
  if (unreadCount_ > 0) {
    byte = unread_[--unreadCount_];
    return true;
  }
  if (position_ == -1) {
    if (endOfFile_ || fd_ < 0)
      return false;
    FillBuffer();
  }
  if (endOfFile_ && byteCount_ == 0)
    return false;
  byte = buffer_[++position_];
  if (position_ + 1 >= byteCount_)
    position_ = -1;
  return true;
}

void CTextFileRead::UnreadByte(unsigned char byte) { unread_[unreadCount_++] = byte; }

void CTextFileRead::Rewind() {
  if (fd_ >= 0)
    ::lseek(fd_, 0, SEEK_SET);
  position_ = -1;
  byteCount_ = 0;
  unreadCount_ = 0;
  endOfFile_ = fd_ < 0;
}

bool CTextFileRead::ReadUtf8Char(char32_t& c) {
  unsigned char b;
  if (!ReadByte(b))
    return false;
  if (b < 0x80) {
    c = b;
    return true;
  }
  int continuations = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
  c = kReplacement;
  if (continuations == 0)
    return true; // a continuation byte in lead position, or no lead byte at all

  // A byte that is no continuation breaks the sequence: only the lead byte is taken
  // (as U+FFFD) and the bytes after it are read again on their own, so a broken
  // sequence never swallows a line end.
  unsigned char next[3];
  int got = 0;
  bool brokenByByte = false;
  while (got < continuations) {
    unsigned char x;
    if (!ReadByte(x))
      break;
    next[got] = x;
    if (x < 0x80 || x > 0xBF) {
      brokenByByte = true;
      break;
    }
    ++got;
  }
  if (got == continuations) {
    char32_t value = b & (0x7F >> (continuations + 1));
    for (int i = 0; i < got; ++i)
      value = (value << 6) | (next[i] & 0x3F);
    if (continuations < 3) {
      c = value;
      return true;
    }
    // Four bytes: one code point outside the BMP, or broken when out of range.
    if (value >= 0x10000 && value <= 0x10FFFF) {
      c = value;
      return true;
    }
  } else if (!brokenByByte && continuations < 3) {
    return false; // a two- or three-byte character cut off by the end is dropped
  }
  for (int i = got + (brokenByByte ? 1 : 0) - 1; i >= 0; --i)
    UnreadByte(next[i]);
  return true;
}

bool CTextFileRead::ReadChar(char32_t& c) {
  if (encoding_ == TextEncoding::Utf8)
    return ReadUtf8Char(c);
  unsigned char first, second;
  if (!ReadByte(first) || !ReadByte(second))
    return false; // an odd last byte is lost
  c = encoding_ == TextEncoding::Utf16BE ? static_cast<char32_t>((first << 8) | second)
                                         : static_cast<char32_t>((second << 8) | first);
  return true;
}

void CTextFileRead::DetectEncoding() {
  byteOrderMark_ = false;
  unsigned char b1, b2;
  ReadByte(b1);
  ReadByte(b2);
  if (b1 == 0xFF && b2 == 0xFE) {
    encoding_ = TextEncoding::Utf16LE;
    byteOrderMark_ = true;
  } else if (b1 == 0xFE && b2 == 0xFF) {
    encoding_ = TextEncoding::Utf16BE;
    byteOrderMark_ = true;
  } else if (b1 == 0xEF && b2 == 0xBB) {
    unsigned char b3;
    ReadByte(b3);
    if (b3 == 0xBF) {
      encoding_ = TextEncoding::Utf8;
      byteOrderMark_ = true;
    } else {
      encoding_ = TextEncoding::Ansi;
      Rewind();
    }
  } else {
    encoding_ = TextEncoding::Ansi;
    Rewind();
  }
  if (encoding_ == TextEncoding::Ansi && GuessEncoding()) {
    byteOrderMark_ = false;
    Rewind();
  }
}

bool CTextFileRead::GuessEncoding() {
  std::vector<unsigned char> bytes(fileSize_ > 0 ? static_cast<std::size_t>(fileSize_) : 0);
  std::size_t got = 0;
  bool readOk = true;
  while (got < bytes.size()) {
    ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      readOk = n == 0;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  Rewind();
  if (!readOk)
    return false;

  Utf8Check utf8 = CheckUtf8(bytes.data(), got);
  if (utf8 == Utf8Check::Utf8) {
    encoding_ = TextEncoding::Utf8;
    return true;
  }
  if (utf8 == Utf8Check::AsciiOnly)
    return false;
  switch (CheckUtf16(bytes.data(), got)) {
  case Utf16Check::LittleEndian:
    encoding_ = TextEncoding::Utf16LE;
    return true;
  case Utf16Check::BigEndian:
    encoding_ = TextEncoding::Utf16BE;
    return true;
  case Utf16Check::None:
    return false;
  }
  return false;
}

bool CTextFileRead::DecodeAll(std::u16string& text) {
  text.clear();
  if (fd_ < 0)
    return false;
  DetectEncoding();
  std::size_t size = fileSize_ > 0 ? static_cast<std::size_t>(fileSize_) : 0;
  if (encoding_ == TextEncoding::Ansi) {
    std::string bytes;
    bytes.reserve(size);
    unsigned char b;
    while (ReadByte(b))
      bytes += static_cast<char>(b);
    text = MultiByteToWide(bytes);
    return true;
  }
  // UTF-8 never needs more units than bytes, UTF-16 half as many.
  text.reserve(encoding_ == TextEncoding::Utf8 ? size : size / 2);
  char32_t c;
  while (ReadChar(c))
    AppendCodePoint(text, c);
  return true;
}

bool CTextFileRead::ReadText(std::u16string& text, int& status, CTextFileReporter* reporter) {
  status = -1;
  text.clear();
  if (fd_ < 0) {
    if (reporter)
      reporter->CheckFileAccess(path_);
    return false;
  }
  if (fileSize_ == 0) {
    if (!TheTextFileSettings().EmptyFileIsError()) {
      status = 0;
      return true;
    }
    if (reporter)
      reporter->ReportFileFailure(TextFileFailure::Empty, path_);
    return false;
  }
  status = 0;
  try {
    if (DecodeAll(text))
      return true;
  } catch (const CTextFileException&) {
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  text.clear();
  if (reporter)
    reporter->ReportFileFailure(TextFileFailure::Unreadable, path_);
  return false;
}

bool CTextFileRead::ReadAll(std::u16string& text, int& status, CTextFileReporter* reporter) {
  if (!ReadText(text, status, reporter))
    return false;
  if (const FileStatHook& fileStat = TheTextFileSettings().fileStat)
    fileStat(AccessKind::ReadFromFile, path_);
  text = ReplaceAll(std::move(text), u"\r\r\n", u"\r\n");
  return true;
}

bool ReadWholeTextFile(std::u16string& text, int& status, const std::u16string& path) {
  CTextFileRead reader(path);
  return reader.ReadAll(text, status, nullptr);
}

bool ReadLineOfFile(int lineNumber, std::u16string& line, const std::u16string& path) {
  line.clear();
  std::u16string text;
  text.reserve(2048);
  int status = 0;
  if (!ReadWholeTextFile(text, status, path))
    return false;
  line = GetLineOfText(text, lineNumber);
  return true;
}

} // namespace zop
