// PATTERN and SCRIPT sources loaded at run time into the variables that hold them.
#include "patterns/MacroLoading.h"

#include "foundation/StringUtils.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/SchemaPreparation.h"
#include "patterns/EntityLoading.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

namespace zop {
namespace {

// A parsed macro prepared and bound; a schema that fails on the way is dropped here.
bool PrepareAndAttach(CRunningBody& body, CVariable& variable, std::unique_ptr<CPatternSchema> macro,
                      const ParseTarget& target) {
  // PrepareMacro fills in the name the source declares, which AttachMacroSchema later compares
  // with the variable's name.
  std::u16string declaredName;
  if (!PrepareMacro(*macro, declaredName))
    return false;
  // Progress is reported once preparation has succeeded but before the name check, so it also
  // appears for a macro whose name turns out not to match.
  ReportParseProgress(target);
  return AttachMacroSchema(body, variable, std::move(macro), declaredName);
}

} // namespace

bool LoadMacroFileIntoVariable(EntityKind kind, CVariable& variable, ExecutionContext& run,
                               const std::u16string& path, std::shared_ptr<const ScratchFile> scratchCopy) {
  ParseTarget target;
  std::unique_ptr<CPatternSchema> macro;
  // Up to this point and through preparation the variable is untouched, so a source that fails to
  // load or prepare leaves its former value in place.
  if (!LoadPatternFile(run.body, static_cast<int>(kind), macro, target, path))
    return false;
  // The copy has to be handed over while macro is still owned here, before the next statement
  // moves it on.
  macro->KeepSourceFile(std::move(scratchCopy));
  return PrepareAndAttach(run.body, variable, std::move(macro), target);
}

bool LoadMacroTextIntoVariable(EntityKind kind, const std::u16string& text, CVariable& variable,
                               ExecutionContext& run, const std::u16string& streamName) {
  ParseTarget target;
  std::unique_ptr<CPatternSchema> macro;
  if (!LoadPatternText(run.body, static_cast<int>(kind), text, macro, target, streamName))
    return false;
  return PrepareAndAttach(run.body, variable, std::move(macro), target);
}

bool AttachMacroSchema(CRunningBody& body, CVariable& variable, std::unique_ptr<CPatternSchema> macro,
                       const std::u16string& declaredName) {
  const std::u16string& name = variable.GetName();
  const std::u16string shortName = StripQualifier(name);
  // Read now because macro is moved into the variable below, while the kind is still needed to
  // choose the message.
  const EntityKind kind = macro->GetEntityKind();
  if (kind == EntityKind::MacroPattern)
    macro->SetPatternNames(name, shortName);
  else if (kind == EntityKind::MacroScript)
    macro->SetScriptNames(name, shortName);
  variable.DeleteValue();
  // Ownership becomes shared here, so a running call can hold the schema alongside the variable.
  // The variable keeps the macro even when the name check below returns false.
  variable.SetPatternSchema(std::shared_ptr<CPatternSchema>(std::move(macro)));
  if (declaredName == shortName)
    return true;
  // Other kinds have no message of their own, so a name mismatch there returns false without a
  // report.
  if (kind != EntityKind::MacroPattern && kind != EntityKind::MacroScript)
    return false;
  MessageLocation location = body.GetSourceLocation();
  location.name = name;
  // The message carries both names: the variable's in name and the one found in the source in
  // type.
  location.type = declaredName;
  CMessage(kind == EntityKind::MacroScript ? msg::ERR_DECL_SCRIPT_VAR_12 : msg::ERR_DECL_SCRIPT_VAR_13, location)
      .Report();
  return false;
}

} // namespace zop
