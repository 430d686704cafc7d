// Binding a call's actual arguments to the caller's variables before the callee runs.
#include "patterns/ArgumentBinding.h"

#include "patterns/CommandInterpreter.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

namespace zop {
namespace {

// The instance a bound variable is part of: a member's, or the one an instance
// variable holds. A TYPE variable's schema is a declaration, not an instance.
const CHeldTypeSchema* InstanceOf(const CVariable& variable) {
  return variable.GetKind() == VariableKind::Type ? nullptr : variable.GetTypeSchema();
}

} // namespace

bool BindActualArguments(const PatternElement& command, std::vector<PatternOperand>& arguments, ExecutionContext& run,
                         bool skipOverlap) {
  CRunningBody& body = run.body;
  std::vector<CVariable*> instanceParts;
  for (PatternOperand& argument : arguments) {
    if (IsConstantKind(argument.kind)) {
      argument.variable = nullptr;
      argument.kindName.clear();
      if (argument.kind == VariableKind::ConstantString &&
          !run.interpreter.ExpandEmbeddedTexts(command, u"ACTUALARGUMENT", argument.embeddedTexts, argument.text, run))
        return false;
      continue;
    }
    // The arguments are the call's own copies; each binding looks its name up anew.
    std::int32_t cache = -1;
    bool ambiguous = false;
    CVariable* variable = body.GetVariables().FindVariable(cache, ambiguous, argument.text);
    if (ambiguous)
      return false;
    if (!variable) {
      body.ReportUndeclaredVariable(argument.text);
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
      body.ReportListOutsideLoop(argument.text, argument.text);
      return false;
    }
    if (!skipOverlap && InstanceOf(*variable)) {
      variable->SetIndexRange(variable->GetFirstIndex(), variable->GetLastIndex());
      instanceParts.push_back(variable);
    }
  }
  return CheckArgumentOverlap(body, instanceParts);
}

bool CheckArgumentOverlap(CRunningBody& body, std::span<CVariable* const> variables) {
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const CVariable& first = *variables[i];
    const CHeldTypeSchema* instance = InstanceOf(first);
    if (!instance)
      continue;
    for (std::size_t j = i + 1; j < variables.size(); ++j) {
      const CVariable& second = *variables[j];
      if (InstanceOf(second) != instance || !HaveCommonIndex(first, second))
        continue;
      MessageLocation location = body.GetSourceLocation();
      location.name = first.GetInstanceIndices().size() < second.GetInstanceIndices().size() ? first.GetName()
                                                                                             : second.GetName();
      ReportArgumentOverlap(body, std::move(location));
      return false;
    }
  }
  return true;
}

bool HaveCommonIndex(const CVariable& first, const CVariable& second) {
  return HaveCommonIndex(first.GetInstanceIndices(), second.GetInstanceIndices());
}

bool HaveCommonIndex(std::span<const std::int32_t> a, std::span<const std::int32_t> b) {
  for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end();) {
    if (*i == *j)
      return true;
    if (*i < *j)
      ++i;
    else
      ++j;
  }
  return false;
}

void ReportArgumentOverlap(const CRunningBody& body, MessageLocation location) {
  CMessage message(body.Twin(msg::ERR_DECL_SCRIPT_MACRO_8), location);
  message.Report();
}

} // namespace zop
