// Macros prepared once at load and run as instances over the same commands; a pattern
// body's output finished in one pass.
#include "foundation/StringUtils.h"
#include "patterns/CommandKind.h"
#include "patterns/MacroBody.h"
#include "patterns/MacroLoading.h"
#include "patterns/EntityLoading.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/SchemaPreparation.h"
#include "runtime/MessageIds.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/PatternVariables.h"

#include <gtest/gtest.h>
#include <thread>

namespace zop {
namespace {

const std::u16string kMarker = u"${39F843FE-DEAE-4469-A08E-14274061E69D}$";

// The first levels run where the interpretation stands; the first one beyond them moves
// to a stack of its own, and its result comes back.
TEST(RunBodyLevel, OnlyTheFirstLevelBeyondTheCallersStackMoves) {
  const std::thread::id caller = std::this_thread::get_id();
  constexpr std::size_t kLevels = 3;
  for (std::size_t level = 1; level <= kLevels + 2; ++level) {
    SCOPED_TRACE(level);
    std::thread::id ranOn;
    EXPECT_FALSE(RunBodyLevel(level, kLevels, [&] {
      ranOn = std::this_thread::get_id();
      return false;
    }));
    EXPECT_EQ(ranOn == caller, level != kLevels + 1);
    EXPECT_TRUE(RunBodyLevel(level, kLevels, [] { return true; }));
  }
  // A stack too small for a single level: MAIN's body moves.
  std::thread::id ranOn;
  RunBodyLevel(1, 0, [&] {
    ranOn = std::this_thread::get_id();
    return true;
  });
  EXPECT_NE(ranOn, caller);
  // The main thread of a test run holds some levels, never more than the cap.
  const std::size_t levels = BodyLevelsOnCallerStack();
  EXPECT_GE(levels, 1u);
  EXPECT_LE(levels, 100u);
}

TEST(AppendPatternOutput, ReplacesKeysAndJoinsContinuedLines) {
  const std::vector<DeferredReplacement> deferred = {{u"  ", u"${K1}$"}, {u"\r\n", u"${K2}$"}, {u"\t", u"${K1}$"}};
  const struct {
    std::u16string body;
    std::u16string expected;
  } cases[] = {
      {u"a${K1}$b${K1}$", u"a  b  "},             // every occurrence; the first pair of a key wins
      {u"${K3}$ and ${ x }$ stay", u"${K3}$ and ${ x }$ stay"}, // unknown keys and other text
      {u"one " + kMarker + u"\r\ntwo\r\n", u"one two\r\n"},   // the marker takes its CR LF
      {u"a" + kMarker + u"b" + kMarker, u"ab"},                 // elsewhere it goes alone
      {u"a" + kMarker + u"${K2}$b", u"ab"},                     // also a CR LF a value brings
      {u"a" + kMarker + u"\r" + kMarker + u"\nb", u"a\r\nb"},   // a CR and LF it separates stay
      {u"a" + kMarker + u"\rb", u"a\rb"},
      {u"a" + kMarker + u"\r", u"a\r"},
      {u"${K1", u"${K1"},
      {u"$${K1}$$", u"$  $"},
  };
  for (const auto& c : cases) {
    std::u16string target = u">";
    AppendPatternOutput(target, c.body, deferred, kMarker);
    EXPECT_EQ(target, u">" + c.expected) << test::Utf8(c.body);
  }
}

class MacroPreparation : public test::MessageFixture {
protected:
  MacroPreparation() { loader.SetEntityKind(EntityKind::MainScript); }

  // text parsed as a macro of kind and prepared; null after a failed parse or check.
  std::unique_ptr<CPatternSchema> Prepare(EntityKind kind, const std::u16string& text) {
    ParseTarget target;
    std::unique_ptr<CPatternSchema> macro;
    if (!LoadPatternText(loader, static_cast<int>(kind), text, macro, target, u"src") ||
        !PrepareMacro(*macro, declaredName))
      return nullptr;
    return macro;
  }

