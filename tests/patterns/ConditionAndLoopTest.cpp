/*
 * Runs pattern loops and evaluates conditions over small lists built in memory, with the fixture
 * standing in for the interpreter. The loop tests fill items, its nested sub and others, then let
 * Run drive a loop while the body reads and edits the current records; afterwards the lists show
 * what was written back. The condition tests fill in a CPatternSchemaCondition by hand and call
 * Evaluate. A nested list has meaning only below a loop over its enclosing list, so both halves
 * depend on which loops are on the stack and in what position.
 */
#include "foundation/Text16.h"
#include "patterns/CommandKind.h"
#include "patterns/ExecutionContext.h"
#include "patterns/Executor.h"
#include "patterns/PatternElement.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/PatternSchemaCondition.h"
#include "runtime/MessageIds.h"
#include "tests/support/Text.h"
#include "tests/variables/ListTestSupport.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/PatternSchemaLoop.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

constexpr ConditionResult kTrue = ConditionResult::condition_true;
constexpr ConditionResult kFalse = ConditionResult::condition_false;
constexpr ConditionResult kError = ConditionResult::condition_error;
constexpr Negation kNegate = Negation::cmd_condition_negation_yes;
constexpr Negation kKeep = Negation::condition_negation_no;

// The operand forms and the conditions of CPatternSchemaCondition.
constexpr ConditionForm kNone = ConditionForm::None;
constexpr ConditionForm kListOperand = ConditionForm::cmd_with_condition_operand_list;
constexpr ConditionForm kPlaceholderOperand = ConditionForm::cmd_with_condition_operand_placeholder_identifier;
constexpr ConditionForm kMacroOperand = ConditionForm::cmd_with_condition_operand_macro;
// The three forms above say which operands a command carries, these four say what is tested. They
// are set independently, so a condition can hold a pair that does not fit, which Evaluate answers
// with the error result.
constexpr ConditionForm kListForm = ConditionForm::cmd_condition_list_is_not_empty;
constexpr ConditionForm kPlaceholderForm = ConditionForm::cmd_condition_placeholder_identifier_is_empty;
constexpr ConditionForm kMacroForm = ConditionForm::cmd_condition_macro_return_is_not_empty;
constexpr ConditionForm kComparisonForm = ConditionForm::cmd_condition_operand1_operator_operand2;

// items (NAME, nested SUB with VALUE) and the top-level list others (OTHER), walked by
// loops that step through a main script's list step.
class LoopFixture : public test::MessageFixture, public test::NestedList {
protected:
  // The text held by the member other is what AppendElementFromMembers turns into a new element of
  // others.
  LoopFixture() {
    schema.SetEntityKind(EntityKind::MainScript);
    others.SetEntryIndex(4);
    other.SetEntryIndex(5);
    other.CreateValue();
    others.GetMembers().Insert(other, u"");
  }

  // Appends the texts e0, e1 and so on. Pass items or others: for a list that is not others the
  // elements go to items, whatever the argument is.
  void Fill(CVariableZOPCategoryList& list, int count) {
    for (int i = 0; i < count; ++i) {
      std::u16string text = u"e" + ToText(i);
      if (&list == &others) {
        other.SetParsedText(text);
        others.AppendElementFromMembers(false);
      } else {
        NestedList::AppendItem(text);
      }
    }
  }

  // The loop keeps pointers to the lists, so they may be filled after this call. Pass a null
  // second list for the single mode, which walks one list.
  CPatternSchemaLoop MakeLoop(LoopMode mode, CVariableZOPCategoryList* first, CVariableZOPCategoryList* second) {
    CPatternSchemaLoop loop;
    loop.loopMode = mode;
    loop.firstList = first;
    loop.secondList = second;
    loop.runner = &schema;
    return loop;
  }

