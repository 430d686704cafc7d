// One operand of a compiled command, as far as the foundation reads it.
#pragma once

#include <string>

namespace zop {

class CVariable;

struct PatternOperand {
  static constexpr int kConstantString = 9;

  int kind = 0;        // kConstantString marks a literal text
  int isArray = 0;     // non-zero marks an array operand
  std::wstring text;   // the operand as written
  CVariable* variable = nullptr; // what the operand resolved to; not owned
};

} // namespace zop
