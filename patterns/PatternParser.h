// The MAIN, PATTERN and SCRIPT parser: a bison grammar (PatternGrammar.y) over PoutScanX.
// The parser is the sink of the scanners it parses with: build the scanner with the
// parser, then Parse; the scanner's own commands go to the schema of the running parse.
#pragma once

#include "patterns/PatternScanner.h"

namespace zop {

class CPatternSchema;
class PatternParseContext;

class CPatternParser final : public PatternScanSink {
public:
  CPatternParser() = default;
  CPatternParser(const CPatternParser&) = delete;
  CPatternParser& operator=(const CPatternParser&) = delete;

  // Parses the scanner's text, appending every command to target as soon as it is
  // complete: 0 when accepted; 1 after a syntax error, a parser stack overflow or a
  // scanner problem (each reported once); -2 after an action reported an error. What was
  // appended before an error stays in target.
  int Parse(PoutScanX& scanner, CPatternSchema& target);

  // Hands a scanner's command to the running parse; outside a parse it is dropped.
  void AppendParsedCommand(const ScannedCommand& command) override;

private:
  PatternParseContext* running_ = nullptr;
};

} // namespace zop
