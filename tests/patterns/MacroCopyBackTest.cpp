#include "patterns/MacroCopyBack.h"
#include "runtime/GeneratorMain.h"
#include "runtime/MessageIds.h"
#include "tests/patterns/MacroCallFixture.h"
#include "tests/support/DirectoryFolders.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::MessageSymbols;
using test::Symbols;

class MacroCopyBack : public test::MacroCallFixture {
protected:
  std::vector<std::u16string> ListOf(const std::u16string& name) {
    CVariable* variable = Find(main, name);
    if (!variable)
      return {};
    return Texts(variable->GetKind() == VariableKind::TypeInstance ? variable->GetParent() : AsCategoryList(variable));
  }
};

// The directories a macro declared under a directory parameter reach the caller under
// the actual's name; a variable that only begins with the parameter's name does not.
TEST_F(MacroCopyBack, DirectoryParameterHandsBackItsMembers) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "d:a present" : "d:a new");
    main.Clear();
    CVariable& d = Declare(main, VariableKind::Directory, u"d");
    CVariable* before = nullptr;
    if (present) {
      before = &Declare(main, VariableKind::Directory, u"d:a");
      ASSERT_TRUE(SetDirectoryFolders(*before, u"/kept"));
      before->SetOwnsValue(false);
    }
    CRunningBody callee;
    callee.SetEntityKind(EntityKind::MacroScript);
    CVariable& out = Declare(callee, VariableKind::Directory, u"out");
    Declare(callee, VariableKind::Stream, u"output").SetValue(u"text");
    ASSERT_TRUE(SetDirectoryFolders(Declare(callee, VariableKind::Directory, u"out:a"), u"/x/a"));
    ASSERT_TRUE(SetDirectoryFolders(Declare(callee, VariableKind::Directory, u"out:b"), u"/x/b"));

    CallFrame frame;
    MacroParameter parameter;
    parameter.kind = VariableKind::Directory;
    parameter.name = u"out";
    parameter.typeName = u"ZOP:DIRECTORY";
    parameter.boundVariable = &d;
    frame.parameters = {parameter};
    PatternOperand actual = Name(u"d");
    actual.kind = VariableKind::Directory;
    actual.kindName = d.GetKindName();
    actual.variable = &d;
    frame.actualOperands = {actual};
    int slot = -1;
    ASSERT_EQ(callee.GetVariables().Find(slot, out.GetQualifiedName()), &out);
    frame.parameterSlots = {slot};

    ASSERT_TRUE(CopyBackMacroResults(callee, frame, mainRun)) << Output();
    CVariable* a = Find(main, u"d:a");
    CVariable* b = Find(main, u"d:b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetValue(), present ? u"/kept" : u"/x/a");
    EXPECT_TRUE(a->OwnsValue());
    if (present) {
      EXPECT_EQ(a, before);
    }
    EXPECT_EQ(b->GetValue(), u"/x/b");
    EXPECT_EQ(b->GetKind(), VariableKind::Directory);
    EXPECT_EQ(Find(main, u"dput"), nullptr);
    EXPECT_EQ(Find(main, u"d:put"), nullptr);
    EXPECT_EQ(Errors(), 0) << Output();
    callee.Clear();
  }
}

class ListsOutOfAMacro : public MacroCopyBack {
protected:
  ListsOutOfAMacro() {
    LoadType("Names", "::LIST{ n::IDENTIFIER }");
    a = LoadInstance(u"a", u"Names", "Ann Bob\n");
    b = LoadInstance(u"b", u"Names", "Cy Dee Eve\n");
    if (!HasFailure())
      Output();
  }
  CVariable* a = nullptr;
  CVariable* b = nullptr;
};

