// The list built-ins' operand resolution: what the end-to-end runs do not reach.
#include "patterns/BuiltinCommands.h"
#include "patterns/CommandKind.h"
#include "patterns/Executor.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/MessageIds.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/TypeVariables.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

// The operand already carries its variable, so a test decides what is resolved and no lookup by
// name is needed. The pointer is borrowed: the variable has to outlive the operand.
PatternOperand Bound(CVariable& variable) {
  PatternOperand operand;
  operand.kind = variable.GetKind();
  operand.text = variable.GetName();
  operand.variable = &variable;
  return operand;
}

// items holds the elements (b, " "), (a, "\t") with the members name and gap.
class ListBuiltins : public test::MessageFixture {
protected:
  ListBuiltins() {
    schema.SetEntityKind(EntityKind::MainScript);
    name.SetEntryIndex(1);
    gap.SetEntryIndex(2);
    // Both members get a value and items as parent before any record is made from the list. The
    // parent link ties a member to its list; loose in the refusal test has none.
    for (CVariable* member : {static_cast<CVariable*>(&name), static_cast<CVariable*>(&gap)}) {
      member->CreateValue();
      member->SetParent(&items);
      items.GetMembers().Insert(*member, u"");
    }
    // The elements go in as b, a, out of order on purpose: a sort by name and a reverse both turn
    // "ba" into "ab", while a refused command leaves "ba".
    for (const auto& [text, blank] : {std::pair{u"b", u" "}, std::pair{u"a", u"\t"}}) {
      ElementRecord record;
      items.MakeEmptyRecord(record);
      *record.FindText(name) = text;
      *record.FindText(gap) = blank;
      PositionPath position;
      items.GetPositionPath(position);
      items.SetElement(position, record);
    }
  }

  bool Run(CommandKind kind, std::vector<PatternOperand> arguments) {
    // A fresh result for each run, so nothing an earlier command left in it reaches the next one.
    result = BuiltinResult{};
    result.arguments = std::move(arguments);
    return ExecuteBuiltinCommand(element, kind, result, run);
  }
  // The names in element order.
  std::u16string Names() const {
    std::u16string names;
    for (const auto& [key, record] : items.GetElements())
      names += *record.FindText(name);
    return names;
  }

  // run is declared last because it is initialised from the members above it, and name and gap
  // after items, so they are destroyed before the list they point to as parent.
  CVariableZOPCategoryList items{u"items"};
  CVariableZOPIdentifier name{u"items:name"};
  CVariableZOPWhiteSpace gap{u"items:gap"};
  CRunningBody schema;
  PatternElement element;
  BuiltinResult result;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string out;
  ExecutionContext run{schema, &out, loops, calls, generation, executor};
};

// Each case breaks one condition, and the list must still read "ba" afterwards. gap is a real
// member, so its case fails on its kind, while loose fails on belonging nowhere.
TEST_F(ListBuiltins, RefusedOperandsLeaveTheListAlone) {
  CVariableZOPTypeInstance empty(u"inst", u"T");
  CVariableZOPInteger loose(u"k");
  loose.CreateValue();
  const struct {
    const char* label;
    CommandKind kind;
    std::vector<PatternOperand> operands;
    int id;
  } cases[] = {
      {"no operand", CommandKind::cmd_list_empty, {}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {"a key kind without a sort mode", CommandKind::cmd_list_sort, {Bound(items), Bound(gap)},
       msg::ERR_DECL_SCRIPT_MACRO_3},
      {"an instance without entries", CommandKind::cmd_list_empty, {Bound(empty)}, msg::ERR_DECL_SCRIPT_MACRO_11},
      {"a variable of no list", CommandKind::cmd_list_reverse, {Bound(loose)}, msg::ERR_DECL_SCRIPT_MACRO_11},
      {"a key outside the members", CommandKind::cmd_list_unify, {Bound(items), Bound(loose)},
       msg::ERR_DECL_SCRIPT_MACRO_10},
  };
  int errors = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(Run(c.kind, c.operands));
    EXPECT_EQ(LastId(), c.id);
    // The count runs on over the cases, so each refusal has to report exactly one error.
    EXPECT_EQ(Errors(), ++errors);
    EXPECT_EQ(Names(), u"ba");
  }
}

TEST_F(ListBuiltins, AGeneratedArrayListSortsByItsFirstMember) {
  // The root list of a generated array type: its one member goes by the list's name.
  items.SetDeclaredKind(VariableKind::List);
  // With the declared kind List the member's own variable is no longer accepted as key, although
  // it is in the table; the list itself, passed as key below, stands for it.
  EXPECT_FALSE(Run(CommandKind::cmd_list_sort, {Bound(items), Bound(name)}));
  EXPECT_EQ(LastId(), msg::ERR_DECL_SCRIPT_MACRO_10);
  EXPECT_EQ(Names(), u"ba");
  ASSERT_TRUE(Run(CommandKind::cmd_list_sort, {Bound(items), Bound(items)}));
  EXPECT_EQ(Names(), u"ab");
  EXPECT_EQ(Errors(), 1);
}

TEST_F(ListBuiltins, AMemberStandsForItsList) {
  ASSERT_TRUE(Run(CommandKind::cmd_list_reverse, {Bound(name)}));
  EXPECT_EQ(Names(), u"ab");
  // The names a and b differ, so unifying has no duplicate to find; the command has to succeed
  // with the same member as list and as key.
  ASSERT_TRUE(Run(CommandKind::cmd_list_unify, {Bound(name), Bound(name)}));
  ASSERT_TRUE(Run(CommandKind::cmd_list_empty, {Bound(name)}));
  EXPECT_EQ(Names(), u"");
  EXPECT_EQ(Errors(), 0);
}

} // namespace
} // namespace zop
