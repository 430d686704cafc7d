#include "types/ParseProgress.h"

#include "runtime/ConsoleOutput.h"
#include "runtime/RunFiles.h"

#include <sstream>

namespace zop {

void ReportParseProgress(ParseTarget target) {
  std::wostringstream text;
  if (target.phase.empty()) {
    text << L"\n";
    if (target.streamName.empty())
      text << L"Parsing File " << target.fileName << L"\n( " << target.filePath << L" )";
    else
      text << L"Parsing Stream " << target.streamName;
  } else {
    text << target.phase << (target.streamName.empty() ? L" File Parsed Successfully. " : L" Parsed Successfully. ");
  }
  text << L"\n";
  FlushStreamToConsole(text, 15, nullptr, kNoCommandKind);
  WriteLogLine(text.str());
}

} // namespace zop
