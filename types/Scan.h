// The character source of the TYPE scanner and of the MAIN, PATTERN and SCRIPT scanner:
// hands out the characters of a text held by the scanner one at a time, counts lines and
// columns, keeps where the current token (a literal or comment) began, and turns a syntax
// error into the right catalogue message.
#pragma once

#include "runtime/MessageIds.h"
#include "runtime/MessageLocation.h"

#include <string>
#include <utility>

namespace zop {

class CScan {
public:
  // What RecordedId() gives while no message was suppressed.
  static constexpr int kNoRecordedId = msg::ERR_DECL_SCRIPT_SYNTAX_1;

  CScan() = default;

  // Reads text from its start (line 1, column 0). The text stays the caller's and must
  // outlive the reads.
  void SetText(const std::u16string& text);
  void SetText(std::u16string&&) = delete;
  const std::u16string& Text() const;

  // The next UTF-16 unit of the text, -1 at its end. A line feed starts a new line.
  int GetChar();

  // File path or stream name.
  void SetSourceName(std::u16string name) { sourceName_ = std::move(name); }
  const std::u16string& SourceName() const { return sourceName_; }

  // Where the text comes from: a file, or a text held in memory; a constant string of a
  // script is the latter with its own flag.
  void SetFileSource(bool fromFile) { fileSource_ = fromFile; }
  bool IsFileSource() const { return fileSource_; }
  void SetConstantString(bool constantString) { constantString_ = constantString; }
  bool IsConstantString() const { return constantString_; }

  int ReadPosition() const { return readPosition_; } // characters taken so far
  int Line() const { return line_; }                  // from 1
  int Column() const { return column_; }              // characters read on the line
  int LineStart() const { return lineStart_; }        // index of the line's first character

  // The start of the literal or comment being read: the current line and column.
  void MarkTokenStart();
  void ClearTokenStart();
  bool HasTokenStart() const { return tokenStartSet_; }
  int TokenLine() const { return tokenLine_; }
  int TokenColumn() const { return tokenColumn_; }

  // While quiet, syntax errors raise nothing; the last id is kept.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool IsQuiet() const { return quiet_; }
  int RecordedId() const { return recordedId_; }

  // Reports a syntax error at location. A non-empty message is the whole error: "Syntax
  // error" raises the general syntax error of the location's file kind, any other
  // text the fatal error ERR_EXEC_ENVIRON_FATAL_1 with it as reason. An empty message raises id
  // with detail. Afterwards the token start is cleared. A line end goes to the console
  // first, quiet or not.
  void ReportSyntaxError(int id, ScanMessageLocation location, const std::u16string& message,
                         const std::u16string& detail);

private:
  const std::u16string* text_ = nullptr; // not owned
  std::u16string sourceName_;
  int readPosition_ = 0;
  int line_ = 1;
  int column_ = 0;
  int lineStart_ = 0;
  int tokenLine_ = -1;
  int tokenColumn_ = -1;
  bool tokenStartSet_ = false;
  bool quiet_ = false;
  int recordedId_ = kNoRecordedId;
  bool fileSource_ = false;
  bool constantString_ = false;
};

} // namespace zop