  // Runs the loop as the interpreter does: body, store, next until finished. -1 when a
  // call fails; otherwise the number of runs.
  int Run(CPatternSchemaLoop& loop, LoopStack& loops, const std::function<void(CPatternSchemaLoop&, int)>& body) {
    // The loop is on the stack before Start sees it, and loops already there are its enclosing
    // ones. A body may call Run again with the same stack to nest a loop.
    loops.push_back(&loop);
    int runs = 0;
    // A failing Start skips the body and ends in -1, which keeps it apart from the 0 runs of an
    // empty list.
    bool ok = loop.Start(loops);
    // The limit of 50 ends a loop that never reports being finished, so that a test fails instead
    // of hanging.
    while (ok && !loop.IsFinished() && runs < 50) {
      body(loop, runs++);
      // Edits to the current records are stored before Next moves on to other elements.
      loop.StoreCurrentElements();
      ok = loop.Next(loops);
    }
    // Popped after a failure too, so the pointer to the caller's loop does not stay on a shared
    // stack.
    loops.pop_back();
    return ok ? runs : -1;
  }

  // The OTHER texts of others, in key order.
  std::vector<std::u16string> OtherTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& [key, record] : others.GetElements())
      texts.push_back(*record.FindText(other));
    return texts;
  }

  CRunningBody schema;
  CVariableZOPCategoryList others{u"others"};
  CVariableZOPString other{u"OTHER"};
  // The run a comparison belongs to.
  LoopStack runningLoops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string output;
  // Members are constructed in the order of declaration, so run has to stay below the members it
  // is built from.
  ExecutionContext run{schema, &output, runningLoops, calls, generation, executor};
};

using ConditionLoop = LoopFixture;

