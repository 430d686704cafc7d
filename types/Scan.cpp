/*
 * Walks a borrowed text unit by unit, keeping line, column and line start in step with the read
 * position, and raises syntax errors through CMessage. SetText rewinds these counters but leaves
 * the token start, the quiet state and the recorded id as they were.
 */
#include "types/Scan.h"

#include "foundation/StringUtils.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

namespace zop {
namespace {

// Stands in for the text until SetText is called, so that GetChar returns -1 instead of following
// a null pointer.
const std::u16string kNoText;

// The general syntax error of a TYPE, a MAIN or SCRIPT, or a PATTERN file.
int GeneralSyntaxError(int fileKind) {
  if (fileKind == 1)
    return msg::ERR_DECL_TYPE_SYNTAX_1;
  if (fileKind == 0 || fileKind == 6)
    return msg::ERR_DECL_SCRIPT_SYNTAX_1;
  return msg::ERR_DECL_PATTERN_SYNTAX_1;
}

} // namespace

void CScan::SetText(const std::u16string& text) {
  text_ = &text;
  readPosition_ = 0;
  line_ = 1;
  column_ = 0;
  lineStart_ = 0;
}

const std::u16string& CScan::Text() const { return text_ ? *text_ : kNoText; }

int CScan::GetChar() {
  const std::u16string& text = Text();
  if (readPosition_ < 0 || static_cast<std::size_t>(readPosition_) >= text.size())
    return -1;
  const char16_t c = text[static_cast<std::size_t>(readPosition_++)];
  if (c == u'\n') {
    ++line_;
    column_ = 0;
    lineStart_ = readPosition_;
  } else {
    ++column_;
  }
  return static_cast<int>(c);
}

void CScan::MarkTokenStart() {
  tokenLine_ = line_;
  tokenColumn_ = column_;
  tokenStartSet_ = true;
}

void CScan::ClearTokenStart() {
  tokenLine_ = -1;
  tokenColumn_ = -1;
  tokenStartSet_ = false;
}

void CScan::ReportSyntaxError(int id, ScanMessageLocation location, const std::u16string& message,
                              const std::u16string& detail) {
  // location is a copy, so the caller's object does not receive the mark.
  location.positionMark = MakePositionMark(location.position, location.lineText);
  WriteConsoleColored(u"\n", kColourWhite);
  if (quiet_) {
    recordedId_ = id;
    return;
  }
  if (message.empty()) {
    CMessage(id, location, detail).Report();
  } else {
    const int reported = message == u"Syntax error" ? GeneralSyntaxError(location.fileKind)
                                                    : msg::ERR_EXEC_ENVIRON_FATAL_1;
    CMessage(reported, location, message).Report();
  }
  ClearTokenStart();
}

} // namespace zop
