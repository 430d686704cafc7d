#include "patterns/PatternOperand.h"

#include "runtime/ConsoleOutput.h"
#include "variables/Variable.h"

#include <sstream>

namespace zop {

std::wstring FormatArgumentList(const std::vector<PatternOperand>& operands, const std::wstring& name) {
  std::wstring text = name;
  text += L'(';
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const PatternOperand& operand = operands[i];
    if (i > 0)
      text += L", ";
    if (operand.kind == VariableKind::ConstantString) {
      text += L'"';
      text += operand.text;
      text += L'"';
      continue;
    }
    text += operand.text;
    if (operand.isArray)
      text += L"[]";
  }
  text += L')';
  return text;
}

bool PrintOperandValues(const std::vector<PatternOperand>& operands, const std::vector<std::int32_t>& context,
                        std::wstring& output) {
  for (const PatternOperand& operand : operands) {
    std::wostringstream stream;
    if (operand.variable)
      operand.variable->WriteTo(context, stream);
    output = stream.str();
    // Through the console writer, so that a record stream stays whole.
    WriteConsoleColored(output + L"\n", kColourWhite);
  }
  return true;
}

} // namespace zop
