// Writes a whole UTF-16 text to a file in a chosen encoding.
//
// The text goes to a temporary file beside the target, which replaces the target only
// after everything was written and closed; a failed write leaves the old file untouched.
// A target that is not a regular file (a device, a pipe) is written directly.
//
// UTF-8 follows platform/Utf8.h: an escape unit (U+DC80..U+DCFF, a byte that came in as
// no valid UTF-8) goes out as that byte again, any other unpaired surrogate as U+FFFD; no
// surrogate is ever written as UTF-8 of its own. UTF-16 files keep every unit as it is. An
// ANSI text with an escape unit does not fit the code page and is written as UTF-8.
#pragma once

#include "foundation/TextFileBase.h"

#include <string>
#include <sys/types.h>

namespace zop {

class CTextFileReporter;

class CTextFileWrite : public CTextFileBase {
public:
  // Prepares the write; a target that cannot be written (missing folder, read-only file,
  // a folder) leaves the writer closed, and WriteAll reports it.
  CTextFileWrite(TextEncoding encoding, bool writeByteOrderMark, const std::u16string& path);
  ~CTextFileWrite() override;

  // Writes the whole text and puts the file in place. switchedToUtf8 tells that an ANSI
  // text held characters outside the code page and was written as UTF-8 without a mark.
  // displayPath, when given, names the file in the editor's messages. After a cancel
  // request (TextFileSettings::CancelRequested) nothing is written or reported.
  bool WriteAll(const std::u16string& text, bool& switchedToUtf8, CTextFileReporter* reporter,
                const std::u16string& displayPath = {});

  // Puts what was written so far in place; never throws. A failure leaves the target as
  // it was. Destroying a writer that is still open discards the text instead.
  void Close() override;

private:
  void OpenTarget();
  void PutByte(unsigned char byte) {
    if (position_ + 1 == kBufferSize)
      Flush();
    buffer_[++position_] = byte;
  }
  void Flush();
  void WriteBytes(const char* bytes, std::size_t size);
  void PutUnit(char16_t unit);
  // Puts the units of [from, to) below 0x80 up to the first other one, a byte each, a
  // buffer at a time; gives where it stopped.
  const char16_t* PutAsciiRun(const char16_t* from, const char16_t* to);
  void PutUtf8(const std::u16string& text);
  void WriteText(const std::u16string& text, bool& switchedToUtf8);
  void Commit();
  void Discard();
  [[noreturn]] void Fail(int error);

  std::string target_;    // the file that is finally replaced (links resolved)
  std::string temporary_; // empty when writing directly to the target
  int openError_ = 0;      // why the target could not be opened (errno value)
  mode_t finalMode_ = 0644;
  bool keepOwner_ = false;
  uid_t owner_ = 0;
  gid_t group_ = 0;
};

} // namespace zop
