#include "foundation/Text16.h"
#include "patterns/Declarations.h"
#include "patterns/Executor.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace zop {
namespace {

class DeclarationsTest : public test::MessageFixture {
protected:
  DeclarationsTest() {
    main.SetEntityKind(EntityKind::MainScript);
    generation.mainBody = &main;
  }

  CVariable* Declare(CRunningBody& schema, const std::u16string& name, const std::u16string& type) {
    int cache = -1;
    int typeCache = -1;
    ExecutionContext run{schema, &output, loops, calls, generation, executor};
    return DeclareTypedVariable(cache, typeCache, VariableKind::Unknown, run, name, type);
  }

  // The symbol of the last message, or "" when none was raised since the last call.
  std::string Symbol() {
    const std::string text = Output();
    const std::size_t at = text.rfind("ERROR: ");
    return at == std::string::npos ? "" : text.substr(at + 7, text.find('\n', at) - at - 7);
  }

  CRunningBody main;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string output;
};

TEST_F(DeclarationsTest, KindsAndFirstValues) {
  const struct {
    const char16_t* type;
    VariableKind kind;
    const char16_t* value;
  } cases[] = {
      {u"STREAM", VariableKind::Stream, u""},         // the elementary stream, not the category
      {u"BOOL", VariableKind::Bool, u"FALSE"},
      {u"INTEGER", VariableKind::Integer, u""},
      {u"ZOP:DIRECTORY", VariableKind::Directory, u"/main/"}, // the main script's folder
      {u"ZOP:TYPE", VariableKind::Type, u""},
  };
  generation.mainScriptFolder = u"/main/";
  int n = 0;
  for (const auto& c : cases) {
    const std::u16string name = u"v" + ToText(n++);
    CVariable* variable = Declare(main, name, c.type);
    ASSERT_NE(variable, nullptr) << Output();
    EXPECT_EQ(variable->GetKind(), c.kind);
    EXPECT_EQ(variable->GetValue(), c.value);
  }
}

TEST_F(DeclarationsTest, RefusedDeclarations) {
  ASSERT_NE(Declare(main, u"s", u"STRING"), nullptr);
  CRunningBody pattern;
  pattern.SetEntityKind(EntityKind::MacroPattern);
  const struct {
    CRunningBody* schema;
    const char16_t* name;
    const char16_t* type;
    const char* symbol;
  } cases[] = {
      {&main, u"s", u"STRING", "ERR_DECL_SCRIPT_VAR_2"},   // declared twice
      {&main, u"s", u"INTEGER", "ERR_DECL_SCRIPT_VAR_2"},  // the name has another kind
      {&main, u":short", u"STREAM", "ERR_EXEC_ENVIRON_FATAL_1"},
      {&main, u"u", u"NoSuchType", "ERR_DECL_SCRIPT_VAR_3"},
      {&pattern, u"d", u"ZOP:DIRECTORY", "ERR_DECL_PATTERN_VAR_15"}, // main script only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Declare(*c.schema, c.name, c.type), nullptr) << c.symbol;
    EXPECT_EQ(Symbol(), c.symbol);
  }
  // A qualified name may be declared anywhere.
  EXPECT_NE(Declare(pattern, u"app:d", u"ZOP:DIRECTORY"), nullptr) << Output();
}

// Declaring names together gives what declaring them one by one gives: the same
// variables in the same slots, the same stop and the same messages, also for names that
// answer each other's lookups.
TEST_F(DeclarationsTest, NewVariablesTogetherAsOneByOne) {
  using Names = std::vector<std::u16string>;
  const struct {
    Names before;
    Names names;
    const char16_t* type;
  } cases[] = {
      {{}, {u"FILE", u"COPY", u"a:b", u"b"}, u"ZOP:STATIC"},
      {{u"x", u"COPY"}, {u"FILE", u"COPY", u"SET"}, u"ZOP:STATIC"}, // stops at the declared one
      {{}, {u"A", u"B", u"A"}, u"STREAM"},                           // twice
      {{}, {u"xay", u"x~y"}, u"STREAM"},                             // the shortcut finds xay
      {{u"x"}, {u"A", u":A"}, u"STREAM"},
      {{}, {u"A", u"B"}, u"NoSuchType"},
  };
  auto slotNames = [](CRunningBody& body) {
    Names names;
    VariableTable& table = body.GetVariables();
    for (std::int32_t slot = 0; slot < table.GetSlotCount(); ++slot)
      if (CVariable* variable = table.GetByIndex(table.CacheOfSlot(slot)))
        names.push_back(variable->GetName());
    return names;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.names.back()));
    CRunningBody together, oneByOne;
    for (CRunningBody* body : {&together, &oneByOne})
      for (const std::u16string& name : c.before)
        ASSERT_NE(Declare(*body, name, u"STREAM"), nullptr) << Output();
    const std::vector<CVariable*> declared = together.DeclareNewVariables(c.names, c.type);
    const std::string saidTogether = Output();
    std::size_t count = 0;
    for (const std::u16string& name : c.names) {
      int cache = -1;
      int typeCache = -1;
      if (!oneByOne.DeclareVariable(nullptr, cache, typeCache, VariableKind::Unknown, true, name, c.type))
        break;
      ++count;
    }
    EXPECT_EQ(Output(), saidTogether);
    EXPECT_EQ(declared.size(), count);
    EXPECT_EQ(slotNames(together), slotNames(oneByOne));
    for (std::size_t i = 0; i < declared.size(); ++i)
      EXPECT_EQ(declared[i]->GetName(), c.names[i]);
  }
}

TEST_F(DeclarationsTest, LookupsReplaceShortcutsByFullNames) {
  ASSERT_NE(Declare(main, u"app:colors", u"STREAM"), nullptr);
  std::u16string name = u":colors";
  int cache = -1;
  CVariable* variable = nullptr;
  ASSERT_TRUE(main.ResolveVariable(name, cache, variable)) << Output();
  EXPECT_EQ(name, u"app:colors");
  EXPECT_NE(cache, -1);
  // The cached slot wins over the name.
  std::u16string other = u"anything";
  EXPECT_TRUE(main.ResolveVariable(other, cache, variable));
  EXPECT_EQ(other, u"app:colors");

  // A wrong kind is silent in the main script's lookup; a missing name is reported once.
  std::u16string type = u":colors";
  int typeCache = -1;
  EXPECT_FALSE(main.LookupMainVariable(&main, type, typeCache, variable, u"ZOP:TYPE"));
  EXPECT_EQ(Symbol(), "");
  std::u16string missing = u"nothing";
  typeCache = -1;
  EXPECT_FALSE(main.LookupMainVariable(&main, missing, typeCache, variable, u"ZOP:TYPE"));
  EXPECT_EQ(Symbol(), "ERR_DECL_SCRIPT_VAR_3");
}

} // namespace
} // namespace zop
