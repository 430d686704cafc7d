// Reads a whole text file into UTF-16 and detects its encoding: a byte-order mark first,
// else a guess over the whole file (UTF-8, UTF-16 by its zero bytes, else ANSI).
// In a UTF-8 file every byte that is not part of a valid sequence (a broken or cut-off
// sequence, an overlong form, an encoded surrogate) reads as its escape unit
// (platform/Utf8.h), so that the text written as UTF-8 again has the same bytes.
#pragma once

#include "foundation/TextFileBase.h"

#include <string>
#include <string_view>

namespace zop {

class CTextFileReporter;

class CTextFileRead : public CTextFileBase {
public:
  explicit CTextFileRead(const std::u16string& path);

  // Reads and decodes the whole file; every "\r\r\n" becomes "\r\n". status is -1 when
  // the file could not be read at all and 0 once decoding began. Failures go to the
  // reporter (may be null) and give false.
  bool ReadAll(std::u16string& text, int& status, CTextFileReporter* reporter);

private:
  bool ReadText(std::u16string& text, int& status, CTextFileReporter* reporter);
  bool DecodeAll(std::u16string& text);
  void DetectEncoding();
  bool GuessEncoding();
  void Rewind();
  void FillBuffer();
  // The bytes read ahead and not taken yet, the buffer refilled when all are taken;
  // none at the end of the file. TakeBuffered(n) takes the first n of them.
  std::basic_string_view<unsigned char> Buffered();
  void TakeBuffered(std::size_t n);
  bool ReadByte(unsigned char& byte);
  void UnreadByte(unsigned char byte);
  bool ReadChar(char32_t& c);
  bool ReadUtf8Char(char32_t& c);

  std::int64_t fileSize_ = -1;
  int openError_ = 0; // why the file could not be opened (errno value)
  // Bytes given back after a broken multi-byte sequence; the last one is read first.
  unsigned char unread_[4];
  int unreadCount_ = 0;
};

// Reads a file without a reporter.
bool ReadWholeTextFile(std::u16string& text, int& status, const std::u16string& path);

// Line lineNumber (from 1) of a file; false when the file cannot be read.
bool ReadLineOfFile(int lineNumber, std::u16string& line, const std::u16string& path);

} // namespace zop