  CRunningBody loader;
  std::u16string declaredName;
};

TEST_F(MacroPreparation, TextsAreReadyForEveryCall) {
  const std::u16string text = u"lead  \n$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN PATTERN P(#n::STREAM)$  \n"
                              u"a $n$  \nb\n$END PATTERN P(#n::STREAM)$\ntail\n$END ZOP VERSION=\"1.0.0\"$\n";
  std::unique_ptr<CPatternSchema> macro = Prepare(EntityKind::MacroPattern, text);
  ASSERT_NE(macro, nullptr) << Output();
  EXPECT_EQ(declaredName, u"P");
  const std::vector<PatternElement>& commands = macro->GetCommands();
  const MacroLayout& layout = macro->GetMacroLayout();
  ASSERT_GE(layout.begin, 0);
  ASSERT_GT(layout.end, layout.begin);
  EXPECT_EQ(commands[layout.begin].command, CommandKind::cmd_declare_pattern_macro);
  EXPECT_EQ(commands[layout.end].command, CommandKind::cmd_declare_pattern_macro);
  EXPECT_EQ(commands.front().streamText, u"lead\n");
  // The blank rest of the declaration's line is gone; the first text gets the line end in
  // front, the last text ending in one loses it.
  EXPECT_EQ(layout.prependLineEndAt, layout.begin + 1);
  EXPECT_EQ(commands[layout.begin + 1].streamText, u"a ");
  ASSERT_GT(layout.dropLineEndAt, layout.begin + 1);
  EXPECT_EQ(commands[layout.dropLineEndAt].streamText, u"\nb\n");
}

TEST_F(MacroPreparation, RunningBodyReadsTheMacrosCommands) {
  std::unique_ptr<CPatternSchema> prepared =
      Prepare(EntityKind::MacroScript, u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN SCRIPT S()$\n$x :: STREAM$\n"
                                       u"$END SCRIPT S()$\n$END ZOP VERSION=\"1.0.0\"$\n");
  ASSERT_NE(prepared, nullptr) << Output();
  std::shared_ptr<const CPatternSchema> macro(std::move(prepared));
  const std::size_t count = macro->GetCommands().size();
  for (int call = 0; call < 2; ++call) {
    CRunningBody instance(macro);
    EXPECT_EQ(&instance.Program().GetCommands(), &macro->GetCommands());
    EXPECT_EQ(instance.GetEntityKind(), EntityKind::MacroScript);
    EXPECT_EQ(instance.GetVariables().GetEntryCount(), 0u);
    EXPECT_EQ(instance.GetVariables().GetOwner(), &instance);
    EXPECT_EQ(macro->FindBlockEnd(macro->GetMacroLayout().begin), macro->GetMacroLayout().end);
    instance.Clear();
  }
  EXPECT_EQ(macro->GetCommands().size(), count);
}

// The variable holds the loaded macro, named after the variable, also when the names
// differ and the load fails.
TEST_F(MacroPreparation, VariableTakesTheMacroWhateverItsName) {
  const std::shared_ptr<CHeldSchemaFactory> previous = SetHeldSchemaFactory(std::make_shared<CSchemaFactory>());
  const struct {
    EntityKind kind;
    std::u16string variable;
    std::u16string declared;
    int id; // 0: the load succeeds
  } cases[] = {
      {EntityKind::MacroPattern, u"app:Item", u"Item", 0},
      {EntityKind::MacroPattern, u"P", u"Item", msg::ERR_DECL_SCRIPT_VAR_13},
      {EntityKind::MacroScript, u"Other", u"Item", msg::ERR_DECL_SCRIPT_VAR_12},
  };
  for (const auto& c : cases) {
    const std::u16string keyword = c.kind == EntityKind::MacroPattern ? u"PATTERN " : u"SCRIPT ";
    std::unique_ptr<CPatternSchema> macro =
        Prepare(c.kind, u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + keyword + c.declared + u"()$\n$END " + keyword +
                            c.declared + u"()$\n$END ZOP VERSION=\"1.0.0\"$\n");
    ASSERT_NE(macro, nullptr) << Output();
    const CPatternSchema* loaded = macro.get();
    CVariableZOPPattern variable{c.variable};
    variable.CreateValue();
    const int errors = Errors();
    EXPECT_EQ(AttachMacroSchema(loader, variable, std::move(macro), declaredName), c.id == 0);
    EXPECT_EQ(variable.GetPatternSchema(), loaded);
    const CVREntity::MacroNames& names =
        c.kind == EntityKind::MacroPattern ? loaded->GetPatternNames() : loaded->GetScriptNames();
    EXPECT_EQ(names.full, c.variable);
    EXPECT_EQ(names.shortName, StripQualifier(c.variable));
    EXPECT_EQ(Errors() - errors, c.id == 0 ? 0 : 1);
    if (c.id != 0) {
      EXPECT_EQ(LastId(), c.id);
    }
  }
  SetHeldSchemaFactory(previous);
}

} // namespace
} // namespace zop
