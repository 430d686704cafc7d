#include "patterns/PatternOperand.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(FormatArgumentList, WritesCallText) {
  auto operand = [](VariableKind kind, int isArray, std::wstring text) {
    PatternOperand op;
    op.kind = kind;
    op.isArray = isArray;
    op.text = std::move(text);
    return op;
  };
  const VariableKind kString = VariableKind::ConstantString;
  struct Case {
    std::vector<PatternOperand> operands;
    std::wstring expected;
  } cases[] = {
      {{operand(kString, 0, L"hello"), operand(VariableKind::Stream, 1, L"lst")}, L"f(\"hello\", lst[])"},
      {{}, L"f()"},
      {{operand(VariableKind::Stream, 0, L"x")}, L"f(x)"},
      {{operand(kString, 1, L"s")}, L"f(\"s\")"}, // a constant string is never an array
      {{operand(kString, 0, L"")}, L"f(\"\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatArgumentList(c.operands, L"f"), c.expected);
  }
}

} // namespace
} // namespace zop
