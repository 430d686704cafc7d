/*
 * Carries out the communication built-ins on operands that arrive in result.arguments. A download
 * evaluates its one operand to a URL, saves the page under a fixed file name and reads that file
 * back as the result text. Both handlers clear result.text before anything can fail, so a failure
 * leaves no earlier text there.
 */
#include "patterns/WebBuiltins.h"

#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "foundation/Text16.h"
#include "foundation/TextFileRead.h"
#include "patterns/BuiltinOperands.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/FileSystem.h"
#include "platform/libraries/WebDownload.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

#include <utility>

namespace zop {
namespace {

// Relative, so the page lands in whatever folder is current.
constexpr char16_t kDownloadFile[] = u"result.html";

// A failed write of the page names the file and the system's reason.
void ReportDownloadFailure(CRunningBody& body, const WebDownloadResult& download) {
  MessageLocation location = body.GetSourceLocation();
  location.errorCode = ToText(download.errorCode);
  // Only a write error adds a reason; other failures are told by the error code alone. If the full
  // path cannot be found, the relative name stands in for it.
  if (download.writeError != 0) {
    std::u16string path;
    if (!GetFullPath(kDownloadFile, path))
      path = kDownloadFile;
    location.reason = ToForwardSlashPath(path) + u": " + SystemErrorText(download.writeError);
  }
  CMessage message(body.Twin(msg::ERR_EXEC_SCRIPT_FUNC_1), std::move(location));
  message.Report();
}

} // namespace

bool EvaluateSingleTextOperand(const PatternElement& element, CommandKind kind,
                               const std::vector<PatternOperand>& operands, ExecutionContext& run,
                               std::u16string& text) {
  // Cleared before the count test, so a wrong count also leaves text empty. The test has to
  // precede operands[0], which does not exist in an empty list.
  text.clear();
  if (operands.size() != 1) {
    ReportParameterCountMismatch(run.body, run.body.GetSourceLocation());
    return false;
  }
  return EvaluateStreamOperand(element, operands[0], kind, run, text);
}

bool DownloadWebPage(const BuiltinCall& call, BuiltinResult& result) {
  result.text.clear();
  std::u16string url;
  if (!EvaluateSingleTextOperand(call.element, call.kind, result.arguments, call.run, url))
    return false;
  const WebDownloadResult download = DownloadToFile(url, kDownloadFile);
  if (!download.ok()) {
    ReportDownloadFailure(call.run.body, download);
    return false;
  }
  // A page that cannot be read (or is empty) yields no text; the download still counts.
  std::u16string text;
  int status = 0;
  // Without a U+0000, find gives npos and substr keeps the whole text; with one after "ab", only
  // "ab" is kept.
  if (ReadWholeTextFile(text, status, kDownloadFile))
    result.text = text.substr(0, text.find(u'\0'));
  return true;
}

// Fails without evaluating its operands, whatever their number.
bool SendEmail(const BuiltinCall& call, BuiltinResult& result) {
  result.text.clear();
  call.run.body.ReportMissingImplementation(std::u16string(GetCommandKeyword(call.kind)) + u"()");
  return false;
}

} // namespace zop
