#include "patterns/ArgumentBinding.h"
#include "runtime/MessageIds.h"
#include "tests/patterns/MacroCallFixture.h"
#include "tests/support/Text.h"
#include "variables/TypeVariables.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::MessageSymbols;
using test::Symbols;

TEST(HaveCommonIndex, IntersectsAscendingLists) {
  const struct {
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> second;
    bool common;
  } cases[] = {
      {{1, 3, 5}, {2, 3}, true}, {{2, 3}, {1, 3, 5}, true}, {{1, 3, 5}, {2, 4, 6}, false},
      {{1, 2}, {2}, true},       {{}, {1}, false},          {{7}, {1, 2, 3}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HaveCommonIndex(c.first, c.second), c.common) << c.first.size() << " " << c.second.size();
}

// Two records r and q of one type: r, r:x, r:y, r:s with r:s:p and r:s:q; q likewise.
class ArgumentOverlap : public test::MacroCallFixture {
protected:
  ArgumentOverlap() {
    LoadType("Rec", "::SEQUENCE{ x::IDENTIFIER y::IDENTIFIER s::SEQUENCE{ p::IDENTIFIER q::IDENTIFIER } }");
    r = LoadInstance(u"r", u"Rec", "a b c d\n");
    q = LoadInstance(u"q", u"Rec", "e f g h\n");
    if (!HasFailure())
      Output();
  }

  // The arguments bound as a call binds them; the messages' symbols and output.
  bool Bind(const std::vector<const char16_t*>& names, bool skipOverlap) {
    std::vector<PatternOperand> arguments;
    for (const char16_t* name : names)
      arguments.push_back(Name(name));
    static const PatternElement kCommand;
    const bool ok = BindActualArguments(kCommand, arguments, mainRun, skipOverlap);
    output = Output();
    return ok;
  }

  CVariable* r = nullptr;
  CVariable* q = nullptr;
  std::string output;
};

// Pairs are taken in argument order; the smaller part is named.
TEST_F(ArgumentOverlap, PartsOfOneInstanceMustNotShareAnEntry) {
  ASSERT_NE(r, nullptr);
  ASSERT_NE(q, nullptr);
  const struct {
    std::vector<const char16_t*> arguments;
    const char* named; // null: the call binds
  } cases[] = {
      {{u"r:x", u"r:y", u"r:s:p"}, nullptr},
      {{u"r:x", u"q:x"}, nullptr}, // two instances never conflict
      {{u"r", u"q"}, nullptr},
      {{u"r:s", u"r:s:p"}, "r:s:p"},
      {{u"r:s:q", u"r:s"}, "r:s:q"},
      {{u"r:x", u"r:s", u"r:y", u"r:s:q"}, "r:s:q"},
      {{u"r:y", u"r"}, "r:y"},
      {{u"r:x", u"r:x"}, "r:x"},
      {{u"r:s", u"r", u"r:s:p"}, "r:s"}, // (r:s, r) comes before (r:s, r:s:p)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named ? c.named : "binds");
    EXPECT_EQ(Bind(c.arguments, false), c.named == nullptr) << output;
    if (!c.named) {
      EXPECT_EQ(MessageSymbols(output), std::vector<std::string>{}) << output;
      continue;
    }
    EXPECT_EQ(MessageSymbols(output), Symbols({msg::ERR_DECL_SCRIPT_MACRO_8})) << output;
    EXPECT_NE(output.find(std::string("value of ") + c.named + "\n"), std::string::npos) << output;
    // Built-ins called like macros may be given overlapping parts.
    EXPECT_TRUE(Bind(c.arguments, true)) << output;
  }
}

// Equal parts: the second is named. The message follows the calling schema's kind.
TEST_F(ArgumentOverlap, OnATieTheSecondIsNamed) {
  ASSERT_NE(r, nullptr);
  CVariableZOPTypeInstance alias(u"alias", u"Rec");
  alias.ShareValueOf(*r);
  alias.SetOwnsValue(false);
  alias.SetIndexRange(-1, -1);
  r->SetIndexRange(-1, -1);
  const struct {
    EntityKind kind;
    std::vector<CVariable*> variables;
    int id;
    const char* named;
  } cases[] = {
      {EntityKind::MainScript, {r, &alias}, msg::ERR_DECL_SCRIPT_MACRO_8, "alias"},
      {EntityKind::MacroScript, {&alias, r}, msg::ERR_DECL_SCRIPT_MACRO_8, "r"},
      {EntityKind::MacroPattern, {r, &alias}, msg::ERR_DECL_PATTERN_MACRO_8, "alias"},
  };
  for (const auto& c : cases) {
    main.SetEntityKind(c.kind);
    EXPECT_FALSE(CheckArgumentOverlap(main, c.variables));
    const std::string text = Output();
    EXPECT_EQ(MessageSymbols(text), Symbols({c.id})) << text;
    EXPECT_NE(text.find(std::string("value of ") + c.named + "\n"), std::string::npos) << text;
  }
  main.SetEntityKind(EntityKind::MainScript);
}

} // namespace
} // namespace zop
