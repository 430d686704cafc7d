// The scanner of MAIN, PATTERN and SCRIPT text: the engine's matcher and actions for a
// text held in memory. Plain text comes out in small pieces; between two '$' the
// scanner returns names, keywords, numbers, strings and operators. Comments and
// continued lines never reach the parser: the scanner builds their commands itself and
// hands them to the parse through a PatternScanSink.
#pragma once

#include "patterns/CommandKind.h"
#include "types/Scan.h"
#include "types/ScannerEngine.h"

#include <string>
#include <string_view>

namespace zop {

// A command the scanner builds itself. Whatever it leaves out (argument records,
// operands, ...) is empty.
struct ScannedCommand {
  BlockMarker blockMarker = BlockMarker::None; // or the end of a block
  ElementKind elementKind = ElementKind::None;
  CommandKind command = CommandKind::cmd_none;
  std::u16string displayText;
  std::u16string endKeyword;
  std::u16string body;
  Negation negation = Negation::condition_negation_no;
  int line = 0;     // the scanner's line number when the command was complete
  bool operator==(const ScannedCommand&) const = default;
};

// Receives the scanner's commands, in text order between the parser's own.
class PatternScanSink {
public:
  virtual void AppendParsedCommand(const ScannedCommand& command) = 0;

protected:
  ~PatternScanSink() = default;
};

class PoutScanX : public PINX_scan {
public:
  static constexpr int kTextCondition = 0;
  static constexpr int kCommandCondition = 2;
  static constexpr int kAfterCommandCondition = 4; // text again, after a command's '$'

  // Scans text, which must outlive the scanner. The name is the file path when fromFile
  // is set, else the source name; entityKind chooses the message ids.
  PoutScanX(int entityKind, PatternScanSink& sink, bool fromFile, const std::u16string& name,
            const std::u16string& text);
  PoutScanX(int, PatternScanSink&, bool, const std::u16string&, std::u16string&&) = delete;
  // A constant string: messages are not shown, Source().RecordedId() keeps the last id.
  PoutScanX(int entityKind, PatternScanSink& sink, const std::u16string& text);
  PoutScanX(int, PatternScanSink&, std::u16string&&) = delete;

  int ReadChar() override;
  void PrintMessage(const std::u16string& text, int id, const std::u16string& detail) override;
  void WriteChar(int c) override;

  // The value of the current token: a string with its quotes and doubled quotes, a
  // bracket empty, "$" for a doubled dollar, else the token's text.
  std::u16string_view Text() const;

  // Called by the parser right after it has appended "$BEGIN COMMENT$": reads up to the
  // end mark and appends the body as a stream and the closing END COMMENT. 0, or kFatal
  // after the message for a missing end mark.
  int ReadBlockCommentBody();

  // Messages stand at the current read position of the source, or from MarkStart to
  // ClearStart at the position then (a string, a block comment).
  void MarkStart() { scan_.MarkTokenStart(); }
  void ClearStart() { scan_.ClearTokenStart(); }

  void SetBlockCommentPending(bool pending) { blockCommentPending_ = pending; }
  bool BlockCommentPending() const { return blockCommentPending_; }

  // Read offset, line and column, look-ahead included.
  const CScan& Source() const { return scan_; }
  const std::u16string& FilePath() const { return filePath_; }
  const std::u16string& SourceName() const { return sourceName_; }
  int EntityKind() const { return entityKind_; }

protected:
  ScanMatch Match(ScanCursor& cursor, int startCondition) override;
  std::optional<int> Action(int rule) override;

private:
  enum class Value { kToken, kLiteral, kEmpty };

  bool InTextMode() const { return StartCondition() != kCommandCondition; }
  int TextPiece();
  std::optional<int> ScanDollar();
  std::optional<int> SkipMarkerLine(int first);
  std::optional<int> ScanSlashStarComment();
  std::optional<int> ScanName();
  std::optional<int> ScanString();
  int Fail(int id);

  CScan scan_;
  PatternScanSink& sink_;
  std::u16string filePath_;
  std::u16string sourceName_;
  int entityKind_;
  std::u16string literal_;
  Value value_ = Value::kToken;
  bool lineStart_ = false; // the last text piece ended with a line feed
  bool blockCommentPending_ = false;
  std::u16string escape_; // "$\uNNNN$" for a look-alike of '$'
  std::size_t escapeAt_ = 0;
};

} // namespace zop
