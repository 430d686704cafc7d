// TYPE sources loaded at run time into the variables that hold them.
#include "foundation/StringUtils.h"
#include "patterns/InstanceLoading.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"

namespace zop {

bool LoadTypeFileIntoVariable(CVariable& variable, ExecutionContext& run, const std::u16string& path) {
  CPatternSchema& schema = run.schema;
  ParseTarget target;
  std::unique_ptr<CTypeSchema> type;
  if (!schema.LoadTypeFile(type, target, path))
    return false;
  std::u16string declaredName;
  if (!type->Check(declaredName, run.generation.mainSchema))
    return false;
  ReportParseProgress(target);
  if (declaredName != StripQualifier(variable.GetName())) {
    MessageLocation location = schema.GetSourceLocation();
    location.name = variable.GetName();
    location.type = declaredName;
    CMessage(msg::ERR_DECL_SCRIPT_VAR_11, location).Report();
    return false;
  }
  type->SetName(variable.GetName());
  variable.DeleteValue();
  variable.SetTypeSchema(std::shared_ptr<CTypeSchema>(std::move(type)));
  return true;
}

} // namespace zop
