#include "foundation/BuildStamp.h"
#include "foundation/Uuid.h"
#include "patterns/CommandKind.h"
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

bool CPatternSchema::ExecuteBuiltinCommand(const PatternElement& element, CommandKind kind, BuiltinResult& result,
                                           ExecutionContext& run) {
  result.text.clear();
  // The built-ins and the line marks.
  if (kind < CommandKind::cmd_generation_user_input || kind > CommandKind::cmd_continueline)
    return false;

  switch (kind) {
  case CommandKind::cmd_generation_zop_version_number:
    result.text = VersionText();
    break;
  case CommandKind::cmd_generation_zop_build_number:
    result.text = BuildNumberText();
    break;
  case CommandKind::cmd_generation_date:
  case CommandKind::cmd_generation_time:
    if (!FormatClock(kind == CommandKind::cmd_generation_date ? L"%Y.%m.%d" : L"%H:%M:%S", result.text)) {
      result.alternativeText.clear();
      return true;
    }
    break;
  case CommandKind::cmd_generation_guid:
    if (InRegressionTestMode()) {
      // One counter for the whole run, so that macro bodies never repeat a GUID.
      wchar_t digits[32];
      std::swprintf(digits, 32, L"%012d", ++run.generation.generatedGuidCount);
      result.text = std::wstring(kTestGuidPrefix) + digits;
      result.alternativeText = result.text;
    } else {
      result.text = NewUuidText();
      result.alternativeText = NewUuidText();
    }
    return true;
  case CommandKind::cmd_generation_trace_off:
  case CommandKind::cmd_generation_trace_on:
    SwitchTrace(kind == CommandKind::cmd_generation_trace_on, element);
    return true;
  case CommandKind::cmd_stream_replace:
    return ExecuteStreamReplace(element, run, result);
  case CommandKind::cmd_stream_replace2:
    return ExecuteStreamReplace2(element, run, result);
  case CommandKind::cmd_directory_method_file:
    return ExecuteDirectoryFile(result.arguments, result.keyword, result.secondKeyword, run, result);
  case CommandKind::cmd_wrongdollar:
    result.text.assign(1, CharacterOfCode(element.placeholderText));
    break;
  case CommandKind::cmd_newline:
    result.text = L"\r\n";
    break;
  case CommandKind::cmd_continueline:
    result.alternativeText.clear();
    return true;
  default: {
    ReportMissingImplementation(std::wstring(GetCommandKeyword(kind)));
    return false;
  }
  }
  // The caller may write this marker in place of the value.
  result.alternativeText = NewUuidText();
  return true;
}

void CPatternSchema::SwitchTrace(bool on, const PatternElement& element) {
  MessageRecord record;
  record.kind = on ? kRecordProgressEnd : kRecordProgressStart;
  record.messageId = -1;
  record.messageSymbol = L" ";
  record.helpPage = L" ";
  record.sourceFile1 = GetCurrentFilePath();
  record.line1 = GetCurrentLine();
  record.column1 = -1;
  record.sourceFile2 = L" ";
  record.line2 = -1;
  record.column2 = -1;
  // On the console, switching off starts the progress line that swallows the output
  // until tracing is on again.
  WriteConsoleColored(element.commandText, kColourWhite, &record);
}

} // namespace zop
