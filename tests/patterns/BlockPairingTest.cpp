/*
 * Checks how block commands are paired, on sequences written as short strings with one character
 * per command instead of parsed text. Pair turns such a string into the schema's commands, notes
 * the error count and runs PairBlocks; the test then reads the block table, the block ids or the
 * messages left by that run. The schema lives for a whole test, so Pair replaces its commands and
 * entity kind on every call. CommandsMatch, which compares a begin with an end, is tested directly
 * on single elements.
 */
#include "patterns/BlockPairing.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

// Block commands by a short code: H/h header and footer (attribute "1.0.0"; '2' a header
// with "2.0.0"), M/m main declaration, I/i IF x, J/j IF y, A/a ALL rows, B/b ALL cols,
// C/c COMMENT, S/s SEPARATOR; '.' any other command. Upper case opens, lower case closes.
PatternElement Command(char code) {
  PatternElement e;
  if (code == '.') {
    e.elementKind = ElementKind::cmd_kind_stream;
    e.command = CommandKind::cmd_stream;
    return e;
  }
  // The || binds tighter than the ?:, so an upper case letter or '2' gives a begin and the rest an
  // end. The cast matters because isupper is undefined for a negative char.
  e.beginEndMarker = std::isupper(static_cast<unsigned char>(code)) || code == '2' ? BlockMarker::cmd_begin
                                                                                          : BlockMarker::cmd_end;
  switch (std::tolower(static_cast<unsigned char>(code))) {
  case 'h':
  case '2':
    e.elementKind = ElementKind::cmd_kind_begin_end_verb_constant_string;
    e.command = CommandKind::cmd_zop_file_version;
    e.embeddedTexts.push_back({u"VERSION", code == '2' ? u"2.0.0" : u"1.0.0", {}});
    break;
  case 'm':
    e.elementKind = ElementKind::cmd_kind_begin_end_declare_macro;
    e.command = CommandKind::cmd_declare_main_macro;
    break;
  case 'i':
  case 'j':
    e.elementKind = ElementKind::cmd_kind_begin_end_if_condition;
    e.command = CommandKind::cmd_with_condition_operand_identifier;
    e.conditionKind = ConditionForm::cmd_condition_identifier_is_empty;
    // The operand is the sole difference between the two IF codes, so "I" closed by "j" agrees in
    // kind and command and still has to be refused.
    e.conditionOperandText = std::tolower(static_cast<unsigned char>(code)) == 'i' ? u"x" : u"y";
    break;
  case 'a':
  case 'b':
    e.elementKind = ElementKind::cmd_kind_begin_end_loop_list;
    e.command = CommandKind::cmd_with_list;
    e.firstListName = std::tolower(static_cast<unsigned char>(code)) == 'a' ? u"rows" : u"cols";
    break;
  case 'c':
    e.elementKind = ElementKind::cmd_kind_begin_end_verb_stream;
    e.command = CommandKind::cmd_comment;
    break;
  case 's':
    e.elementKind = ElementKind::cmd_kind_begin_end_verb_stream;
    e.command = CommandKind::cmd_separator;
    break;
  }
  return e;
}

class BlockPairing : public test::MessageFixture {
protected:
  // One command per line.
  bool Pair(const std::string& codes, EntityKind kind = EntityKind::MainScript) {
    // The entity kind selects the message family: "..." is reported with a SCRIPT id for a main
    // script and with a PATTERN id for a macro pattern.
    schema.SetEntityKind(kind);
    schema.MutableCommands().clear();
    for (char code : codes) {
      PatternElement e = Command(code);
      e.line = static_cast<int>(schema.GetCommands().size()) + 1;
      schema.MutableCommands().push_back(e);
    }
    // Taken after the commands are built and just before pairing, so that a later difference
    // counts the messages of this pairing alone.
    errorsBefore = Errors();
    return PairBlocks(schema, schema.MutableBlockTable());
  }
  // Keeps the order of the table, so a comparison with the result checks the order of the blocks
  // as well as their ends.
  std::vector<std::pair<int, int>> Pairs() const {
    std::vector<std::pair<int, int>> pairs;
    for (const BlockPair& pair : schema.GetBlockTable())
      pairs.emplace_back(pair.beginIndex, pair.endIndex);
    return pairs;
  }

  CPatternSchema schema;
  int errorsBefore = 0;
};

TEST_F(BlockPairing, PairsInTheOrderOfTheirEnds) {
  ASSERT_TRUE(Pair("H.M.I.i.A.a.m.h"));
  // The IF closes first, at index 6, and the header last, at 14, so the header comes last in the
  // table although it opens first.
  EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{4, 6}, {8, 10}, {2, 12}, {0, 14}}));
  // The id is the index of the begin command, 8, and not the block's place in the table, which is
  // 1.
  EXPECT_EQ(schema.GetCommands()[8].blockId, 8);
  EXPECT_EQ(Errors(), errorsBefore);
}