// An instance passed to '&' comes back changed; one passed to '#' is only read; both
// get their members back under their own names and owned by the caller.
TEST_F(ListsOutOfAMacro, ReferenceParameterTakesTheMacrosElements) {
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  LoadMacro(EntityKind::MacroScript, u"Copy(&dst::Names, #src::Names)", u"$dst = src$");
  ASSERT_TRUE(Call({Name(u"a"), Name(u"b")})) << Output();
  EXPECT_EQ(ListOf(u"a"), (std::vector<std::u16string>{u"Cy", u"Dee", u"Eve"}));
  EXPECT_EQ(ListOf(u"b"), (std::vector<std::u16string>{u"Cy", u"Dee", u"Eve"}));
  for (const char16_t* name : {u"a:n", u"b:n"}) {
    CVariable* member = Find(main, name);
    ASSERT_NE(member, nullptr) << test::Utf8(name);
    EXPECT_EQ(member->GetName(), name);
    EXPECT_EQ(member->GetOwner(), &main);
  }
  EXPECT_TRUE(a->OwnsValue());
  EXPECT_TRUE(b->OwnsValue());
  EXPECT_EQ(Errors(), 0) << Output();
}

// Inside the body the members answer to the parameter's name; afterwards to the
// actual's again.
TEST_F(ListsOutOfAMacro, MembersAnswerToTheParametersName) {
  ASSERT_NE(a, nullptr);
  LoadMacro(EntityKind::MacroPattern, u"Show(#c::Names)", u"$BEGIN ALL c$$c:n$;$END ALL c$");
  ASSERT_TRUE(Call({Name(u"a")})) << Output();
  EXPECT_EQ(test::Utf8(calleeOutput), "Ann;Bob;\r\n");
  EXPECT_EQ(Find(main, u"c:n"), nullptr);
  CVariable* member = Find(main, u"a:n");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->GetName(), u"a:n");
}

// A list member passed inside a loop over its list arrives with the current element;
// the member keeps its name and its flags in the caller.
TEST_F(ListsOutOfAMacro, MemberPassedInALoopArrivesWithTheCurrentElement) {
  ASSERT_NE(a, nullptr);
  CVariable* member = Find(main, u"a:n");
  ASSERT_NE(member, nullptr);
  const bool owned = member->OwnsValue();
  LoadMacro(EntityKind::MacroPattern, u"Case(#c::IDENTIFIER)", u"<$c$>");
  EXPECT_EQ(CallPerElement(a->GetParent(), {Name(u"a:n")}), 2) << Output();
  EXPECT_EQ(test::Utf8(calleeOutput), "<Ann>\r\n<Bob>\r\n");
  EXPECT_EQ(member->GetName(), u"a:n");
  EXPECT_EQ(member->OwnsValue(), owned);
  EXPECT_EQ(ListOf(u"a"), (std::vector<std::u16string>{u"Ann", u"Bob"}));
}

