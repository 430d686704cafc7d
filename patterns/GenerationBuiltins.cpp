// The built-ins that report facts of the generation run (version, build, date and time,
// GUIDs), switch tracing, and the line marks.
#include "patterns/GenerationBuiltins.h"

#include "foundation/BuildStamp.h"
#include "foundation/Text16.h"
#include "foundation/Uuid.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/ConsoleOutput.h"

#include <cstdio>
#include <ctime>

namespace zop {
namespace {

// GUIDs of the regression mode: this prefix and a counter.
constexpr const char16_t* kTestGuidPrefix = u"4F511F9E_EBD6_4CE9_8938_";

bool InRegressionTestMode(const BuiltinCall& call) { return call.run.generation.regressionMode; }

std::u16string VersionText(bool regressionMode) { return regressionMode ? u"10.20.30" : u"19.0.0"; }

std::u16string BuildNumberText(bool regressionMode) {
  if (regressionMode)
    return u"9999";
  int build = 0;
  std::tm time{};
  ParseBuildStamp(build, time, kBuildStamp);
  return ToText(build);
}

// The local date or time in format; the test mode fixes it at 2100-01-01 01:02:03. False
// when the clock cannot be read as local time.
bool FormatClock(bool regressionMode, const char* format, std::u16string& text) {
  text.clear();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  bool converted = ::localtime_r(&now, &local) != nullptr;
  if (regressionMode) {
    local = std::tm{};
    local.tm_year = 2100 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_hour = 1;
    local.tm_min = 2;
    local.tm_sec = 3;
    converted = true;
  }
  if (!converted)
    return false;
  char buffer[64];
  const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
  text = AsciiToText(std::string_view(buffer, length));
  return true;
}

// Echoes the command as a progress record: switching off starts the progress line.
void SwitchTrace(CRunningBody& body, bool on, const PatternElement& element) {
  MessageRecord record;
  record.kind = on ? kRecordProgressEnd : kRecordProgressStart;
  record.messageId = -1;
  record.messageSymbol = u" ";
  record.helpPage = u" ";
  record.sourceFile1 = body.GetCurrentFilePath();
  record.line1 = body.GetCurrentLine();
  record.column1 = -1;
  record.sourceFile2 = u" ";
  record.line2 = -1;
  record.column2 = -1;
  // On the console, switching off starts the progress line that swallows the output
  // until tracing is on again.
  WriteConsoleColored(element.commandText, kColourWhite, &record);
}

// A value the caller may write in place of the text: a fresh marker.
bool WithMarker(BuiltinResult& result) {
  result.alternativeText = NewUuidText();
  return true;
}

} // namespace

char16_t CharacterOfCode(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i]))
    ++i;
  unsigned long code = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    if (code <= 0x10FFFF)
      code = code * 10 + static_cast<unsigned long>(text[i] - u'0');
  return static_cast<char16_t>(code);
}

bool WriteVersionNumber(const BuiltinCall& call, BuiltinResult& result) {
  result.text = VersionText(InRegressionTestMode(call));
  return WithMarker(result);
}

bool WriteBuildNumber(const BuiltinCall& call, BuiltinResult& result) {
  result.text = BuildNumberText(InRegressionTestMode(call));
  return WithMarker(result);
}

bool WriteDateOrTime(const BuiltinCall& call, BuiltinResult& result) {
  if (!FormatClock(InRegressionTestMode(call), call.kind == CommandKind::cmd_generation_date ? "%Y.%m.%d" : "%H:%M:%S",
                   result.text)) {
    result.alternativeText.clear();
    return true;
  }
  return WithMarker(result);
}

bool WriteGuid(const BuiltinCall& call, BuiltinResult& result) {
  if (InRegressionTestMode(call)) {
    // One counter for the whole run, so that macro bodies never repeat a GUID.
    result.text = std::u16string(kTestGuidPrefix) + FormatText("%012d", ++call.run.generation.generatedGuidCount);
    result.alternativeText = result.text;
  } else {
    result.text = NewUuidText();
    result.alternativeText = NewUuidText();
  }
  return true;
}

bool SwitchTracing(const BuiltinCall& call, BuiltinResult&) {
  SwitchTrace(call.run.body, call.kind == CommandKind::cmd_generation_trace_on, call.element);
  return true;
}

bool WriteCharacterOfCode(const BuiltinCall& call, BuiltinResult& result) {
  result.text.assign(1, CharacterOfCode(call.element.placeholderText));
  return WithMarker(result);
}

bool WriteNewline(const BuiltinCall&, BuiltinResult& result) {
  result.text = u"\r\n";
  return WithMarker(result);
}

bool WriteContinueLine(const BuiltinCall&, BuiltinResult& result) {
  result.alternativeText.clear();
  return true;
}

} // namespace zop