TEST_F(BlockPairing, CommentAndSeparatorBlocksAreOpaque) {
  // The 'I' and 'A' at indexes 2 and 3 have no ends. Pairing still succeeds because they lie
  // between the comment's begin at 1 and its end at 4.
  ASSERT_TRUE(Pair("HCIAcSsh"));
  EXPECT_EQ(Pairs(), (std::vector<std::pair<int, int>>{{1, 4}, {5, 6}, {0, 7}}));
  EXPECT_EQ(schema.GetCommands()[2].blockId, -1); // inside the comment: not numbered
  EXPECT_TRUE(IsInsideComment(schema, 3));
  EXPECT_FALSE(IsInsideComment(schema, 5));
}

// Each bad text fails at its first fault with exactly one message.
TEST_F(BlockPairing, FirstFaultIsReported) {
  struct Case {
    const char* codes;
    EntityKind kind;
    // Zero marks a text that fails without any message.
    int id;
    const char* text; // a piece of the message
  } cases[] = {
      {"...", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_HEADER_1, "At line 1"},
      {"...", EntityKind::MacroPattern, msg::ERR_DECL_PATTERN_HEADER_1, "At line 1"},
      {"H.H.h", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_HEADER_3, "At line 3"},
      {"H.2.h", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_HEADER_2, ""}, // other attributes: a further open block
      {"H.h.h", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_HEADER_4, "At line 5"},
      {"HI.J.ih", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_COND_10, "at line 4"},  // inner IF open, outer closes
      {"HA.I.ah", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_COND_8, "at line 4"},  // related line: its own
      {"HA.bh", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_LIST_9, "at line 2"},    // different loop lists
      {"HI.ah", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_LIST_7, ""},
      {"HS.h", EntityKind::MacroPattern, msg::ERR_DECL_PATTERN_SEPAR_2, "at line 2"},
      {"HC.h", EntityKind::MainScript, 0, ""}, // footer inside the comment: header left open
      {"HM.h", EntityKind::MainScript, msg::ERR_DECL_MAIN_HEADER_7, "At line 2"},
      {"H.ah", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_LIST_7, ""},
      {"Hs", EntityKind::MacroPattern, msg::ERR_DECL_PATTERN_SEPAR_1, ""},
      {"Hc", EntityKind::MacroPattern, msg::ERR_DECL_PATTERN_COMM_2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes);
    // Drops what the previous row printed, so that the search below can't find its text in an
    // older message.
    Output();
    EXPECT_FALSE(Pair(c.codes, c.kind));
    const std::string output = Output();
    // With no new message, LastId and the output say nothing about this row, so the remaining
    // checks are skipped.
    if (c.id == 0) {
      EXPECT_EQ(Errors(), errorsBefore) << output;
      continue;
    }
    EXPECT_EQ(Errors() - errorsBefore, 1) << output;
    EXPECT_EQ(LastId(), c.id) << output;
    // An empty piece is found in any output, so rows with "" check the id and the count but not
    // the wording.
    EXPECT_NE(output.find(c.text), std::string::npos) << output;
  }
}

TEST(BlockPairingMatch, FamiliesCompareTheirOwnParts) {
  PatternElement begin = Command('A');
  PatternElement end = Command('a');
  EXPECT_TRUE(CommandsMatch(begin, end));
  // Kind, command and first list name still agree here, so the second list name alone causes the
  // mismatch.
  end.secondListName = u"other";
  EXPECT_FALSE(CommandsMatch(begin, end));

  PatternElement script = Command('M');
  script.command = CommandKind::cmd_declare_script_macro;
  // The parameter is added before the copy below, so begin and end start with equal parameter
  // lists and differ in the marker only, which must not prevent a match.
  script.parameters.push_back({});
  script.parameters.back().name = u"a";
  PatternElement scriptEnd = script;
  scriptEnd.beginEndMarker = BlockMarker::cmd_end;
  EXPECT_TRUE(CommandsMatch(script, scriptEnd));
  // The name stays "a" on both sides; a difference in how the parameter is passed is enough to
  // refuse the pair.
  scriptEnd.parameters.back().changeableReference = true;
  EXPECT_FALSE(CommandsMatch(script, scriptEnd));

  // Different command and element kind never match.
  EXPECT_FALSE(CommandsMatch(Command('I'), Command('a')));
}

} // namespace
} // namespace zop
