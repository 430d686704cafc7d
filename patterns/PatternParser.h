// The MAIN, PATTERN and SCRIPT parser: a bison grammar (PatternGrammar.y) over PoutScanX.
// The parser is the sink of the scanners it parses with: build the scanner with the
// parser, then Parse; the scanner's own commands go to the schema of the running parse.
#pragma once

#include "patterns/PatternScanner.h"

#include <memory>
#include <string>

namespace zop {

class CPatternSchema;
class CEntityOrigin;
class CVREntity;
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

  // Drivers: each makes a new schema of entityKind on success (null on failure, after the
  // messages). A file is read whole first; reading problems are reported for loader.
  bool ParsePatternFile(int entityKind, std::unique_ptr<CPatternSchema>& schema, CVREntity* loader,
                        const std::u16string& path);
  // An empty text is a missing header at the caller's current line.
  bool ParsePatternText(int entityKind, const std::u16string& text, std::unique_ptr<CPatternSchema>& schema,
                        const CVREntity& caller, const std::u16string& name);
  // The text of a literal macro, silently: messageId receives the id a failure recorded.
  // The commands must be text, placeholders and macro calls only
  // (ERR_DECL_SCRIPT_LIT_2/ERR_DECL_PATTERN_LIT_2).
  bool ParseConstantString(int entityKind, const std::u16string& text, const CEntityOrigin& source,
                           std::unique_ptr<CPatternSchema>& schema, int& messageId);

  // Hands a scanner's command to the running parse; outside a parse it is dropped.
  void AppendParsedCommand(const ScannedCommand& command) override;

private:
  bool ParseInto(int entityKind, std::unique_ptr<CPatternSchema> parsed, bool fromFile, const std::u16string& name,
                 const std::u16string& text, std::unique_ptr<CPatternSchema>& schema);

  PatternParseContext* running_ = nullptr;
};

} // namespace zop
