/*
 * Builds one progress text, in the form for before or after a parse depending on whether the phase
 * is empty, and sends the same text to the console and the run log.
 */
#include "types/ParseProgress.h"

#include "runtime/ConsoleOutput.h"
#include "runtime/RunFiles.h"


namespace zop {

void ReportParseProgress(ParseTarget target) {
  std::u16string text;
  if (target.phase.empty()) {
    text += u"\n";
    if (target.streamName.empty())
      text += u"Parsing File " + target.fileName + u"\n( " + target.filePath + u" )";
    else
      text += u"Parsing Stream " + target.streamName;
  } else {
    text += target.phase + (target.streamName.empty() ? u" File Parsed Successfully. " : u" Parsed Successfully. ");
  }
  text += u"\n";
  FlushStreamToConsole(text, kColourWhite, nullptr, kNoCommandKind);
  WriteLogLine(text);
}

} // namespace zop
