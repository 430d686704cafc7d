// Binding a call's actual arguments to the caller's variables before the callee runs.
#include "patterns/ArgumentBinding.h"

#include "patterns/Expressions.h"
#include "patterns/PatternSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

namespace zop {

bool BindActualArguments(const PatternElement& command, std::vector<PatternOperand>& arguments, ExecutionContext& run,
                         bool skipOverlap) {
  CPatternSchema& schema = run.schema;
  (void)skipOverlap; // the overlap of instance parts comes with the macro calls
  for (PatternOperand& argument : arguments) {
    if (IsConstantKind(argument.kind)) {
      argument.variable = nullptr;
      argument.kindName.clear();
      if (argument.kind == VariableKind::ConstantString &&
          !ExpandEmbeddedTexts(command, u"ACTUALARGUMENT", argument.embeddedTexts, argument.text, run))
        return false;
      continue;
    }
    // The arguments are the call's own copies; each binding looks its name up anew.
    std::int32_t cache = -1;
    bool ambiguous = false;
    CVariable* variable = schema.GetVariables().FindVariable(cache, ambiguous, argument.text);
    if (ambiguous)
      return false;
    if (!variable) {
      schema.ReportUndeclaredVariable(argument.text);
      return false;
    }
    argument.variable = variable;
    argument.text = variable->GetName();
    argument.kind = variable->GetKind();
    argument.kindName = variable->GetKindName();
    argument.itemLabel = variable->GetItemLabel();
    argument.variableSubKind = variable->GetDeclaredKind();
    CVariableZOPCategoryList* list = AsCategoryList(variable);
    if (list && list->GetEnclosingList() && !FindLoopForList(*list->GetEnclosingList(), run.loops)) {
      schema.ReportListOutsideLoop(argument.text, argument.text);
      return false;
    }
  }
  return true;
}

} // namespace zop
