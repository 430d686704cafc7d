// Turning the names of a running schema into its variables (or the main script's), and
// the reports that point at the running command.
#include "foundation/StringUtils.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"

namespace zop {

// A null main yields null without a lookup. The ambiguity flag is dropped here, so the caller gets
// whatever FindVariable returned.
CVariable* FindMainVariable(CRunningBody* main, const std::u16string& name, int& cache) {
  if (!main)
    return nullptr;
  bool ambiguous = false;
  return main->GetVariables().FindVariable(cache, ambiguous, name);
}

// An unqualified name gives an empty result without touching cache. A qualified one gives all
// three fields, but the variable in it is null when main is null or the lookup finds nothing.
ReceiverMethod FindReceiverMethod(CRunningBody* main, std::u16string_view name, int& cache) {
  const QualifiedName split = SplitQualifier(name);
  if (!split.qualified)
    return {};
  return {FindMainVariable(main, std::u16string(split.name), cache), split.qualifier, split.name};
}

int CRunningBody::Twin(int scriptId) const { return TwinMessage(scriptId, !IsScriptEntity()); }

void CRunningBody::ReportWithName(int scriptId, const std::u16string& name) {
  MessageLocation location = GetSourceLocation();
  location.name = name;
  CMessage message(Twin(scriptId), location);
  message.Report();
}

// Never reports: a missing, an ambiguous and a wrong-kind variable all come back as null. In the
// wrong-kind case name has already been replaced by the variable's own name.
CVariable* CRunningBody::FindVariableOfKind(std::u16string& name, int& cache, const std::u16string& kindName) {
  bool ambiguous = false;
  CVariable* variable = GetVariables().FindVariable(cache, ambiguous, name);
  if (!variable || ambiguous)
    return nullptr;
  name = variable->GetName();
  return variable->GetKindName() == kindName ? variable : nullptr;
}

// Test the result and not the pointer: an ambiguous name fails with variable possibly set, and
// without a message from here. On failure name is unchanged.
bool CRunningBody::ResolveVariable(std::u16string& name, int& cache, CVariable*& variable) {
  bool ambiguous = false;
  variable = GetVariables().FindVariable(cache, ambiguous, name);
  if (!variable) {
    ReportUndeclaredVariable(name);
    return false;
  }
  if (ambiguous)
    return false;
  name = variable->GetName();
  return true;
}

// An ambiguous name fails without a message, whatever quiet says. A variable of another kind also
// fails, but it stays in variable and name already holds its own name, which is then the one
// reported.
bool CRunningBody::LookupVariable(std::u16string& name, int& cache, CVariable*& variable, bool quiet,
                                    const std::u16string& kindName) {
  bool ambiguous = false;
  variable = GetVariables().FindVariable(cache, ambiguous, name);
  if (variable) {
    if (ambiguous)
      return false;
    name = variable->GetName();
    if (variable->GetKindName() == kindName)
      return true;
  } else if (ambiguous || quiet) {
    return false;
  }
  if (!quiet) {
    MessageLocation location = GetSourceLocation();
    location.type = name;
    CMessage message(Twin(msg::ERR_DECL_SCRIPT_VAR_3), location);
    message.Report();
  }
  return false;
}

// Works on a copy because the lookup rewrites the name, and starts with a cache of -1 on each
// call. The pointer counts only on success, since a wrong-kind variable is left in it.
CVariable* CRunningBody::FindUsableVariable(const std::u16string& name, const std::u16string& kindName) {
  std::u16string found = name;
  int cache = -1;
  CVariable* variable = nullptr;
  return LookupVariable(found, cache, variable, false, kindName) ? variable : nullptr;
}

bool CRunningBody::LookupMainVariable(CRunningBody* main, std::u16string& name, int& cache, CVariable*& variable,
                                        const std::u16string& kindName) {
  // Cleared first because a null main skips the lookup, and the test below reads variable.
  variable = nullptr;
  bool found = main && main->LookupVariable(name, cache, variable, true, kindName);
  // The lookup ran quietly, so the message is made here, placed at this body's command rather than
  // main's. It is given only when no variable came back: one of another kind returns false without
  // a message, and the caller can tell the cases apart by variable being set.
  if (!found && !variable) {
    MessageLocation location = GetSourceLocation();
    location.type = name;
    CMessage message(Twin(msg::ERR_DECL_SCRIPT_VAR_3), location);
    message.Report();
  }
  return found;
}

void CRunningBody::ReportUndeclaredVariable(const std::u16string& name) { ReportWithName(msg::ERR_DECL_SCRIPT_VAR_5, name); }

// Uses the message id as it is, without Twin, so scripts and patterns report the same one.
void CRunningBody::ReportMissingImplementation(const std::u16string& commandText) {
  MessageLocation location = GetSourceLocation();
  location.commandText = commandText;
  CMessage message(msg::ERR_EXEC_SCRIPT_MACRO_9, location);
  message.Report();
}

} // namespace zop
