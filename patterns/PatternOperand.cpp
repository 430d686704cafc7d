/*
 * Turns operand lists into text. FormatArgumentList rebuilds the written form of a call from its
 * records, while PrintOperandValues writes the values of the variables bound to them.
 */
#include "patterns/PatternOperand.h"

#include "runtime/ConsoleOutput.h"
#include "variables/Variable.h"


namespace zop {

// For the name p with the string a and the array b this gives p("a", b[]), and without operands
// p(). Quotes inside a string are not doubled again, so the result is for display.
std::u16string FormatArgumentList(const std::vector<PatternOperand>& operands, const std::u16string& name) {
  std::u16string text = name;
  text += u'(';
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const PatternOperand& operand = operands[i];
    if (i > 0)
      text += u", ";
    if (operand.kind == VariableKind::ConstantString) {
      text += u'"';
      text += operand.text;
      text += u'"';
      continue;
    }
    text += operand.text;
    if (operand.isArray)
      text += u"[]";
  }
  text += u')';
  return text;
}

bool PrintOperandValues(const std::vector<PatternOperand>& operands, const std::vector<std::int32_t>& context,
                        std::u16string& output) {
  for (const PatternOperand& operand : operands) {
    // A constant has no variable and writes nothing.
    std::u16string text;
    if (operand.variable)
      operand.variable->WriteTo(context, text);
    output += text;
    // Through the console writer, so that a record stream stays whole.
    WriteConsoleColored(text + u"\n", kColourWhite);
  }
  return true;
}

} // namespace zop
