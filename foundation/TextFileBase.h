// What the text-file reader and writer share: encoding, byte-order mark, the open file,
// a 64 KiB buffer and the file's own path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zop {

enum class TextEncoding : std::int32_t { Ansi = 0, Utf8 = 1, Utf16LE = 2, Utf16BE = 3 };

// Thrown inside the text-file classes; holds the system error code of the failed call.
class CTextFileException {
public:
  explicit CTextFileException(unsigned errorCode) : errorCode_(errorCode) {}
  unsigned GetErrorCode() const { return errorCode_; }

private:
  unsigned errorCode_;
};

class CTextFileBase {
public:
  CTextFileBase(const CTextFileBase&) = delete;
  CTextFileBase& operator=(const CTextFileBase&) = delete;
  virtual ~CTextFileBase();

  // Closes the file when it is open.
  virtual void Close();

  bool IsOpen() const { return fd_ >= 0; }
  TextEncoding GetEncoding() const { return encoding_; }
  bool HasByteOrderMark() const { return byteOrderMark_; }
  // The path the file was opened with, in forward-slash form.
  const std::u16string& GetPath() const { return path_; }

protected:
  // Large enough that reading or writing a big file takes few system calls.
  static constexpr int kBufferSize = 64 * 1024;

  CTextFileBase(const std::u16string& path, TextEncoding encoding, bool byteOrderMark);
  void CloseHandle();

  TextEncoding encoding_;
  bool byteOrderMark_;
  int fd_ = -1;
  bool endOfFile_ = false;
  // On the heap: readers and writers live on the stack of deep calls.
  std::unique_ptr<unsigned char[]> buffer_;
  // Writer: index of the last byte put in, -1 while empty; reader: of the last byte
  // taken, -1 when none of the buffer is (the buffer is refilled when all are).
  int position_ = -1;
  int byteCount_ = 0;
  std::u16string path_;
};

} // namespace zop
