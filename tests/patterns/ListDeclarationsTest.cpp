/*
 * Declares lists through generated TYPE texts and checks how they are filled: from a text, with
 * default elements, or step by step in a loop. A declared list is an instance variable in the
 * schema's table; the tests go through its type schema to the root list and read the elements back
 * as texts by member name. The fixture holds the schema factory for the length of a test. Cases
 * that reuse a variable name clear the table in between, and reading the output also empties it,
 * so each check sees the messages since the last read.
 */
#include "patterns/Executor.h"
#include "patterns/ListDeclarations.h"

#include "patterns/InstanceLoading.h"
#include "patterns/VariableSources.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/MessageIds.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/types/DataParseSupport.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"
#include "variables/PatternVariables.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::MessageSymbols;
using test::Symbols;

// A main script with the schema factory of a run.
class ListDeclarations : public test::MessageFixture {
protected:
  // Setting the factory returns the one held before, which is kept for the destructor to put back.
  ListDeclarations() : previousFactory_(SetHeldSchemaFactory(std::make_shared<CSchemaFactory>())) {
    schema.SetEntityKind(EntityKind::MainScript);
    generation.mainBody = &schema;
  }
  ~ListDeclarations() override {
    // The variables go first, while the factory they were declared under is still held; then the
    // earlier one returns.
    schema.Clear();
    SetHeldSchemaFactory(previousFactory_);
  }

  CVariable* DeclareList(const std::u16string& name, const std::u16string& elementType) {
    // Both caches start at -1 on every call, so no slot found for an earlier declaration is
    // carried over to a cleared table.
    int cache = -1;
    int typeCache = -1;
    return DeclareListVariable(cache, typeCache, true, run, name, elementType);
  }

  // Needs a variable that has a type schema, so tests call it after checking the declaration for
  // null; a schema of another class makes the cast throw.
  static CTypeSchema& InstanceOf(CVariable& variable) { return dynamic_cast<CTypeSchema&>(*variable.GetTypeSchema()); }
  static CVariableZOPCategoryList& ListOf(CVariable& variable) {
    return *AsCategoryList(InstanceOf(variable).GetRootVariable());
  }

  // The texts of member in the list's elements, in order.
  static std::vector<std::u16string> Texts(const CVariableZOPCategoryList& list, const std::u16string& member) {
    std::vector<std::u16string> texts;
    PositionPath position;
    ElementRecord record;
    // The two calls return true at the end, not on success, so an empty list gives no texts. The
    // text is new for each element and cannot keep the one before.
    for (bool end = list.GetFirstElement(position, record); !end; end = list.GetNextElement(position, record)) {
      std::u16string text;
      list.GetMemberText(member, record, text);
      texts.push_back(text);
    }
    return texts;
  }

  CRunningBody schema;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string generated;
  ExecutionContext run{schema, &generated, loops, calls, generation, executor};

private:
  std::shared_ptr<CHeldSchemaFactory> previousFactory_;
};

