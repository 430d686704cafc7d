#include "foundation/TextFileRead.h"

#include "foundation/StringUtils.h"
#include "foundation/TextFileReporter.h"
#include "foundation/TextFileSettings.h"
#include "foundation/TextRuns.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

enum class Utf8Check { NotUtf8, AsciiOnly, Utf8 };
enum class Utf16Check { None, LittleEndian, BigEndian };

// The guess over a whole file, fed its bytes block by block in order.
class EncodingGuess {
public:
  void Feed(const unsigned char* bytes, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
      // Between sequences a run of ASCII without zeros changes nothing but the offset.
      if (pending_ == 0 && !notUtf8_) {
        const std::size_t run = AsciiBytesWithoutZero(bytes + i, size - i);
        i += run;
        offset_ += run;
        if (i == size)
          break;
      }
      Step(bytes[i]);
      ++i;
      ++offset_;
    }
  }

  // A sequence cut off by the end of the file does not fail the check.
  Utf8Check Utf8() const {
    return notUtf8_ ? Utf8Check::NotUtf8 : sawContinuation_ ? Utf8Check::Utf8 : Utf8Check::AsciiOnly;
  }

  // Zero bytes in most odd or even places and in almost no others.
  Utf16Check Utf16() const {
    if (offset_ == 0)
      return Utf16Check::None;
    double evenShare = 2.0 * static_cast<double>(evenZeros_) / static_cast<double>(offset_);
    double oddShare = 2.0 * static_cast<double>(oddZeros_) / static_cast<double>(offset_);
    if (evenShare < 0.10 && oddShare > 0.70)
      return Utf16Check::LittleEndian;
    if (oddShare < 0.10 && evenShare > 0.70)
      return Utf16Check::BigEndian;
    return Utf16Check::None;
  }

private:
  void Step(unsigned char b) {
    if (b == 0)
      ++(offset_ % 2 == 0 ? evenZeros_ : oddZeros_);
    if (notUtf8_)
      return;
    if (pending_ > 0) {
      --pending_;
      notUtf8_ = b < 0x80 || b > 0xBF;
      sawContinuation_ = true;
      return;
    }
    if (b == 0)
      notUtf8_ = true;
    else if (b < 0x80)
      return;
    else if (b >= 0xC2 && b <= 0xDF)
      pending_ = 1;
    else if (b >= 0xE0 && b <= 0xEF)
      pending_ = 2;
    else if (b >= 0xF0 && b <= 0xF4)
      pending_ = 3;
    else
      notUtf8_ = true;
  }

  std::size_t offset_ = 0;
  std::size_t evenZeros_ = 0;
  std::size_t oddZeros_ = 0;
  int pending_ = 0; // continuation bytes still expected
  bool sawContinuation_ = false;
  bool notUtf8_ = false;
};

void AppendCodePoint(std::u16string& text, char32_t c) {
  if (c < 0x10000) {
    text += static_cast<char16_t>(c);
    return;
  }
  c -= 0x10000;
  text += static_cast<char16_t>(0xD800 + (c >> 10));
  text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

// Every "\r\r\n" becomes "\r\n", left to right, in place.
void CollapseDoubleCarriageReturns(std::u16string& text) {
  std::size_t from = UnitsOtherThan(text.data(), text.size(), u'\r');
  while (from < text.size() && text.compare(from, 3, u"\r\r\n") != 0) {
    ++from;
    from += UnitsOtherThan(text.data() + from, text.size() - from, u'\r');
  }
  if (from >= text.size())
    return;
  std::size_t to = from;
  while (from < text.size()) {
    if (text.compare(from, 3, u"\r\r\n") == 0) {
      text[to++] = u'\r';
      text[to++] = u'\n';
      from += 3;
    } else {
      text[to++] = text[from++];
    }
  }
  text.resize(to);
}

} // namespace

CTextFileRead::CTextFileRead(const std::u16string& path)
    : CTextFileBase(path, TextEncoding::Ansi, false) {
  std::string native = ToNativePath(path);
  // Without blocking: opening a pipe waits for a writer.
  fd_ = native.empty() ? -1 : ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0)
    openError_ = native.empty() ? ENOENT : errno;
  struct stat st;
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      CloseHandle(); // a folder is no text file
      openError_ = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
      CloseHandle(); // nor is a device, pipe or socket; the caller names its kind
    } else {
      fileSize_ = static_cast<std::int64_t>(st.st_size);
    }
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
  position_ = -1;
}

std::basic_string_view<unsigned char> CTextFileRead::Buffered() {
  if (position_ + 1 >= byteCount_) {
    if (endOfFile_ || fd_ < 0)
      return {};
    FillBuffer();
  }
  return {buffer_.get() + position_ + 1, static_cast<std::size_t>(byteCount_ - position_ - 1)};
}

void CTextFileRead::TakeBuffered(std::size_t n) { position_ += static_cast<int>(n); }

