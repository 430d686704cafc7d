// TYPE sources loaded at run time into the variables that hold them.
#include "foundation/StringUtils.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"

namespace zop {

bool CPatternSchema::LoadTypeFileIntoVariable(CVariable& variable, ExecutionContext& run, const std::wstring& path) {
  ParseTarget target;
  std::unique_ptr<CTypeSchema> schema;
  if (!LoadTypeFile(schema, target, path))
    return false;
  std::wstring declaredName;
  if (!schema->Check(declaredName, run.generation.mainSchema))
    return false;
  ReportParseProgress(target);
  if (declaredName != StripQualifier(variable.GetName())) {
    MessageLocation location = GetSourceLocation();
    location.name = variable.GetName();
    location.type = declaredName;
    CMessage(msg::ERR_DECL_SCRIPT_VAR_11, location).Report();
    return false;
  }
  schema->SetName(variable.GetName());
  variable.DeleteValue();
  variable.SetTypeSchema(std::shared_ptr<CTypeSchema>(std::move(schema)));
  return true;
}

} // namespace zop
