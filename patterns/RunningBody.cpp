#include "patterns/RunningBody.h"

#include "foundation/TextFileRead.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"

namespace zop {
namespace {

void Report(int id, const MessageLocation& location) {
  CMessage message(id, location);
  message.Report();
}

} // namespace

CRunningBody::CRunningBody() : program_(std::make_shared<const CPatternSchema>()) { GetVariables().SetOwner(this); }

CRunningBody::CRunningBody(std::shared_ptr<const CPatternSchema> program) : program_(std::move(program)) {
  // The program's names and origin; the table starts empty.
  TakeOrigin(*program_);
  GetVariables().SetOwner(this);
}

CRunningBody::~CRunningBody() { Clear(); }

MessageLocation CRunningBody::GetSourceLocation() {
  MessageLocation location;
  location.entityName = GetCurrentSourceName();
  location.lineNumber = GetCurrentLine();
  location.lineText = GetCurrentSourceLine(GetCurrentLine());
  location.positionMark = u"^";
  location.position = -1;
  location.entityKind = static_cast<int>(GetEntityKind());
  return location;
}

std::u16string CRunningBody::GetCurrentSourceLine(std::int32_t line) const {
  std::u16string text;
  if (GetCurrentFilePath().empty() || line == -1)
    return text;
  if (!ReadLineOfFile(line, text, GetCurrentFilePath()))
    text.clear();
  return text;
}

void CRunningBody::ReportDivisionByZero() {
  Report(TwinMessage(msg::ERR_EXEC_SCRIPT_VAR_1, !IsScriptEntity()), GetSourceLocation());
}

void CRunningBody::ReportListOutsideLoop(std::u16string variableName, std::u16string listName) {
  MessageLocation location = GetSourceLocation();
  location.name = std::move(variableName);
  location.listId = std::move(listName);
  Report(TwinMessage(msg::ERR_DECL_SCRIPT_LIST_5, !IsScriptEntity()), location);
}

void CRunningBody::Clear() {
  GetVariables().Clear();
  loadedTypes_.clear();
}

} // namespace zop
