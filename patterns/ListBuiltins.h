// The list built-ins: reverse, sort, unify and empty a list in place. Handlers of the
// built-in dispatcher (BuiltinCommands.h).
#pragma once

#include "patterns/BuiltinCall.h"
#include "variables/PositionPath.h"

#include <optional>
#include <vector>

namespace zop {

class CVariable;
class CVariableZOPCategoryList;
enum class ListSortMode : std::int32_t;

// What the operands of a list built-in resolved to. position is the enclosing list's
// current element for a nested list, empty otherwise; key and mode only for SORT and
// UNIFY.
struct ListOperands {
  CVariableZOPCategoryList* list = nullptr;
  PositionPath position;
  CVariable* key = nullptr;
  ListSortMode mode{};
};

// Resolves the operands of the list built-in of kind. None after reporting a wrong
// count or kind, a variable that is no list, a key that is no member of it, or a nested
// list outside a loop over its enclosing list.
std::optional<ListOperands> EvaluateListOperands(CommandKind kind, const std::vector<PatternOperand>& operands,
                                                 ExecutionContext& run);

bool ReverseListCommand(const BuiltinCall& call, BuiltinResult& result);
bool SortListCommand(const BuiltinCall& call, BuiltinResult& result);
bool UnifyListCommand(const BuiltinCall& call, BuiltinResult& result);
bool EmptyListCommand(const BuiltinCall& call, BuiltinResult& result);

} // namespace zop
