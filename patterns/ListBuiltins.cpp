/*
 * Carries out the list commands that reverse, sort, unify or empty a list in place. Each handler
 * passes its evaluated arguments to EvaluateListOperands, which finds the list, the position in an
 * enclosing list and, for sort and unify, the key member with its comparison mode. The handler
 * then calls the matching method of the list with those results. When the operands do not resolve,
 * the handler returns false before the list is changed, and the message has already been given.
 */
#include "patterns/ListBuiltins.h"

#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListReorder.h"
#include "variables/ListVariable.h"

namespace zop {
namespace {

bool TakesKey(CommandKind kind) { return kind == CommandKind::cmd_list_sort || kind == CommandKind::cmd_list_unify; }

// The list variable stands for: itself, its instance's first entry, or the list it is
// a member of. Null when there is none.
CVariableZOPCategoryList* ListOf(CVariable& variable) {
  if (CVariableZOPCategoryList* list = AsCategoryList(&variable))
    return list;
  // A variable that is neither a list nor an instance can only be a list member here, so its
  // parent is the answer, null included.
  if (variable.GetKind() != VariableKind::TypeInstance)
    return variable.GetParent();
  auto* type = dynamic_cast<CTypeSchema*>(variable.GetTypeSchema());
  // An instance without entries must stop here, since front() on an empty vector is undefined.
  if (!type || type->GetInstanceEntries().empty())
    return nullptr;
  return AsCategoryList(type->GetInstanceEntries().front().variable);
}

void ReportNotAList(CRunningBody& body, const CVariable& variable) {
  MessageLocation location = body.GetSourceLocation();
  location.name = variable.GetName();
  CMessage(body.Twin(msg::ERR_DECL_SCRIPT_MACRO_11), std::move(location)).Report();
}

void ReportNotAMember(CRunningBody& body, const CVariable& key, const std::u16string& listName) {
  MessageLocation location = body.GetSourceLocation();
  location.name = key.GetName();
  location.listId = listName;
  CMessage(body.Twin(msg::ERR_DECL_SCRIPT_MACRO_10), std::move(location)).Report();
}

} // namespace

std::optional<ListOperands> EvaluateListOperands(CommandKind kind, const std::vector<PatternOperand>& operands,
                                                 ExecutionContext& run) {
  CRunningBody& body = run.body;
  const std::u16string keyword(GetCommandKeyword(kind));
  if (operands.empty()) {
    ReportParameterCountMismatch(body, body.GetSourceLocation());
    return std::nullopt;
  }
  CVariable* named = operands[0].variable;
  if (!named) {
    ReportRefusedOperand(body, operands[0], u"LIST", keyword);
    return std::nullopt;
  }
  ListOperands resolved;
  resolved.list = ListOf(*named);
  if (!resolved.list) {
    ReportNotAList(body, *named);
    return std::nullopt;
  }
  // A nested list works on the elements under the enclosing list's current one; the
  // list reports a missing loop.
  if (resolved.list->GetEnclosingList() && !resolved.list->GetParentLoopElement(run.loops, &resolved.position))
    return std::nullopt;
  // The count is checked only after the list is found, so a wrong first operand is reported first.
  // This test also guards operands[1] below: a sort with one operand ends here.
  if (operands.size() != (TakesKey(kind) ? 2u : 1u)) {
    ReportParameterCountMismatch(body, body.GetSourceLocation());
    return std::nullopt;
  }
  if (!TakesKey(kind))
    return resolved;

  CVariable* key = operands[1].variable;
  if (!key) {
    ReportRefusedOperand(body, operands[1], u"STRING", keyword);
    return std::nullopt;
  }
  // The instance or list named in operand 1 is the list's name in messages.
  const std::u16string listName = named->GetParent() == resolved.list ? resolved.list->GetName() : named->GetName();
  const VariableKind declared = named->GetDeclaredKind();
  // DeclareListVariable leaves the element kind as the declared kind of a T[] variable, which is
  // how such a list is told from a user TYPE's.
  if (declared != VariableKind::Unknown && declared != VariableKind::Type) {
    // A generated array type: its one member is named like the list itself.
    if (key->GetName() != named->GetName()) {
      ReportNotAMember(body, *key, listName);
      return std::nullopt;
    }
    // The key operand named the list, so the variable it gave is swapped for the list's real
    // member, which the lookup below needs.
    const ElementRecord& members = resolved.list->GetMembers();
    key = members.empty() ? nullptr : members.begin()->second.variable;
  }
  if (!key || !resolved.list->GetMembers().FindText(*key)) {
    // key is null when the list has no members; the message then names the variable the operand
    // gave.
    ReportNotAMember(body, key ? *key : *operands[1].variable, listName);
    return std::nullopt;
  }
  // The mode follows the kind of the final key, after a possible swap; a kind without a mode
  // cannot be sorted or unified by.
  const std::optional<ListSortMode> mode = SortModeForKind(key->GetKind());
  if (!mode) {
    ReportRefusedOperand(body, *key, u"STRING", keyword);
    return std::nullopt;
  }
  resolved.key = key;
  resolved.mode = *mode;
  return resolved;
}

bool ReverseListCommand(const BuiltinCall& call, BuiltinResult& result) {
  std::optional<ListOperands> operands = EvaluateListOperands(call.kind, result.arguments, call.run);
  // The list's own result is passed on, so the command can still fail after its operands resolved.
  return operands && operands->list->Reverse(operands->position);
}

bool SortListCommand(const BuiltinCall& call, BuiltinResult& result) {
  std::optional<ListOperands> operands = EvaluateListOperands(call.kind, result.arguments, call.run);
  if (!operands)
    return false;
  // Once the operands resolve, the command counts as successful; nothing Sort returns is looked
  // at.
  operands->list->Sort(operands->position, operands->key, operands->mode);
  return true;
}

bool UnifyListCommand(const BuiltinCall& call, BuiltinResult& result) {
  std::optional<ListOperands> operands = EvaluateListOperands(call.kind, result.arguments, call.run);
  if (!operands)
    return false;
  operands->list->Unify(operands->position, operands->key, operands->mode);
  return true;
}

bool EmptyListCommand(const BuiltinCall& call, BuiltinResult& result) {
  std::optional<ListOperands> operands = EvaluateListOperands(call.kind, result.arguments, call.run);
  return operands && operands->list->EmptyList(operands->position);
}

} // namespace zop
