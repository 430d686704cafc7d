// The MAIN, PATTERN and SCRIPT parser: one parse of a scanner's text, and the drivers
// that parse a file, a text held in memory and the text of a literal macro, each into a
// new schema.
#include "patterns/PatternParser.h"

#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"
#include "patterns/BlockPairing.h"
#include "patterns/CommandBuilding.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternGrammar.h"
#include "patterns/PatternParseContext.h"
#include "patterns/PatternSchema.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/RunFiles.h"

namespace zop {
namespace {

// Does nothing while no log file is open, so callers log without testing first.
void LogText(const std::u16string& text) {
  if (LogFileOpen())
    WriteLogLine(text);
}

void ConsoleLineEnd() {
  FlushStreamToConsole(u"\n", kColourWhite, nullptr, kNoCommandKind);
}

} // namespace

int CPatternParser::Parse(PoutScanX& scanner, CPatternSchema& target) {
  // The context lives on this stack frame and running_ points at it during patyyparse, because the
  // scanner reaches the parse only through this parser's AppendParsedCommand. The outer pointer is
  // saved so that a Parse nested inside another hands control back to the outer one.
  PatternParseContext context(scanner, target);
  PatternParseContext* const outer = running_;
  running_ = &context;
  const int result = patyyparse(context);
  // Must come before the return, or running_ would point to a destroyed context.
  running_ = outer;
  if (result == 0)
    return 0;
  // Bison returns 1 for a syntax error and 2 for exhausted memory; both become 1 here unless an
  // action had already reported its own error.
  return context.ActionFailed() ? -2 : 1;
}

void CPatternParser::AppendParsedCommand(const ScannedCommand& command) {
  if (running_)
    running_->AppendParsedCommand(command);
}

bool CPatternParser::ParsePatternFile(int entityKind, std::unique_ptr<CPatternSchema>& schema, CVREntity* loader,
                                      const std::u16string& path) {
  // Cleared first, so each failing return below leaves the caller with null, not with an earlier
  // schema.
  schema.reset();
  CTextFileRead reader(path);
  std::u16string text;
  int status = 0;
  if (!reader.ReadAll(text, status, loader))
    return false;
  auto parsed = std::make_unique<CPatternSchema>();
  parsed->SetFileOrigin(path);
  parsed->SetSourceEncoding(reader.GetEncoding(), reader.HasByteOrderMark());
  return ParseInto(entityKind, std::move(parsed), true, path, text, schema);
}

bool CPatternParser::ParsePatternText(int entityKind, const std::u16string& text,
                                      std::unique_ptr<CPatternSchema>& schema, const CVREntity& caller,
                                      const std::u16string& name) {
  schema.reset();
  if (text.empty()) {
    // This record only carries the command kind and line for the message; it joins no schema.
    PatternElement header;
    header.command = CommandKind::cmd_zop_file_version;
    header.line = caller.GetCurrentLine();
    ReportMissingBegin(caller, nullptr, header);
    return false;
  }
  auto parsed = std::make_unique<CPatternSchema>();
  parsed->SetStreamOrigin(name);
  return ParseInto(entityKind, std::move(parsed), false, name, text, schema);
}

// The schema is handed out only when the whole text parsed; the given kind holds over
// the one a declaration set.
bool CPatternParser::ParseInto(int entityKind, std::unique_ptr<CPatternSchema> parsed, bool fromFile,
                               const std::u16string& name, const std::u16string& text,
                               std::unique_ptr<CPatternSchema>& schema) {
  // The scanner reads text in place, so text must stay alive until Parse returns.
  PoutScanX scanner(entityKind, *this, fromFile, name, text);
  const int result = Parse(scanner, *parsed);
  parsed->SetEntityKind(static_cast<EntityKind>(entityKind));
  if (result != 0)
    return false;
  schema = std::move(parsed);
  return true;
}

bool CPatternParser::ParseConstantString(int entityKind, const std::u16string& text, const CEntityOrigin& source,
                                         std::unique_ptr<CPatternSchema>& schema, int& messageId) {
  schema.reset();
  if (!text.empty())
    LogText(u"\nParsing Constant String: " + text);
  // A copy, since only the exact four characters \$\$ are unescaped; a longer text such as \$\$a
  // is scanned as it stands.
  std::u16string contents = text;
  if (contents == u"\\$\\$")
    UnescapeString(contents);
  auto parsed = std::make_unique<CPatternSchema>();
  parsed->SetOriginTexts(source.GetFilePath(), source.GetFileName(), source.GetStreamName());
  // Empty contents skip the scanner, leave messageId untouched and give a schema without commands.
  if (!contents.empty()) {
    PoutScanX scanner(entityKind, *this, contents);
    const int result = Parse(scanner, *parsed);
    // Copied while the scanner still exists, and after a successful parse too.
    messageId = scanner.Source().RecordedId();
    if (result != 0) {
      ConsoleLineEnd();
      LogText(u"\r\n");
      return false;
    }
  }
  parsed->SetEntityKind(static_cast<EntityKind>(entityKind));
  // A text can parse and still fail here, for example one holding an IF block; the new schema is
  // then dropped.
  if (!CheckConstantStringCommands(*parsed)) {
    ConsoleLineEnd();
    LogText(u"\r\n");
    return false;
  }
  if (!contents.empty())
    LogText(u" Success. \n");
  schema = std::move(parsed);
  return true;
}

} // namespace zop