// What refuses a call or its body, and what it leaves of the caller's lists: a '#'
// list refuses its members as well as itself, in a SCRIPT and in a PATTERN.
TEST_F(ListsOutOfAMacro, RefusedCallsLeaveTheCallerAsItWas) {
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const std::u16string setMembers = u"$BEGIN ALL dst$\n$dst:n = \"z\"$\n$END ALL dst$";
  const struct {
    EntityKind kind;
    const char16_t* header;
    std::u16string body;
    std::vector<const char16_t*> arguments;
    int id;
    const char* named;
  } cases[] = {
      {EntityKind::MacroScript, u"Copy(#dst::Names, #src::Names)", u"$dst = src$", {u"a", u"b"},
       msg::ERR_DECL_SCRIPT_PARAM_10, "dst is"},
      {EntityKind::MacroScript, u"Copy(&dst::Names, #src::Names)", u"$dst = src$", {u"a", u"a"},
       msg::ERR_DECL_SCRIPT_MACRO_8, "a"},
      {EntityKind::MacroScript, u"Copy(#dst::Names, #src::Names)", setMembers, {u"a", u"b"},
       msg::ERR_DECL_SCRIPT_PARAM_10, "dst:n is"},
      {EntityKind::MacroPattern, u"Copy(#dst::Names, #src::Names)", setMembers, {u"a", u"b"},
       msg::ERR_DECL_PATTERN_PARAM_10, "dst:n is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(test::Utf8(c.header + c.body));
    LoadMacro(c.kind, c.header, c.body);
    std::vector<PatternOperand> arguments;
    for (const char16_t* name : c.arguments)
      arguments.push_back(Name(name));
    EXPECT_FALSE(Call(arguments));
    const std::string output = Output();
    EXPECT_EQ(MessageSymbols(output), Symbols({c.id})) << output;
    EXPECT_NE(output.find(std::string(" ") + c.named), std::string::npos) << output;
    EXPECT_EQ(ListOf(u"a"), (std::vector<std::u16string>{u"Ann", u"Bob"}));
    EXPECT_EQ(ListOf(u"b"), (std::vector<std::u16string>{u"Cy", u"Dee", u"Eve"}));
    TheMessageState().ErrorCount = 0;
  }
}

// A list member of an instance passed to a LIST parameter: the macro works on its own
// copy; a '&' parameter's elements go back to the caller's list after the body.
class ListParameters : public MacroCopyBack {
protected:
  ListParameters() {
    LoadType("Doc", "::SEQUENCE{ names::LIST{ n::IDENTIFIER ',' } w::IDENTIFIER }");
    LoadData();
  }
  // A refused call leaves the names its binding gave; each case starts from new data.
  void LoadData() {
    d = LoadInstance(u"d", u"Doc", "Ann, Bob, end\n");
    e = LoadInstance(u"e", u"Doc", "Cy, Dee, Eve, fin\n");
    if (!HasFailure())
      Output();
  }
  // The frame of a call Fill( &dst ) with d:names as the actual list; slot is the
  // callee's table slot of dst, -1 when it is not declared there.
  CallFrame ListReferenceFrame(CVariable* names, std::int32_t slot) {
    MacroParameter parameter;
    parameter.kind = VariableKind::List;
    parameter.name = u"dst";
    parameter.changeableReference = true;
    parameter.boundVariable = names;
    PatternOperand actual = Name(u"d:names");
    actual.kind = VariableKind::List;
    actual.kindName = names->GetKindName();
    actual.variable = names;
    actual.ownedValueBeforeCall = names->OwnsValue();
    CallFrame frame;
    frame.parameters = {parameter};
    frame.actualOperands = {actual};
    frame.parameterSlots = {slot};
    return frame;
  }
  CVariable* d = nullptr;
  CVariable* e = nullptr;
};

TEST_F(ListParameters, ReferenceListComesBackFilled) {
  ASSERT_NE(d, nullptr);
  ASSERT_NE(e, nullptr);
  const std::vector<std::u16string> before{u"Ann", u"Bob"};
  const std::vector<std::u16string> filled{u"Cy", u"Dee", u"Eve"};
  const struct {
    const char16_t* header;
    const char16_t* body;
    bool ok;
    std::vector<std::u16string> after;
  } cases[] = {
      {u"Fill(#dst::LIST, #src::LIST)", u"$dst = src$", false, before},
      {u"Fill(&dst::LIST, #src::LIST)", u"$dst = src$", true, filled},
      // The copy holds the caller's elements from the start.
      {u"Keep(&dst::LIST, #src::LIST)", u"", true, before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(test::Utf8(c.header));
    LoadData();
    LoadMacro(EntityKind::MacroScript, c.header, c.body);
    EXPECT_EQ(Call({Name(u"d:names"), Name(u"e:names")}), c.ok);
    const std::string output = Output();
    EXPECT_EQ(MessageSymbols(output), c.ok ? std::vector<std::string>{} : Symbols({msg::ERR_DECL_SCRIPT_PARAM_10}))
        << output;
    EXPECT_EQ(ListOf(u"d:names"), c.after);
    EXPECT_EQ(ListOf(u"e:names"), filled);
    TheMessageState().ErrorCount = 0;
  }
  // The members carry the caller's names again.
  CVariable* member = Find(main, u"d:names:n");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->GetName(), u"d:names:n");
}

// A copy-back that fails names the macro and the parameter's variable, unless the run
// has failed before (an error it went on after, or a cancel): the first cause stays the
// only message.
TEST_F(ListParameters, FailedCopyBackIsReportedOnce) {
  ASSERT_NE(d, nullptr);
  CVariable* names = Find(main, u"d:names");
  ASSERT_NE(names, nullptr);
  const struct {
    EntityKind kind;
    bool errorBefore;
    bool cancel;
    std::vector<int> ids;
    const char* text;
  } cases[] = {
      {EntityKind::MacroScript, false, false, {msg::ERR_EXEC_SCRIPT_MACRO_1}, "script macro Fill( d:names )()"},
      {EntityKind::MacroPattern, false, false, {msg::ERR_EXEC_PATTERN_MACRO_1}, "pattern macro Fill( d:names )()"},
      {EntityKind::MacroScript, true, false, {}, ""},
      {EntityKind::MacroPattern, false, true, {}, ""},
  };
  for (const auto& c : cases) {
    CRunningBody callee;
    callee.SetEntityKind(c.kind);
    callee.SetScriptNames(u"Fill", u"Fill");
    callee.SetPatternNames(u"Fill", u"Fill");
    // The parameter's list is not in the callee's table: nothing to take the elements from.
    CallFrame frame = ListReferenceFrame(names, -1);
    generation.errorReported = c.errorBefore;
    SetCancelRequested(c.cancel);
    EXPECT_FALSE(CopyBackMacroResults(callee, frame, mainRun));
    SetCancelRequested(false);
    generation.errorReported = false;
    const std::string output = Output();
    EXPECT_EQ(MessageSymbols(output), Symbols(c.ids)) << output;
    EXPECT_NE(output.find(c.text), std::string::npos) << output;
    TheMessageState().ErrorCount = 0;
  }
}

// A '&' list whose copy in the macro has other members than the caller's list: the
// caller's list reports the mismatch, and that stays the only message.
TEST_F(ListParameters, CopyBackThatTheListReportsAddsNothing) {
  ASSERT_NE(d, nullptr);
  CVariable* names = Find(main, u"d:names");
  ASSERT_NE(names, nullptr);
  CRunningBody callee;
  callee.SetEntityKind(EntityKind::MacroScript);
  callee.SetScriptNames(u"Fill", u"Fill");
  const std::int32_t slot =
      callee.GetVariables().Add(callee.GetVariables().MakeQualifiedKey(u"dst"),
                                std::make_unique<CVariableZOPCategoryList>(u"dst"));
  CallFrame frame = ListReferenceFrame(names, slot);
  EXPECT_FALSE(CopyBackMacroResults(callee, frame, mainRun));
  const std::string output = Output();
  EXPECT_EQ(MessageSymbols(output), Symbols({msg::ERR_DECL_SCRIPT_VAR_9})) << output;
  EXPECT_EQ(ListOf(u"d:names"), (std::vector<std::u16string>{u"Ann", u"Bob"}));
  TheMessageState().ErrorCount = 0;
}

// A nested list is passed only while a loop over its enclosing list runs: there the
// parameter takes the current group's members, and a '&' one gives them back.
class NestedListArgument : public MacroCopyBack {
protected:
  NestedListArgument() {
    LoadType("Groups", "::LIST{ g::IDENTIFIER '(' members::LIST{ m::IDENTIFIER ',' } ')' }");
    groups = LoadInstance(u"groups", u"Groups", "a ( x, y, ) b ( z, )\n");
    if (!HasFailure())
      Output();
  }
  CVariable* groups = nullptr;
};

// A nested list is passed only while a loop over its enclosing list runs: there the
// parameter takes the current group's members, and a '&' one gives them back.
TEST_F(NestedListArgument, BindsOnlyInsideALoopOverItsEnclosingList) {
  ASSERT_NE(groups, nullptr);
  for (const char16_t* header : {u"Keep(#l::LIST)", u"Keep(&l::LIST)"}) {
    SCOPED_TRACE(test::Utf8(header));
    LoadMacro(EntityKind::MacroScript, header, u"");
    EXPECT_FALSE(Call({Name(u"groups:members")}));
    const std::string output = Output();
    EXPECT_EQ(MessageSymbols(output), Symbols({msg::ERR_DECL_SCRIPT_LIST_5})) << output;
    EXPECT_NE(output.find("Variable groups:members is a list or element of a list and therefore only available "
                          "within $BEGIN ALL groups:members$"),
              std::string::npos)
        << output;
    TheMessageState().ErrorCount = 0;

    EXPECT_EQ(CallPerElement(groups->GetParent(), {Name(u"groups:members")}), 2) << Output();
    EXPECT_EQ(ListOf(u"groups:members"), (std::vector<std::u16string>{u"x", u"y", u"z"}));
  }
}

} // namespace
} // namespace zop
