/*
 * Makes the key prefix for what an entity declares and reports two operand errors at the entity's
 * location.
 */
#include "variables/VariableOwner.h"

#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"

namespace zop {
namespace {

void ReportAtOwner(CVariableOwner* owner, int scriptId) {
  MessageLocation location = owner ? owner->GetSourceLocation() : MessageLocation();
  // The message twin follows the entity kind in the location, not the owner's GetEntityKind; a
  // null owner is reported with a default location.
  const bool inPattern = location.entityKind == static_cast<int>(EntityKind::MacroPattern);
  CMessage message(TwinMessage(scriptId, inPattern), location);
  message.Report();
}

} // namespace

std::u16string DeclarationPrefix(const CVariableOwner& owner) {
  std::u16string path = owner.GetFilePath();
  if (path.empty())
    return owner.GetStreamName();
  if (IsRelativePath(path))
    return path;
  return GetPathPart(path, PathPart::FileName);
}

void ReportPatternExecError309(CVariableOwner* owner) { ReportAtOwner(owner, msg::ERR_DECL_SCRIPT_VAR_9); }

void ReportPatternExecError310(CVariableOwner* owner) { ReportAtOwner(owner, msg::ERR_DECL_SCRIPT_VAR_10); }

} // namespace zop