// The two uses differ in more than the final line end: a STREAM element also has a blank after its
// braces in the refill text, which the declaration lacks.
TEST_F(ListDeclarations, GeneratedTypeTextsAreExact) {
  const struct {
    const char16_t* element;
    ListTypeTextUse use;
    const char16_t* text;
  } cases[] = {
      {u"INTEGER", ListTypeTextUse::Declaration,
       u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE ::LIST_TYPE = ::LIST{items::INTEGER}$\n$END ZOP VERSION=\"1.0.0\"$"},
      {u"STREAM", ListTypeTextUse::Declaration,
       u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE ::LIST_TYPE = ::LIST{items::STREAM{}}$\n$END ZOP VERSION=\"1.0.0\"$"},
      {u"INTEGER", ListTypeTextUse::Refill,
       u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE ::LIST_TYPE = ::LIST{items::INTEGER}$\n$END ZOP VERSION=\"1.0.0\"$\n"},
      {u"STREAM", ListTypeTextUse::Refill,
       u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE ::LIST_TYPE = ::LIST{items::STREAM{} }$\n$END ZOP VERSION=\"1.0.0\"$\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(test::Utf8(MakeListTypeText(u"items", c.element, c.use)), test::Utf8(c.text));
}

// The declared list is an instance of the generated TYPE: named T[], its own text the
// declaration's, its root a LIST, the variable remembering the element kind.
TEST_F(ListDeclarations, BuiltInKindsDeclareAGeneratedList) {
  for (const char16_t* element : {u"INTEGER", u"STREAM"}) {
    CVariable* items = DeclareList(u"items", element);
    ASSERT_NE(items, nullptr) << Output();
    EXPECT_TRUE(MessageSymbols(Output()).empty());
    CTypeSchema& instance = InstanceOf(*items);
    EXPECT_EQ(test::Utf8(instance.GetName()), test::Utf8(element) + "[]");
    EXPECT_EQ(instance.GetInput().GetText(), MakeListTypeText(u"items", element, ListTypeTextUse::Declaration));
    EXPECT_EQ(items->GetKind(), VariableKind::TypeInstance);
    // The comparison goes through a string object, since comparing two char16_t pointers would
    // compare addresses and not the text.
    EXPECT_EQ(items->GetDeclaredKind(), element == std::u16string(u"STREAM") ? VariableKind::Stream
                                                                              : VariableKind::Integer);
    ASSERT_NE(instance.GetRootVariable(), nullptr);
    EXPECT_EQ(instance.GetRootVariable()->GetKind(), VariableKind::List);
    // The next element kind declares items again, so the table has to be empty by then.
    schema.GetVariables().Clear();
  }
}

TEST_F(ListDeclarations, RefusedElementKinds) {
  const struct {
    const char16_t* element;
    int id;
    const char* detail;
  } cases[] = {
      {u"SEQUENCE", msg::ERR_DECL_SCRIPT_ELSE_2, "Feature \"SEQUENCE[]\" not available"},
      {u"ZOP:DIRECTORY", msg::ERR_DECL_SCRIPT_ELSE_2, "Feature \"ZOP:DIRECTORY[]\" not available"},
      {u"Nope", msg::ERR_DECL_SCRIPT_VAR_3, "Variable type ::Nope is not declared."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeclareList(u"l", c.element), nullptr);
    const std::string output = Output();
    EXPECT_EQ(MessageSymbols(output), Symbols({c.id})) << output;
    EXPECT_NE(output.find(c.detail), std::string::npos) << output;
    // A refusal must leave no half-declared variable behind: the name l may not be found in the
    // table.
    int slot = -1;
    EXPECT_EQ(schema.GetVariables().Find(slot, u"l"), nullptr);
  }
}

// A refill replaces the elements only when the whole text parses.
TEST_F(ListDeclarations, RefillTakesTheWholeTextOrNothing) {
  // Each case starts from a list holding the single element 7, so the expected elements tell a
  // replaced list from an untouched one. For "1 x" the 1 alone would parse, but x is no INTEGER,
  // and the list still reads 7 rather than 1.
  const struct {
    VariableKind kind;
    const char16_t* text;
    bool ok;
    std::vector<std::u16string> elements;
    std::vector<int> ids;
  } cases[] = {
      {VariableKind::Integer, u"3 1 2", true, {u"3", u"1", u"2"}, {}},
      {VariableKind::Integer, u"1 x", false, {u"7"}, {msg::ERR_PARSE_TYPE_CAT_3}},
      {VariableKind::Stream, u"  ", true, {u"  "}, {}}, // blanks alone are parsed quoted
      {VariableKind::Stream, u"a b", true, {u"a b"}, {}}, // one STREAM takes all
  };
  for (const auto& c : cases) {
    const std::u16string kindName = GetVariableKindName(c.kind);
    CVariable* l = DeclareList(u"l", kindName);
    ASSERT_NE(l, nullptr) << Output();
    CVariableZOPCategoryList& list = ListOf(*l);
    ASSERT_TRUE(FillListFromText(schema, &schema, list, c.kind, u"7")) << Output();
    // Drops what the first fill put out, so the ids below belong to the second fill.
    Output();
    EXPECT_EQ(FillListFromText(schema, &schema, list, c.kind, c.text), c.ok) << test::Utf8(c.text);
    EXPECT_EQ(MessageSymbols(Output()), Symbols(c.ids)) << test::Utf8(c.text);
    // The generated type has one member, and it goes by the list's name, hence l as member name.
    EXPECT_EQ(Texts(list, u"l"), c.elements) << test::Utf8(c.text);
    schema.GetVariables().Clear();
  }
}

// The default text follows the element kind. A STRING list of size 1 has one element with an empty
// text, which is not the same as the size 0 list with no element.
TEST_F(ListDeclarations, SizedListsGetDefaultElements) {
  const struct {
    const char16_t* element;
    int count;
    std::vector<std::u16string> elements;
  } cases[] = {
      {u"INTEGER", 3, {u"0", u"0", u"0"}},
      {u"BOOL", 2, {u"FALSE", u"FALSE"}},
      {u"STRING", 1, {u""}},
      {u"INTEGER", 0, {}},
  };
  for (const auto& c : cases) {
    CVariable* l = DeclareList(u"l", c.element);
    ASSERT_NE(l, nullptr) << Output();
    AppendDefaultListElements(*l, c.count);
    EXPECT_EQ(Texts(ListOf(*l), u"l"), c.elements) << test::Utf8(c.element);
    schema.GetVariables().Clear();
  }
}

// A text loaded into the list that a double loop extends is parsed by the element's
// TYPE into a temporary instance that the list appends; the temporary is gone
// afterwards (ASan).
TEST_F(ListDeclarations, TextLoadedIntoALoopList) {
  const std::u16string itemType = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                                  u"::Item = ::SEQUENCE{ name::IDENTIFIER value::INTEGER }\n$\n"
                                  u"$END ZOP VERSION=\"1.0.0\"$\n";
  std::unique_ptr<CVariable> typeVariable = schema.CreateVariable(VariableKind::Type, u"Item", u"");
  // The reference is taken before the table takes over ownership; it stays valid because the
  // object itself does not move.
  CVariable& type = *typeVariable;
  schema.GetVariables().Add(type.GetQualifiedName(), std::move(typeVariable));
  // The TYPE has to be loaded before the list is declared, or Item would be refused as an
  // undeclared type.
  ASSERT_TRUE(LoadTypeTextIntoVariable(itemType, type, run, u"tsrc")) << Output();
  CVariable* items = DeclareList(u"items", u"Item");
  ASSERT_NE(items, nullptr) << Output();
  CVariableZOPCategoryList& list = ListOf(*items);
  // The first list has two elements; each step extends the second by one.
  CVariableZOPCategoryList other{u"other"};
  for (int i = 0; i < 2; ++i) {
    PositionPath position;
    other.GetPositionPath(position);
    other.SetElement(std::move(position), ElementRecord());
  }
  CPatternSchemaLoop loop;
  loop.firstList = &other;
  loop.secondList = &list;
  loop.loopMode = LoopMode::cmd_loop_mode_double_extend;
  // The loop goes on the stack before it starts, as Start and Next work with the stack it stands
  // in.
  loops.push_back(&loop);
  ASSERT_TRUE(loop.Start(loops));
  Output();
  for (const char16_t* text : {u"x 5", u"y 7"}) {
    int typeCache = -1;
    EXPECT_TRUE(LoadTextIntoLoopList(text, typeCache, list, run, u"src", u"Item", u"items")) << Output();
    // The loaded element is stored before the loop steps on. "x 5" becomes name x and value 5 in
    // the first step, "y 7" the second element in the next.
    loop.StoreCurrentElements();
    loop.Next(loops);
  }
  EXPECT_EQ(Texts(list, u"items:name"), (std::vector<std::u16string>{u"x", u"y"}));
  EXPECT_EQ(Texts(list, u"items:value"), (std::vector<std::u16string>{u"5", u"7"}));
  int typeCache = -1;
  // y does not parse as the INTEGER value, so the load fails and the list keeps its two elements.
  EXPECT_FALSE(LoadTextIntoLoopList(u"x y", typeCache, list, run, u"src", u"Item", u"items"));
  EXPECT_EQ(Texts(list, u"items:name").size(), 2u);
  // The stack holds a plain pointer to the local loop and outlives it, so it is emptied before the
  // loop goes out of scope.
  loops.clear();
}

} // namespace
} // namespace zop
