// Entry points of a data parse: the whole instance from the input, with progress lines,
// trace and remainder check; or a range again.
#include "foundation/CharacterTests.h"
#include "foundation/PathUtils.h"
#include "platform/WorkerThread.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "types/DataParser.h"
#include "types/ParseProgress.h"
#include "variables/Variable.h"


namespace zop {
namespace {

// Runs a parse of schema's instance where its deepest recursion fits on the stack: on
// the calling thread when a little will do (its allocations then stay in the caller's
// heap), else on a worker with a stack of its own.
template <typename Work> void RunParse(const CTypeSchema& schema, Work&& work) {
  constexpr std::size_t kCallerStackBytes = 1u << 20;
  constexpr std::size_t kMarginBytes = 16u << 20;
  const std::size_t needed = CDataParser::StackBytesNeeded(schema);
  if (needed <= kCallerStackBytes)
    work();
  else
    RunWithStack(needed + kMarginBytes, work);
}

} // namespace

bool CTypeSchema::ParseCreateInstanceFromType(CVREntity& caller, std::u16string sourceName, std::u16string typeName,
                                              std::u16string instanceName) {
  ParseTarget target{u"", GetDataStreamName(), GetDataFileName(),
                     GetPathPart(GetDataFilePath(), PathPart::PathWithoutDrive)};
  ReportParseProgress(target);

  bool ok = false;
  bool messageRaised = false;
  RunParse(*this, [&] {
    CDataParser parser(*this);
    ok = parser.ParseRange(0, static_cast<std::int32_t>(entries_.size()) - 1, /*store=*/true, /*tentative=*/false);
    messageRaised = parser.MessageRaised();
  });

  if (!ok) {
    // A failure that no message of this parse explains.
    if (!messageRaised && !ReportRemainder()) {
      MessageLocation location = caller.GetSourceLocation();
      location.commandText = u"ParseCreateInstanceFromType()";
      CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, location);
      message.Report();
    }
    return false;
  }
  if (ReportRemainder())
    return false;

  target.phase = target.streamName.empty() ? u"Data" : u"Data Stream";
  ReportParseProgress(target);
  const std::u16string line = u"Create Variable " + instanceName + u"::" + typeName + u" From " + sourceName + u"\n";
  FlushStreamToConsole(line, kColourWhite, nullptr, kNoCommandKind);
  if (LogFileOpen()) {
    const std::u16string ruler(76, u'_');
    WriteLogLine(line + ruler + u"\n\ncursor position\n\t\t\tpattern item\n" + ruler + u"\n\n");
  }
  return true;
}

bool CTypeSchema::ParseRange(std::int32_t first, std::int32_t last) {
  bool ok = false;
  RunParse(*this, [&] {
    CDataParser parser(*this);
    ok = parser.ParseRange(first, last, /*store=*/true, /*tentative=*/false);
  });
  return ok;
}

bool CTypeSchema::ReportRemainder() {
  if (entries_.empty())
    return false;
  const int p = entries_.front().variable->GetMatchEnd() + 1;
  if (p < 0 || p >= input_.Length())
    return false;
  bool blank = true;
  for (int i = p; i < input_.Length() && blank; ++i)
    blank = IsSpaceOrControl(input_.At(i));
  if (blank)
    return false;
  CMessage message(msg::ERR_PARSE_TYPE_CAT_3, MakeDataLocation(0, static_cast<std::int32_t>(entries_.size()) - 1));
  message.Report();
  return true;
}

} // namespace zop
