#include "patterns/Declarations.h"
#include "patterns/PatternSchema.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace zop {
namespace {

class DeclarationsTest : public test::MessageFixture {
protected:
  DeclarationsTest() {
    main.SetEntityKind(EntityKind::MainScript);
    generation.mainSchema = &main;
  }

  CVariable* Declare(CPatternSchema& schema, const std::wstring& name, const std::wstring& type) {
    int cache = -1;
    int typeCache = -1;
    ExecutionContext run{schema, &output, loops, calls, generation};
    return DeclareTypedVariable(cache, typeCache, VariableKind::Unknown, true, false, run, name, type);
  }

  // The symbol of the last message, or "" when none was raised since the last call.
  std::string Symbol() {
    const std::string text = Output();
    const std::size_t at = text.rfind("ERROR: ");
    return at == std::string::npos ? "" : text.substr(at + 7, text.find('\n', at) - at - 7);
  }

  CPatternSchema main;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  std::wstring output;
};

TEST_F(DeclarationsTest, KindsAndFirstValues) {
  const struct {
    const wchar_t* type;
    VariableKind kind;
    const wchar_t* value;
  } cases[] = {
      {L"STREAM", VariableKind::Stream, L""},         // the elementary stream, not the category
      {L"BOOL", VariableKind::Bool, L"FALSE"},
      {L"INTEGER", VariableKind::Integer, L""},
      {L"ZOP:DIRECTORY", VariableKind::Directory, L"/main/"}, // the main script's folder
      {L"ZOP:TYPE", VariableKind::Type, L""},
  };
  generation.mainScriptFolder = L"/main/";
  int n = 0;
  for (const auto& c : cases) {
    const std::wstring name = L"v" + std::to_wstring(n++);
    CVariable* variable = Declare(main, name, c.type);
    ASSERT_NE(variable, nullptr) << Output();
    EXPECT_EQ(variable->GetKind(), c.kind);
    EXPECT_EQ(variable->GetValue(), c.value);
  }
}

TEST_F(DeclarationsTest, RefusedDeclarations) {
  ASSERT_NE(Declare(main, L"s", L"STRING"), nullptr);
  CPatternSchema pattern;
  pattern.SetEntityKind(EntityKind::MacroPattern);
  const struct {
    CPatternSchema* schema;
    const wchar_t* name;
    const wchar_t* type;
    const char* symbol;
  } cases[] = {
      {&main, L"s", L"STRING", "ERR_DECL_SCRIPT_VAR_2"},   // declared twice
      {&main, L"s", L"INTEGER", "ERR_DECL_SCRIPT_VAR_2"},  // the name has another kind
      {&main, L":short", L"STREAM", "ERR_EXEC_ENVIRON_FATAL_1"},
      {&main, L"u", L"NoSuchType", "ERR_DECL_SCRIPT_VAR_3"},
      {&pattern, L"d", L"ZOP:DIRECTORY", "ERR_DECL_PATTERN_VAR_15"}, // main script only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Declare(*c.schema, c.name, c.type), nullptr) << c.symbol;
    EXPECT_EQ(Symbol(), c.symbol);
  }
  // A qualified name may be declared anywhere.
  EXPECT_NE(Declare(pattern, L"app:d", L"ZOP:DIRECTORY"), nullptr) << Output();
}

TEST_F(DeclarationsTest, LookupsReplaceShortcutsByFullNames) {
  ASSERT_NE(Declare(main, L"app:colors", L"STREAM"), nullptr);
  std::wstring name = L":colors";
  int cache = -1;
  CVariable* variable = nullptr;
  ASSERT_TRUE(main.ResolveVariable(name, cache, variable)) << Output();
  EXPECT_EQ(name, L"app:colors");
  EXPECT_NE(cache, -1);
  // The cached slot wins over the name.
  std::wstring other = L"anything";
  EXPECT_TRUE(main.ResolveVariable(other, cache, variable));
  EXPECT_EQ(other, L"app:colors");

  // A wrong kind is silent in the main script's lookup; a missing name is reported once.
  std::wstring type = L":colors";
  int typeCache = -1;
  EXPECT_FALSE(main.LookupMainVariable(&main, type, typeCache, variable, L"ZOP:TYPE"));
  EXPECT_EQ(Symbol(), "");
  std::wstring missing = L"nothing";
  typeCache = -1;
  EXPECT_FALSE(main.LookupMainVariable(&main, missing, typeCache, variable, L"ZOP:TYPE"));
  EXPECT_EQ(Symbol(), "ERR_DECL_SCRIPT_VAR_3");
}

} // namespace
} // namespace zop