// A read loop stops with the shorter list, so 3 and 5 elements give 3 runs and e3, e4 stay as they
// were. An extend loop runs once per first element and offers a new second element each time: from
// e0, three runs give e0, w0, w1, w2. A change loop overwrites the elements that exist and then
// appends: 5 runs over 3 elements replace e0 to e2 and add w3 and w4. A new element that the body
// leaves alone is not kept.
TEST_F(ConditionLoop, ModesRunTheBodyAndWriteTheSecondList) {
  using Texts = std::vector<std::u16string>;
  struct Case {
    const char* name;
    LoopMode mode;
    int firstCount;
    int secondCount;
    bool bodyWritesSecond;
    int runs;
    Texts others; // after the loop
  };
  const Case cases[] = {
      {"single over an empty list", LoopMode::cmd_loop_mode_single, 0, 0, false, 0, {}},
      {"single", LoopMode::cmd_loop_mode_single, 3, 0, false, 3, {}},
      {"read, shorter first", LoopMode::cmd_loop_mode_double_read, 3, 5, true, 3, {u"w0", u"w1", u"w2", u"e3", u"e4"}},
      {"read, shorter second", LoopMode::cmd_loop_mode_double_read, 5, 3, false, 3, {u"e0", u"e1", u"e2"}},
      {"read, empty second", LoopMode::cmd_loop_mode_double_read, 3, 0, false, 0, {}},
      {"extend, body writes", LoopMode::cmd_loop_mode_double_extend, 3, 1, true, 3, {u"e0", u"w0", u"w1", u"w2"}},
      {"extend, body leaves it", LoopMode::cmd_loop_mode_double_extend, 3, 1, false, 3, {u"e0"}},
      {"change, longer first", LoopMode::cmd_loop_mode_double_change, 5, 3, true, 5, {u"w0", u"w1", u"w2", u"w3", u"w4"}},
      {"change, body leaves it", LoopMode::cmd_loop_mode_double_change, 5, 3, false, 5, {u"e0", u"e1", u"e2"}},
      {"change, empty second", LoopMode::cmd_loop_mode_double_change, 2, 0, true, 2, {u"w0", u"w1"}},
      {"change, shorter first", LoopMode::cmd_loop_mode_double_change, 2, 3, true, 2, {u"w0", u"w1", u"e2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lists are shared by all cases, so they are emptied and given their members again before
    // Fill; otherwise elements of the case before would be counted.
    items.ReleaseValue();
    others.ReleaseValue();
    items.GetMembers().Insert(name, u"");
    items.GetMembers().Insert(sub, u"SUB");
    others.GetMembers().Insert(other, u"");
    Fill(items, c.firstCount);
    Fill(others, c.secondCount);
    CPatternSchemaLoop loop = MakeLoop(c.mode, &items, c.mode == LoopMode::cmd_loop_mode_single ? nullptr : &others);
    LoopStack loops;
    std::vector<std::u16string> seen;
    int runs = Run(loop, loops, [&](CPatternSchemaLoop& l, int run) {
      std::u16string* first = l.firstRecord.FindText(name);
      // In a lambda a failed ASSERT leaves only this run of the body and the loop goes on. The
      // size check on seen after the loop catches the missing entry.
      ASSERT_NE(first, nullptr);
      seen.push_back(*first);
      *first = u"done" + *first; // written back into items
      if (c.bodyWritesSecond) {
        std::u16string* second = l.secondRecord.FindText(other);
        ASSERT_NE(second, nullptr);
        *second = u"w" + ToText(run);
        // The text was written straight into the record, so the list is told of the change
        // separately, as part of what a writing body does.
        others.SetChangedRecursive(true);
      }
    });
    EXPECT_EQ(runs, c.runs);
    // Run may return -1, which would become a huge size without the lower bound of 0. The ASSERT
    // protects the indexing below.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(std::max(runs, 0)));
    for (int i = 0; i < runs; ++i) {
      // The text was noted before the body changed it: run 1 sees "e1" and leaves "donee1" in
      // items at position 1.
      EXPECT_EQ(seen[i], u"e" + ToText(i));
      EXPECT_EQ(TextAt(items, {i}, name), u"done" + seen[i]);
    }
    if (c.mode != LoopMode::cmd_loop_mode_single) {
      EXPECT_EQ(OtherTexts(), c.others);
    }
    if (c.mode == LoopMode::cmd_loop_mode_double_change || c.mode == LoopMode::cmd_loop_mode_double_extend) {
      // The body may have set this flag in every run, and these two modes must leave it cleared at
      // the end.
      EXPECT_FALSE(others.IsChanged());
    }
    EXPECT_EQ(Errors(), 0);
  }
}

// A separator block runs while neither last-element flag is set: between the runs.
TEST_F(ConditionLoop, LastElementFlagsMarkTheFinalRun) {
  // One entry per run, true where a separator would be written. In a read loop either list can end
  // it: with 3 and 5 elements the first list's flag marks run 3, with 5 and 3 the second's does.
  // In the extend case the second list starts empty, yet the new element is not reported as the
  // last one, or the separators after runs 1 and 2 would be lost.
  struct Case {
    LoopMode mode;
    int firstCount;
    int secondCount;
    std::vector<bool> separatorRuns;
  };
  const Case cases[] = {
      {LoopMode::cmd_loop_mode_single, 3, 0, {true, true, false}},
      {LoopMode::cmd_loop_mode_single, 1, 0, {false}},
      {LoopMode::cmd_loop_mode_double_read, 3, 5, {true, true, false}},
      {LoopMode::cmd_loop_mode_double_read, 5, 3, {true, true, false}},
      {LoopMode::cmd_loop_mode_double_extend, 3, 0, {true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << ToInt(c.mode) << ", " << c.firstCount << " and " << c.secondCount);
    items.ReleaseValue();
    others.ReleaseValue();
    items.GetMembers().Insert(name, u"");
    others.GetMembers().Insert(other, u"");
    Fill(items, c.firstCount);
    Fill(others, c.secondCount);
    CPatternSchemaLoop loop = MakeLoop(c.mode, &items, c.mode == LoopMode::cmd_loop_mode_single ? nullptr : &others);
    LoopStack loops;
    std::vector<bool> separatorRuns;
    // The result of Run is not needed, since the number of entries collected also shows the number
    // of runs.
    Run(loop, loops, [&](CPatternSchemaLoop& l, int) {
      separatorRuns.push_back(!l.firstLastElement && !l.secondLastElement);
    });
    EXPECT_EQ(separatorRuns, c.separatorRuns);
  }
}

// A nested list's last element under its parent is the last one of its loop, though
// elements under the next parent follow it in the list.
TEST_F(ConditionLoop, LastChildIsLastUnderItsParent) {
  // Sub elements are appended before the item that takes them: x and y go to a, z goes to b, and c
  // has none.
  AppendSub(u"x");
  AppendSub(u"y");
  NestedList::AppendItem(u"a");
  AppendSub(u"z");
  NestedList::AppendItem(u"b");
  NestedList::AppendItem(u"c");

  LoopStack loops;
  CPatternSchemaLoop outer = MakeLoop(LoopMode::cmd_loop_mode_single, &items, nullptr);
  std::vector<std::vector<std::u16string>> inner;
  Run(outer, loops, [&](CPatternSchemaLoop&, int) {
    inner.emplace_back();
    // Sharing the stack lets the inner loop find the outer one's current item. On a it yields "x"
    // and "y!", although z still follows in sub.
    CPatternSchemaLoop read = MakeLoop(LoopMode::cmd_loop_mode_single, &sub, nullptr);
    Run(read, loops, [&](CPatternSchemaLoop& l, int) {
      inner.back().push_back(*l.firstRecord.FindText(value) + (l.firstLastElement ? u"!" : u""));
    });
  });
  EXPECT_EQ(inner, (std::vector<std::vector<std::u16string>>{{u"x", u"y!"}, {u"z!"}, {}}));
  EXPECT_EQ(Errors(), 0);
}

// The inner loop reads before the extend loop adds, so a shows x and y and b shows nothing. Each
// item then gains one sub element per element of others: a had two, so its new ones take the keys
// {0, 2} and {0, 3}, while those of b start at {1, 0}. Hence n1 is found at {0, 3} and n0 at {1,
// 0}.
TEST_F(ConditionLoop, NestedLoopWalksTheOuterElementAndExtendsUnderIt) {
  AppendSub(u"x");
  AppendSub(u"y");
  NestedList::AppendItem(u"a");
  NestedList::AppendItem(u"b");
  Fill(others, 2);

  LoopStack loops;
  CPatternSchemaLoop outer = MakeLoop(LoopMode::cmd_loop_mode_single, &items, nullptr);
  std::vector<std::vector<std::u16string>> inner;
  int runs = Run(outer, loops, [&](CPatternSchemaLoop&, int) {
    inner.emplace_back();
    CPatternSchemaLoop read = MakeLoop(LoopMode::cmd_loop_mode_single, &sub, nullptr);
    int innerRuns =
        Run(read, loops, [&](CPatternSchemaLoop& l, int) { inner.back().push_back(*l.firstRecord.FindText(value)); });
    EXPECT_EQ(innerRuns, static_cast<int>(inner.back().size()));
    // One new SUB element under the current item per element of others.
    CPatternSchemaLoop extend = MakeLoop(LoopMode::cmd_loop_mode_double_extend, &others, &sub);
    EXPECT_EQ(Run(extend, loops,
                  [&](CPatternSchemaLoop& l, int run) {
                    std::u16string* second = l.secondRecord.FindText(value);
                    ASSERT_NE(second, nullptr);
                    *second = u"n" + ToText(run);
                    sub.SetChangedRecursive(true);
                  }),
              2);
    // Only the nested list gained elements, so the enclosing list must not be left marked as
    // changed.
    EXPECT_FALSE(items.IsChanged());
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(inner, (std::vector<std::vector<std::u16string>>{{u"x", u"y"}, {}}));
  EXPECT_EQ(test::Keys(sub), (std::vector<test::Indices>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}}));
  EXPECT_EQ(TextAt(sub, {0, 3}, value), u"n1");
  EXPECT_EQ(TextAt(sub, {1, 0}, value), u"n0");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ConditionLoop, FailuresEndTheLoop) {
  Fill(items, 2);
  LoopStack loops;
  // An unknown mode and a missing list both fail without a message, so callers learn of it only
  // from the return value.
  CPatternSchemaLoop unknownMode = MakeLoop(LoopMode::None, &items, nullptr);
  EXPECT_EQ(Run(unknownMode, loops, [](CPatternSchemaLoop&, int) {}), -1);
  CPatternSchemaLoop noList = MakeLoop(LoopMode::cmd_loop_mode_single, nullptr, nullptr);
  EXPECT_EQ(Run(noList, loops, [](CPatternSchemaLoop&, int) {}), -1);
  // Counted at this point because the nested cases below are checked for their result alone, not
  // for messages.
  EXPECT_EQ(Errors(), 0);

  // A nested list with no loop over its enclosing list.
  CPatternSchemaLoop nested = MakeLoop(LoopMode::cmd_loop_mode_single, &sub, nullptr);
  EXPECT_EQ(Run(nested, loops, [](CPatternSchemaLoop&, int) {}), -1);
  // The same for the new element of an extend loop.
  CPatternSchemaLoop extend = MakeLoop(LoopMode::cmd_loop_mode_double_extend, &others, &sub);
  // With one element in others there is a run that needs a new sub element, whose parent item
  // cannot be determined.
  Fill(others, 1);
  EXPECT_EQ(Run(extend, loops, [](CPatternSchemaLoop&, int) {}), -1);
}

// Records which interpreter evaluation the condition asked for.
class RecordingOperands : public CConditionOperands {
public:
  // Answers true without looking at the condition, so a true result together with the recorded
  // call shows that Evaluate passed the decision on.
  ConditionResult EvaluatePlaceholderCondition(const CPatternSchemaCondition&, const PatternElement&) override {
    calls.push_back("placeholder");
    return kTrue;
  }
  ConditionResult EvaluateMacroCondition(const CPatternSchemaCondition&, const PatternElement&) override {
    calls.push_back("macro");
    return kTrue;
  }
  std::vector<std::string> calls;
};

TEST_F(ConditionLoop, ConditionDispatchesOnTheOperandForms) {
  // The operands choose the route and the form is checked after that. A macro operand goes first,
  // even beside a placeholder and with the placeholder form. A placeholder or a list alone is
  // tested by itself. No operand form, or list and placeholder together, means a comparison of the
  // two values, and then any form but the comparison one is an error.
  struct Case {
    const char* name;
    ConditionForm listOperand, placeholderOperand, macroOperand, form;
    ConditionResult result;
    const char* call; // "" when none
  };
  // The list is empty (false); the comparison 1 == 1 is true.
  const Case cases[] = {
      {"macro", kNone, kNone, kMacroOperand, kMacroForm, kTrue, "macro"},
      {"macro wins over placeholder", kNone, kPlaceholderOperand, kMacroOperand, kPlaceholderForm, kTrue, "macro"},
      {"placeholder", kNone, kPlaceholderOperand, kNone, kPlaceholderForm, kTrue, "placeholder"},
      {"list", kListOperand, kNone, kNone, kListForm, kFalse, ""},
      {"list with another form", kListOperand, kNone, kNone, kComparisonForm, kError, ""},
      {"two operands", kNone, kNone, kNone, kComparisonForm, kTrue, ""},
      {"two operands, another form", kNone, kNone, kNone, kPlaceholderForm, kError, ""},
      {"list and placeholder compare", kListOperand, kPlaceholderOperand, kNone, kComparisonForm, kTrue, ""},
      {"list and placeholder, list form", kListOperand, kPlaceholderOperand, kNone, kListForm, kError, ""},
  };
  PatternElement command;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so calls holds only what this Evaluate asked for.
    RecordingOperands operands;
    CPatternSchemaCondition condition;
    condition.run = &run;
    condition.operands = &operands;
    condition.list = &others;
    condition.listOperand = c.listOperand;
    condition.placeholderOperand = c.placeholderOperand;
    condition.macroOperand = c.macroOperand;
    condition.form = c.form;
    condition.op = Operator::cmd_operator_equal;
    // Both values are set even where they are not compared, so that only the forms differ between
    // the cases.
    condition.leftValue = condition.rightValue = u"1";
    condition.leftKind = condition.rightKind = VariableKind::Integer;
    EXPECT_EQ(condition.Evaluate(command), c.result);
    EXPECT_EQ(operands.calls, std::string(c.call).empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.call});
  }
  // With no operands object assigned, a placeholder condition ends in the error result.
  CPatternSchemaCondition withoutInterpreter;
  withoutInterpreter.placeholderOperand = kPlaceholderOperand;
  withoutInterpreter.form = kPlaceholderForm;
  EXPECT_EQ(withoutInterpreter.Evaluate(command), kError);
  EXPECT_EQ(Errors(), 0);
}

// x belongs to a, the item at position 0. The condition on sub is therefore true with the outer
// loop at 0 and false at 1, although sub itself is not empty in either case. Without an outer loop
// there is no parent to count under, and the result is an error.
TEST_F(ConditionLoop, ListConditionCountsElementsUnderTheEnclosingLoop) {
  AppendSub(u"x");
  NestedList::AppendItem(u"a");
  NestedList::AppendItem(u"b");
  struct Case {
    CVariableZOPCategoryList* list;
    int outerAt; // -1: no loop over items
    Negation negation;
    ConditionResult result;
  };
  const Case cases[] = {
      {&others, -1, kKeep, kFalse},  {&others, -1, kNegate, kTrue}, // empty: a negated IF runs
      {&items, -1, kKeep, kTrue},    {&items, -1, kNegate, kFalse},
      {&sub, 0, kKeep, kTrue},       {&sub, 1, kKeep, kFalse},
      {&sub, 1, kNegate, kTrue},     {&sub, -1, kKeep, kError},
  };
  PatternElement command;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list->GetName() << " at " << c.outerAt << ", negation " << ToInt(c.negation));
    // The loop is never started: its position is set by hand, which is all the condition needs
    // from it. For -1 it is built but not pushed.
    CPatternSchemaLoop outer = MakeLoop(LoopMode::cmd_loop_mode_single, &items, nullptr);
    outer.firstPosition = test::At({c.outerAt});
    CPatternSchemaCondition condition;
    if (c.outerAt >= 0)
      condition.loops.push_back(&outer);
    // Neither run nor operands is assigned here, as a list condition works without them.
    condition.listOperand = kListOperand;
    condition.form = kListForm;
    condition.list = c.list;
    condition.negation = c.negation;
    EXPECT_EQ(condition.Evaluate(command), c.result);
  }
  EXPECT_EQ(Errors(), 0); // the missing loop gives the error result without a message
  EXPECT_EQ(Output(), "");
}

