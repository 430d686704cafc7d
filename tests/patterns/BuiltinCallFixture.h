// Runs one built-in through the dispatcher in a MAIN script's body, with its operands as
// constants or as variables declared in the script.
#pragma once

#include "patterns/BuiltinCommands.h"
#include "patterns/Executor.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "tests/variables/VariableTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zop::test {

// The value travels as text for numeric kinds too, and no variable is bound.
inline PatternOperand Constant(VariableKind kind, const std::u16string& text) {
  PatternOperand operand;
  operand.kind = kind;
  operand.text = text;
  return operand;
}

inline PatternOperand Text(const std::u16string& text) { return Constant(VariableKind::ConstantString, text); }
inline PatternOperand Number(const std::u16string& text) { return Constant(VariableKind::ConstantInteger, text); }

// Stores a plain pointer to the variable, so the variable must outlive the operand. The kind is
// the variable's own, which tells the operand from a constant.
inline PatternOperand Bound(CVariable& variable) {
  PatternOperand operand;
  operand.kind = variable.GetKind();
  operand.text = variable.GetName();
  operand.variable = &variable;
  return operand;
}

class BuiltinCallFixture : public MessageFixture {
protected:
  BuiltinCallFixture() { schema.SetEntityKind(EntityKind::MainScript); }

  // kind with arguments; the result stays in result.
  bool Run(CommandKind kind, std::vector<PatternOperand> arguments) {
    // A new result for each call, so text left by an earlier command can't pass for this one's.
    result = BuiltinResult{};
    result.arguments = std::move(arguments);
    return ExecuteBuiltinCommand(element, kind, result, run);
  }

  template <typename Variable> Variable& Declare(const std::u16string& name, const std::u16string& value) {
    auto variable = std::make_unique<Variable>(name);
    // Taken before the move below. Moving the unique_ptr hands over the pointer and leaves the
    // object in place, so the reference holds for as long as the schema keeps the variable.
    Variable& added = *variable;
    added.CreateValue();
    added.SetValue(value);
    schema.GetVariables().Add(schema.GetVariables().MakeQualifiedKey(name), std::move(variable));
    return added;
  }

  CRunningBody schema;
  PatternElement element;
  BuiltinResult result;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string out;
  // Must stay the last member: members are initialised in the order of their declaration, and this
  // one is built from those above.
  ExecutionContext run{schema, &out, loops, calls, generation, executor};
};

} // namespace zop::test