bool CTextFileRead::ReadByte(unsigned char& byte) {
  byte = 0;
  if (unreadCount_ > 0) {
    byte = unread_[--unreadCount_];
    return true;
  }
  if (position_ + 1 >= byteCount_) {
    if (endOfFile_ || fd_ < 0)
      return false;
    FillBuffer();
    if (byteCount_ == 0)
      return false;
  }
  byte = buffer_[++position_];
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

// A valid sequence gives its character. Any other byte of 0x80 or above gives its escape
// unit (platform/Utf8.h), and the bytes read after it are read again on their own: a broken
// sequence never swallows a line end, and written as UTF-8 the text has every byte back.
bool CTextFileRead::ReadUtf8Char(char32_t& c) {
  unsigned char lead;
  if (!ReadByte(lead))
    return false;
  c = lead;
  if (lead < 0x80)
    return true;
  char sequence[4] = {static_cast<char>(lead)};
  std::size_t got = 1;
  const std::size_t length = Utf8SequenceLength(lead);
  while (got < length) {
    unsigned char next;
    if (!ReadByte(next))
      break;
    sequence[got++] = static_cast<char>(next);
    if (next < 0x80 || next > 0xBF)
      break;
  }
  const Utf8Sequence decoded = DecodeUtf8Sequence({sequence, got});
  if (decoded.length != 0) {
    c = decoded.codePoint;
    return true;
  }
  for (std::size_t i = got; i-- > 1;)
    UnreadByte(static_cast<unsigned char>(sequence[i]));
  c = ByteEscape(lead);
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
  // Block by block: the file's bytes are never held whole.
  constexpr std::size_t kBlock = 64 * 1024;
  const std::size_t size = fileSize_ > 0 ? static_cast<std::size_t>(fileSize_) : 0;
  std::vector<unsigned char> block(std::min(size, kBlock));
  EncodingGuess guess;
  std::size_t got = 0;
  bool readOk = true;
  while (got < size) {
    ssize_t n = ::pread(fd_, block.data(), std::min(size - got, block.size()), static_cast<off_t>(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      readOk = n == 0;
      break;
    }
    guess.Feed(block.data(), static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
  }
  Rewind();
  if (!readOk)
    return false;

  const Utf8Check utf8 = guess.Utf8();
  if (utf8 == Utf8Check::Utf8) {
    encoding_ = TextEncoding::Utf8;
    return true;
  }
  if (utf8 == Utf8Check::AsciiOnly)
    return false;
  switch (guess.Utf16()) {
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
  // Decoded straight from the read buffer: the file's bytes are never held whole.
  if (encoding_ == TextEncoding::Ansi) {
    text.reserve(size);
    for (auto bytes = Buffered(); !bytes.empty(); bytes = Buffered()) {
      const std::size_t n = bytes.size();
      const std::size_t at = text.size();
      text.resize(at + n);
      char16_t* out = text.data() + at;
      // Widened as they stand, then the bytes of 0x80 and above looked up.
      WidenBytes(bytes.data(), n, out);
      for (std::size_t i = AsciiBytes(bytes.data(), n); i < n;) {
        out[i] = Windows1252ToUnit(bytes[i]);
        ++i;
        i += AsciiBytes(bytes.data() + i, n - i);
      }
      TakeBuffered(n);
    }
    return true;
  }
  // UTF-8 never needs more units than bytes, UTF-16 half as many.
  text.reserve(encoding_ == TextEncoding::Utf8 ? size : size / 2);
  char32_t c;
  while (true) {
    // A run of ASCII bytes is taken as it stands; anything else a character at a time.
    if (encoding_ == TextEncoding::Utf8 && unreadCount_ == 0) {
      const auto bytes = Buffered();
      const std::size_t ascii = AsciiBytes(bytes.data(), bytes.size());
      const std::size_t at = text.size();
      text.resize(at + ascii);
      WidenBytes(bytes.data(), ascii, text.data() + at);
      TakeBuffered(ascii);
      if (ascii > 0)
        continue;
    }
    if (!ReadChar(c))
      break;
    AppendCodePoint(text, c);
  }
  return true;
}

bool CTextFileRead::ReadText(std::u16string& text, int& status, CTextFileReporter* reporter) {
  status = -1;
  text.clear();
  if (fd_ < 0) {
    if (reporter)
      reporter->CheckFileAccess(path_, openError_);
    return false;
  }
  if (fileSize_ == 0) {
    if (!TheTextFileSettings().EmptyFileIsError()) {
      status = 0;
      return true;
    }
    if (reporter)
      reporter->ReportFileFailure(TextFileFailure::Empty, path_, 0);
    return false;
  }
  status = 0;
  int error = 0;
  try {
    if (DecodeAll(text))
      return true;
  } catch (const CTextFileException& failure) {
    error = static_cast<int>(failure.GetErrorCode());
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  } catch (const std::length_error&) {
    error = ENOMEM;
  }
  text.clear();
  if (reporter)
    reporter->ReportFileFailure(TextFileFailure::Unreadable, path_, error);
  return false;
}

bool CTextFileRead::ReadAll(std::u16string& text, int& status, CTextFileReporter* reporter) {
  if (!ReadText(text, status, reporter))
    return false;
  if (const FileStatHook& fileStat = TheTextFileSettings().fileStat)
    fileStat(AccessKind::ReadFromFile, path_);
  CollapseDoubleCarriageReturns(text);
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
