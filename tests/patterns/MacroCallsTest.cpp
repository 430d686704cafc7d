// Macro calls made in process: what a call gives its caller and what it leaves behind.
#include "patterns/CommandKind.h"
#include "patterns/Executor.h"
#include "patterns/MacroCalls.h"
#include "patterns/MacroLoading.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "tests/support/AllocatedBytes.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

class MacroCalls : public test::MessageFixture {
protected:
  MacroCalls() : previousFactory_(SetHeldSchemaFactory(std::make_shared<CSchemaFactory>())) {
    main.SetEntityKind(EntityKind::MainScript);
    generation.mainBody = &main;
    calls.emplace_back(); // the main script's frame
  }
  ~MacroCalls() override {
    main.Clear();
    SetHeldSchemaFactory(previousFactory_);
  }

  // The macro name(declaration) of kind with body, loaded from a stream into a variable of
  // the main schema.
  bool Load(VariableKind kind, const std::u16string& name, const std::u16string& declaration,
            const std::u16string& body) {
    std::unique_ptr<CVariable> variable = main.CreateVariable(kind, name, u"");
    CVariable& entered = *variable;
    main.GetVariables().Add(entered.GetQualifiedName(), std::move(variable));
    const std::u16string keyword = kind == VariableKind::Pattern ? u"PATTERN " : u"SCRIPT ";
    const std::u16string text = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + keyword + declaration + u"$\n" + body +
                                u"\n$END " + keyword + declaration + u"$\n$END ZOP VERSION=\"1.0.0\"$\n";
    return LoadMacroTextIntoVariable(kind == VariableKind::Pattern ? EntityKind::MacroPattern
                                                                   : EntityKind::MacroScript,
                                     text, entered, run, u"src");
  }

  // A call of name with constant string arguments.
  static PatternElement Call(const std::u16string& name, const std::vector<std::u16string>& arguments) {
    PatternElement call;
    call.elementKind = ElementKind::cmd_kind_macro;
    call.command = CommandKind::cmd_call_macro;
    call.macroName = name;
    for (const std::u16string& text : arguments) {
      PatternOperand& argument = call.arguments.emplace_back();
      argument.kind = VariableKind::ConstantString;
      argument.text = text;
    }
    call.commandText = FormatArgumentList(call.arguments, name);
    return call;
  }

  CRunningBody main;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string output;
  ExecutionContext run{main, &output, loops, calls, generation, executor};

private:
  std::shared_ptr<CHeldSchemaFactory> previousFactory_;
};

// A call's whole output reaches its caller, and the call leaves nothing behind: its
// frame, its instance and its texts go, so that many calls need no more memory than one.
TEST_F(MacroCalls, CallsLeaveNothingBehind) {
  ASSERT_TRUE(Load(VariableKind::Pattern, u"P", u"P(#n::STREAM)", u"$sp :: STREAM = \"  \"$\n[$n$]$sp$$/$\nend"))
      << Output();
  const PatternElement call = Call(u"P", {u"x"});
  const auto callOnce = [&] {
    output.clear();
    return CallMacro(call, run);
  };
  ASSERT_TRUE(callOnce()) << Output();
  EXPECT_EQ(output, u"[x]  end\r\n");
  EXPECT_EQ(calls.size(), 1u);
  // Heap growth over a window of calls, the console text drained before and after (which
  // costs the same few bytes for any window).
  const auto growth = [&](int count) {
    Output();
    const std::size_t before = test::AllocatedBytes();
    for (int i = 0; i < count; ++i)
      if (!callOnce())
        break;
    Output();
    return static_cast<long>(test::AllocatedBytes()) - static_cast<long>(before);
  };
#ifndef NDEBUG
  const long copiesBefore = CopyCounter::count;
#endif
  const long few = growth(100);
  const long many = growth(3000);
  EXPECT_LT(many - few, 1024) << few << " " << many;
  EXPECT_EQ(calls.size(), 1u);
#ifndef NDEBUG
  // Every call runs the macro's own commands: none is copied (the calling command is the
  // test's, built once).
  EXPECT_EQ(CopyCounter::count - copiesBefore, 0);
#endif
}

// A failing body pops its frame as well, and a pattern's value is the text its body
// wrote.
TEST_F(MacroCalls, FailedBodyPopsItsFrame) {
  ASSERT_TRUE(Load(VariableKind::Script, u"S", u"S()", u"$x :: STREAM$\n$y = 1$")) << Output();
  EXPECT_FALSE(CallMacro(Call(u"S", {}), run));
  EXPECT_EQ(calls.size(), 1u);
  const std::string text = Output();
  EXPECT_NE(text.find("\nCall     S()\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\nReturn"), std::string::npos) << text;
}

} // namespace
} // namespace zop
