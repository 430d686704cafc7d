// A MAIN script that calls one PATTERN or SCRIPT macro the way a macro call does: a
// running copy of the declared macro, a frame on the call stack, the arguments bound
// in the caller, the declaration block run in the copy, the results copied back.
#pragma once

#include "patterns/ArgumentBinding.h"
#include "patterns/Executor.h"
#include "patterns/InstanceLoading.h"
#include "patterns/VariableSources.h"
#include "patterns/MacroCopyBack.h"
#include "patterns/EntityLoading.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/SchemaPreparation.h"
#include "tests/support/TempDir.h"
#include "tests/types/DataParseSupport.h"
#include "types/ParseProgress.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"
#include "variables/PatternVariables.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zop::test {

class MacroCallFixture : public MessageFixture {
protected:
  MacroCallFixture() : previousFactory_(SetHeldSchemaFactory(std::make_shared<CSchemaFactory>())) {
    main.SetEntityKind(EntityKind::MainScript);
    generation.mainBody = &main;
  }
  ~MacroCallFixture() override {
    declared.reset();
    main.Clear();
    SetHeldSchemaFactory(previousFactory_);
  }

  // A TYPE file declaring "::name = definition" loaded into main's ZOP:TYPE name.
  void LoadType(const std::string& name, const std::string& definition) {
    const std::string path = dir / (name + ".zdt");
    WriteBytes(path, "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::" + name + " = " + definition +
                         "\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
    const std::u16string typeName(name.begin(), name.end());
    std::unique_ptr<CVariable> type = main.CreateVariable(VariableKind::Type, typeName, u"");
    CVariable& entered = *type;
    main.GetVariables().Add(entered.GetQualifiedName(), std::move(type));
    ASSERT_TRUE(LoadTypeFileIntoVariable(entered, mainRun, dir.utf16(name + ".zdt"))) << Output();
  }

  // data parsed by the TYPE typeName into main's instance variable name.
  CVariable* LoadInstance(const std::u16string& name, const std::u16string& typeName, const std::string& data) {
    const std::string file = std::string(name.begin(), name.end()) + ".txt";
    WriteBytes(dir / file, data);
    int typeCache = -1;
    int cache = -1;
    if (!LoadFileIntoInstance(typeCache, cache, mainRun, dir.utf16(file), typeName, name))
      return nullptr;
    return Find(main, name);
  }

  // A variable of kind entered in schema's table.
  static CVariable& Declare(CRunningBody& schema, VariableKind kind, const std::u16string& name) {
    std::unique_ptr<CVariable> variable = schema.CreateVariable(kind, name, u"");
    CVariable& entered = *variable;
    schema.GetVariables().Add(entered.GetQualifiedName(), std::move(variable));
    return entered;
  }

  static CVariable* Find(CRunningBody& schema, const std::u16string& name) {
    int slot = -1;
    bool ambiguous = false;
    return schema.GetVariables().FindVariable(slot, ambiguous, name);
  }

  // The macro "$BEGIN <kind> header$ body $END <kind> header$", parsed and checked.
  void LoadMacro(EntityKind kind, const std::u16string& header, const std::u16string& body) {
    const std::u16string word = kind == EntityKind::MacroPattern ? u"PATTERN" : u"SCRIPT";
    const std::u16string text = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + word + u" " + header + u"$\n" + body +
                                u"\n$END " + word + u" " + header + u"$\n$END ZOP VERSION=\"1.0.0\"$\n";
    ParseTarget target;
    std::u16string name;
    ASSERT_TRUE(LoadPatternText(main, static_cast<int>(kind), text, declared, target, u"macro")) << Output();
    ASSERT_TRUE(PrepareMacro(*declared, name)) << Output();
    macroName = name;
    Output();
  }

  static PatternOperand Name(const std::u16string& name) {
    PatternOperand operand;
    operand.text = name;
    return operand;
  }
  static PatternOperand Literal(const std::u16string& text) {
    PatternOperand operand;
    operand.kind = VariableKind::ConstantString;
    operand.text = text;
    return operand;
  }

  // One call of the declared macro; false when a step failed (after its report).
  bool Call(std::vector<PatternOperand> arguments) {
    CallFrame frame;
    frame.actualOperands = std::move(arguments);
    frame.scriptShortName = macroName;
    frame.patternShortName = macroName;
    frame.caller = &main;
    frame.callerLineText = u"call";
    static const PatternElement kCommand;
    if (!BindActualArguments(kCommand, frame.actualOperands, mainRun, false))
      return false;
    CRunningBody running(std::make_shared<const CPatternSchema>(*declared));
    calls.push_back(std::move(frame));
    ExecutionContext calleeRun{running, &calleeOutput, loops, calls, generation, executor};
    const int last = static_cast<int>(running.Program().GetCommands().size()) - 1;
    const bool ok = ExecuteCommandRange(0, last, calleeRun) && CopyBackMacroResults(running, calls.back(), mainRun);
    calls.pop_back();
    running.Clear();
    return ok;
  }

  // The call made once per element of a loop over list; the number of calls, -1 when
  // one failed.
  int CallPerElement(CVariableZOPCategoryList* list, const std::vector<PatternOperand>& arguments) {
    CPatternSchemaLoop loop;
    loop.loopMode = LoopMode::cmd_loop_mode_single;
    loop.firstList = list;
    loop.runner = &main;
    loops.push_back(&loop);
    bool ok = loop.Start(loops);
    int count = 0;
    for (; ok && !loop.IsFinished() && count < 100; ++count) {
      ok = Call(arguments);
      loop.StoreCurrentElements();
      ok = ok && loop.Next(loops);
    }
    loops.pop_back();
    return ok ? count : -1;
  }

  // The text of each element's first member, in element order.
  static std::vector<std::u16string> Texts(const CVariableZOPCategoryList* list) {
    std::vector<std::u16string> texts;
    if (!list)
      return texts;
    for (const auto& [position, record] : list->GetElements())
      texts.push_back(record.empty() ? u"" : record.begin()->second.text);
    return texts;
  }

  TempDir dir;
  CRunningBody main;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string mainOutput;
  std::u16string calleeOutput;
  ExecutionContext mainRun{main, &mainOutput, loops, calls, generation, executor};
  std::unique_ptr<CPatternSchema> declared;
  std::u16string macroName;

private:
  std::shared_ptr<CHeldSchemaFactory> previousFactory_;
};

} // namespace zop::test
