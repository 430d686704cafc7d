// The TYPE language's scanner: the engine's matcher and actions for TYPE text held in
// memory. Comments and white space produce no token; every problem becomes a message
// at the scanner's position, or at the start of the literal or comment being read.
#pragma once

#include "types/Scan.h"
#include "types/ScannerEngine.h"

#include <string>
#include <string_view>

namespace zop {

class PinScanX : public PINX_scan {
public:
  // Scans text, which must outlive the scanner. The source name is the file path when
  // fromFile is set, else the stream name; entityKind chooses the syntax error message.
  PinScanX(int entityKind, bool fromFile, const std::u16string& sourceName,
           const std::u16string& text);
  PinScanX(int, bool, const std::u16string&, std::u16string&&) = delete;

  int ReadChar() override;
  void PrintMessage(const std::u16string& text, int id, const std::u16string& detail) override;
  void WriteChar(int c) override;

  // The current token as the grammar takes it; a literal with its quotes, doubled
  // quotes kept.
  std::u16string_view Text() const;

  // Read offset, line and column, look-ahead included.
  const CScan& Source() const { return scan_; }
  const std::u16string& FilePath() const { return filePath_; }
  const std::u16string& StreamName() const { return streamName_; }
  int EntityKind() const { return entityKind_; }

protected:
  ScanMatch Match(ScanCursor& cursor, int startCondition) override;
  std::optional<int> Action(int rule) override;

private:
  struct TextPoint {
    int line = -1;
    int column = -1;
  };

  TextPoint TokenStart() const;
  void Enter(TextPoint start);
  std::optional<int> SkipBlockComment();
  std::optional<int> DollarOrComment();
  std::optional<int> ReadLiteral(char16_t quote);

  CScan scan_;
  std::u16string filePath_;
  std::u16string streamName_;
  int entityKind_;
  std::u16string literal_;
  bool literalToken_ = false;
  TextPoint start_; // of the literal or comment being read
};

} // namespace zop