// The kind decides how values compare: 7 > 10 is false for integers, while as text "7" would come
// after "10". Streams compare by character code, so "B" (66) is less than "a" (97), and a prefix
// such as "ab" is less than "abc". Negation flips the finished result.
TEST_F(ConditionLoop, ComparisonGoesThroughTheBinaryOperator) {
  struct Case {
    const char16_t* left;
    VariableKind leftKind;
    Operator op;
    const char16_t* right;
    VariableKind rightKind;
    Negation negation;
    ConditionResult result;
  };
  using K = VariableKind;
  using C = Operator;
  const Case cases[] = {
      {u"ab", K::Stream, C::cmd_operator_lt, u"abc", K::Stream, kKeep, kTrue},
      {u"B", K::Stream, C::cmd_operator_lt, u"a", K::Stream, kKeep, kTrue},
      {u"7", K::Integer, C::cmd_operator_gt, u"10", K::Integer, kKeep, kFalse},
      {u"7", K::Integer, C::cmd_operator_gt, u"10", K::Integer, kNegate, kTrue},
      {u"7", K::Integer, C::cmd_operator_lte, u"7", K::Integer, kKeep, kTrue},
      {u"FALSE", K::Bool, C::cmd_operator_equal, u"FALSE", K::Bool, kNegate, kFalse},
  };
  PatternElement command;
  for (const Case& c : cases) {
    // Copying each char16_t into a char is enough for the trace because the operands in the table
    // are plain ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.left, c.left + TextLength(c.left)) << " op "
                                    << static_cast<int>(c.op));
    CPatternSchemaCondition condition;
    condition.run = &run;
    condition.form = kComparisonForm;
    condition.op = c.op;
    condition.leftValue = c.left;
    condition.leftKind = c.leftKind;
    condition.rightValue = c.right;
    condition.rightKind = c.rightKind;
    condition.negation = c.negation;
    EXPECT_EQ(condition.Evaluate(command), c.result);
  }
  EXPECT_EQ(Errors(), 0);

  // A failing operator is the error result, whatever the negation.
  CPatternSchemaCondition failing;
  failing.run = &run;
  failing.form = kComparisonForm;
  // Dividing 5 by 0 fails inside the operator, so there is no truth value that the negation could
  // turn into true.
  failing.op = C::cmd_operator_divide;
  failing.leftValue = u"5";
  failing.rightValue = u"0";
  failing.leftKind = failing.rightKind = K::Integer;
  failing.negation = kNegate;
  EXPECT_EQ(failing.Evaluate(command), kError);
  // Unlike a form that does not fit or a missing loop, a failing operator also raises a message.
  EXPECT_EQ(LastId(), msg::ERR_EXEC_SCRIPT_VAR_1);
}

} // namespace
} // namespace zop
