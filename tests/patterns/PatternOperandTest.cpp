/*
 * Checks how a call is written back as text: the macro name, then the operands in parentheses,
 * separated by a comma and a blank.
 */
#include "patterns/PatternOperand.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(FormatArgumentList, WritesCallText) {
  // Sets just the fields the rows vary; the rest keep their defaults.
  auto operand = [](VariableKind kind, int isArray, std::u16string text) {
    PatternOperand op;
    op.kind = kind;
    op.isArray = isArray;
    op.text = std::move(text);
    return op;
  };
  // The kind decides the quotes: x as a stream gives f(x), while hello as a constant string gives
  // f("hello").
  const VariableKind kString = VariableKind::ConstantString;
  struct Case {
    std::vector<PatternOperand> operands;
    std::u16string expected;
  } cases[] = {
      {{operand(kString, 0, u"hello"), operand(VariableKind::Stream, 1, u"lst")}, u"f(\"hello\", lst[])"},
      {{}, u"f()"},
      {{operand(VariableKind::Stream, 0, u"x")}, u"f(x)"},
      {{operand(kString, 1, u"s")}, u"f(\"s\")"}, // a constant string is never an array
      {{operand(kString, 0, u"")}, u"f(\"\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatArgumentList(c.operands, u"f"), c.expected);
  }
}

} // namespace
} // namespace zop
