/*
 * Turns a TYPE source into the type schema that a variable holds. Both entry points parse into a
 * new schema and hand it, with its parse target, to BindTypeSource, which checks it, compares
 * names and only then replaces what the variable held. A source refused at an earlier step is
 * discarded, and the variable's value and schema are not replaced.
 */
#include "patterns/VariableSources.h"

#include "foundation/StringUtils.h"
#include "patterns/InstanceLoading.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/EntityLoading.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "types/TypeSchema.h"

namespace zop {

namespace {

// A parsed TYPE checked and bound to variable, whose name it must declare.
bool BindTypeSource(std::unique_ptr<CTypeSchema> type, ParseTarget& target, CVariable& variable,
                    ExecutionContext& run, bool fromStream) {
  CRunningBody& body = run.body;
  std::u16string declaredName;
  if (!type->Check(declaredName, run.generation.mainBody))
    return false;
  ReportParseProgress(target);
  // The source declares a bare name, so the variable's qualifier is stripped for the comparison;
  // the schema is then given the full name.
  if (declaredName != StripQualifier(variable.GetName())) {
    MessageLocation location = body.GetSourceLocation();
    location.name = variable.GetName();
    location.type = declaredName;
    CMessage(msg::ERR_DECL_SCRIPT_VAR_11, location).Report();
    return false;
  }
  type->SetName(variable.GetName());
  if (fromStream)
    WriteLogLine(u"\nType Schema:\n");
  // The old value goes only after the check and the name test have passed. The schema's ownership
  // then moves to the variable, so type is null from here on.
  variable.DeleteValue();
  variable.SetTypeSchema(std::shared_ptr<CTypeSchema>(std::move(type)));
  return true;
}

} // namespace

bool LoadTypeFileIntoVariable(CVariable& variable, ExecutionContext& run, const std::u16string& path,
                              std::shared_ptr<const ScratchFile> scratchCopy) {
  ParseTarget target;
  std::unique_ptr<CTypeSchema> type;
  if (!LoadTypeFile(run.body, type, target, path))
    return false;
  // Must come before the bind, which takes the schema away from this function.
  type->KeepSourceFile(std::move(scratchCopy));
  return BindTypeSource(std::move(type), target, variable, run, false);
}

bool LoadTypeTextIntoVariable(const std::u16string& text, CVariable& variable, ExecutionContext& run,
                              const std::u16string& streamName) {
  ParseTarget target;
  std::unique_ptr<CTypeSchema> type;
  if (!LoadTypeText(run.body, text, type, target, streamName))
    return false;
  return BindTypeSource(std::move(type), target, variable, run, true);
}

} // namespace zop
