// The built-ins that report facts of the generation run (version, build, date and time,
// GUIDs), switch tracing, and the line marks.
#include "patterns/GenerationBuiltins.h"

#include "foundation/BuildStamp.h"
#include "foundation/Uuid.h"
#include "patterns/PatternSchema.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/RunState.h"

#include <cstdio>
#include <ctime>
#include <cwchar>
#include <cwctype>

namespace zop {
namespace {

// GUIDs of the regression mode: this prefix and a counter.
constexpr const wchar_t* kTestGuidPrefix = L"4F511F9E_EBD6_4CE9_8938_";

bool InRegressionTestMode() { return TheRunState().RegressionTestSetting == kYes; }

std::wstring VersionText() { return InRegressionTestMode() ? L"10.20.30" : L"19.0.0"; }

std::wstring BuildNumberText() {
  if (InRegressionTestMode())
    return L"9999";
  int build = 0;
  std::tm time{};
  ParseBuildStamp(build, time, kBuildStamp);
  return std::to_wstring(build);
}

// The local date or time in format; the test mode fixes it at 2100-01-01 01:02:03. False
// when the clock cannot be read as local time.
bool FormatClock(const wchar_t* format, std::wstring& text) {
  text.clear();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  bool converted = ::localtime_r(&now, &local) != nullptr;
  if (InRegressionTestMode()) {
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
  wchar_t buffer[64];
  std::size_t length = std::wcsftime(buffer, 64, format, &local);
  text.assign(buffer, length);
  return true;
}

// Echoes the command as a progress record: switching off starts the progress line.
void SwitchTrace(CPatternSchema& schema, bool on, const PatternElement& element) {
  MessageRecord record;
  record.kind = on ? kRecordProgressEnd : kRecordProgressStart;
  record.messageId = -1;
  record.messageSymbol = L" ";
  record.helpPage = L" ";
  record.sourceFile1 = schema.GetCurrentFilePath();
  record.line1 = schema.GetCurrentLine();
  record.column1 = -1;
  record.sourceFile2 = L" ";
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

wchar_t CharacterOfCode(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(text[i]))
    ++i;
  unsigned long code = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    if (code <= 0x10FFFF)
      code = code * 10 + static_cast<unsigned long>(text[i] - L'0');
  return static_cast<wchar_t>(code);
}

bool WriteVersionNumber(const BuiltinCall&, BuiltinResult& result) {
  result.text = VersionText();
  return WithMarker(result);
}

bool WriteBuildNumber(const BuiltinCall&, BuiltinResult& result) {
  result.text = BuildNumberText();
  return WithMarker(result);
}

bool WriteDateOrTime(const BuiltinCall& call, BuiltinResult& result) {
  if (!FormatClock(call.kind == CommandKind::cmd_generation_date ? L"%Y.%m.%d" : L"%H:%M:%S", result.text)) {
    result.alternativeText.clear();
    return true;
  }
  return WithMarker(result);
}

bool WriteGuid(const BuiltinCall& call, BuiltinResult& result) {
  if (InRegressionTestMode()) {
    // One counter for the whole run, so that macro bodies never repeat a GUID.
    wchar_t digits[32];
    std::swprintf(digits, 32, L"%012d", ++call.run.generation.generatedGuidCount);
    result.text = std::wstring(kTestGuidPrefix) + digits;
    result.alternativeText = result.text;
  } else {
    result.text = NewUuidText();
    result.alternativeText = NewUuidText();
  }
  return true;
}

bool SwitchTracing(const BuiltinCall& call, BuiltinResult&) {
  SwitchTrace(call.run.schema, call.kind == CommandKind::cmd_generation_trace_on, call.element);
  return true;
}

bool WriteCharacterOfCode(const BuiltinCall& call, BuiltinResult& result) {
  result.text.assign(1, CharacterOfCode(call.element.placeholderText));
  return WithMarker(result);
}

bool WriteNewline(const BuiltinCall&, BuiltinResult& result) {
  result.text = L"\r\n";
  return WithMarker(result);
}

bool WriteContinueLine(const BuiltinCall&, BuiltinResult& result) {
  result.alternativeText.clear();
  return true;
}

} // namespace zop
