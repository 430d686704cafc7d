/*
 * Feeds pattern text with $...$ commands through the scanner and the parser, then checks the
 * commands that land in a schema, their fields and the errors raised. The fixture's Parse joins
 * the parts: the parser is handed to the scanner as receiver of the commands the scanner completes
 * itself, then takes its tokens from that scanner and fills schema_. Outline and Postfix flatten
 * commands and expression terms into strings, so a whole sequence is compared at once. Parse does
 * not clear schema_, so tests that read the commands of several texts call ClearCommands before
 * each. Error count and current message are global state, kept apart between tests by state_.
 */
#include "foundation/Text16.h"
#include "patterns/PatternParser.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

class PatternParse : public ::testing::Test {
protected:
  // Parses text into schema_ and keeps the console text apart.
  int Parse(const std::u16string& text, int entityKind = 0) {
    // Parser and scanner are new for each call, so only schema_ and the global message state carry
    // over from one text to the next. The path is the entity name that messages report.
    CPatternParser parser;
    PoutScanX scanner(entityKind, parser, true, u"/proj/m.zop", text);
    // The capture has to exist before Parse runs, because messages are printed while parsing. Its
    // text is copied to output_ so that a failed expectation can still show it after the capture
    // has ended.
    test::CaptureOutput capture;
    const int result = parser.Parse(scanner, schema_);
    output_ = capture.Text();
    return result;
  }
  const std::vector<PatternElement>& Commands() const { return schema_.GetCommands(); }

  // "marker/kind/command display" of every command.
  std::vector<std::u16string> Outline() const {
    // The numbers are the raw enum values, so renumbering an enum changes these strings. Stream
    // text stands between bars to make blanks visible: the text " a " of a comment gives "0/24/128
    // | a |", while the command $x$ gives "0/9/108 x".
    std::vector<std::u16string> lines;
    for (const PatternElement& c : Commands())
      lines.push_back(ToText(ToInt(c.beginEndMarker)) + u"/" + ToText(ToInt(c.elementKind)) + u"/" +
                      ToText(ToInt(c.command)) + u" " +
                      (c.command == CommandKind::cmd_stream ? u"|" + c.streamText + u"|" : c.commandText));
    return lines;
  }

  test::StateGuard state_;
  CPatternSchema schema_;
  // Holds the console text of the latest Parse call only; each call overwrites it.
  std::string output_;
};

// Expression terms in postfix order: operands by text, "u-" a unary minus, "()" a group.
std::u16string Postfix(const std::vector<ExpressionTerm>& terms) {
  // Terms are joined by single blanks in stored order. The leading "u" keeps a unary minus apart
  // from a binary one: -a+b reads "a u- b +". A group is a term of its own that follows its
  // content, so (1 + 2) % 3 reads "1 2 + () 3 %".
  std::u16string text;
  for (const ExpressionTerm& term : terms) {
    if (!text.empty())
      text += u' ';
    switch (term.kind) {
    case TermKind::Unary: text += u"u" + term.operatorText; break;
    case TermKind::Binary: text += term.operatorText; break;
    case TermKind::Parenthesis: text += u"()"; break;
    case TermKind::Operand: text += term.operandText; break;
    }
  }
  return text;
}

// Pins marker, kind, command and display text for one or more examples of each command form. The
// display text is not a copy of the source: $x = a + b * 2$ shows "x = b" and $BEGIN IF !x$ shows
// "BEGIN IF x", so the full meaning has to be read from the other fields. The second case mixes a
// comment built by the scanner with text pieces and proves that both kinds keep their source
// order.
TEST_F(PatternParse, CommandsInAppendOrder) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> outline;
  } cases[] = {
      {u"Hello $x$!", {u"0/24/128 |Hello |", u"0/9/108 x", u"0/24/128 |!|"}},
      {u"a$/* c */$b", {u"0/24/128 |a|", u"0/26/44 NEWCOMMENT", u"0/24/128 |b|"}},
      {u"$BEGIN COMMENT$ a $END  COMMENT$x",
       {u"6/22/43 BEGIN COMMENT", u"0/24/128 | a |", u"7/22/43 COMMENT", u"0/24/128 |x|"}},
      {u"$BEGIN ALL list$$END ALL list$", {u"6/19/28 BEGIN ALL list", u"7/19/28 END ALL list"}},
      {u"$BEGIN ALL a , b$$BEGIN ALL a EXTEND b$$BEGIN ALL a CHANGE :b:c$",
       {u"6/19/28 BEGIN ALL a , b", u"6/19/28 BEGIN ALL a EXTEND b", u"6/19/28 BEGIN ALL a CHANGE :b:c"}},
      {u"$BEGIN PATTERN P(#x::STRING, &y::INTEGER[])$$END MAIN m()$",
       {u"6/23/127 BEGIN PATTERN P(#x::STRING, &y::INTEGER[])", u"7/23/125 END MAIN m()"}},
      {u"$BEGIN SEPARATOR$$BEGIN ZOP VERSION=\"1.0.0\"$",
       {u"6/22/42 BEGIN SEPARATOR", u"6/21/41 BEGIN ZOP VERSION \"1.0.0\""}},
      {u"$BEGIN IF f(x)$$BEGIN IF !x$$BEGIN IF \\n$$END IF x != 3$",
       {u"6/20/33 BEGIN IF f(x)", u"6/20/29 BEGIN IF x", u"6/20/31 BEGIN IF ", u"7/20/34 END "}},
      {u"$\\n$$\\u0292$$\"say \"\"hi\"\"\"$$SET:x$",
       {u"0/8/106 \\n", u"0/8/105 0292", u"0/17/123 \"say \"\"hi\"\"\"", u"0/9/108 SET:x"}},
      {u"$f(a, \"b\"\"c\", -3, l[])$", {u"0/17/124 f(a, \"b\"c\", -3, l[])"}},
      {u"$x = a + b * 2$$x += 1$$x = (::T) y$",
       {u"0/14/0 x = b", u"0/14/0 x + ", u"0/14/0 x = (::T) y"}},
      {u"$n :: INTEGER$$::t :: ZOP:TYPE$$#n :: INTEGER = 1$$x::T[] = (::U) v$",
       {u"0/15/0 n::INTEGER", u"0/15/0 ::t::ZOP:TYPE", u"0/15/0 #n::INTEGER", u"0/13/0 x::T = (::U) v"}},
      {u"$p() :: ZOP:PATTERN = q()$$g(1) = 2$",
       {u"0/13/124 p()::ZOP:PATTERN = q()", u"0/14/124 g(1) = g(1)"}},
  };
  for (const Case& c : cases) {
    // The case number is the zero-based index in the table, taken from the distance of c to the
    // first entry.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // Without this the outline would also hold the commands of the earlier cases.
    schema_.ClearCommands();
    EXPECT_EQ(Parse(c.text), 0) << output_;
    EXPECT_EQ(Outline(), c.outline);
  }
}

// The expected strings fix precedence and grouping. Unary minus binds looser than * but tighter
// than +: -a*b negates the product, -a+b only a. Operators of one level group to the left, so 6 /
// 2 / 3 is (6 / 2) / 3. && and || bind tighter than binary minus here, unlike in C++: a || b && c
// - d subtracts d from the whole of a || (b && c). A call such as f(x) is one operand, shown by
// its name.
TEST_F(PatternParse, ExpressionsInPostfixOrder) {
  struct Case {
    std::u16string expression;
    std::u16string postfix;
  } cases[] = {
      {u"a + b * 2", u"a b 2 * +"},
      {u"-a*b", u"a b * u-"},
      {u"-a+b", u"a u- b +"},
      {u"6 / 2 / 3", u"6 2 / 3 /"},
      {u"(1 + 2) % 3", u"1 2 + () 3 %"},
      {u"a || b && c - d", u"a b c && || d -"},
      {u"+f(x) * TRUE", u"f TRUE * u+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    schema_.ClearCommands();
    // A fatal assertion, since the next line reads command 0, which a failed parse may not have
    // appended.
    ASSERT_EQ(Parse(u"$x = " + c.expression + u"$"), 0) << output_;
    EXPECT_EQ(Postfix(Commands().at(0).expressionTerms), c.postfix);
  }
  schema_.ClearCommands();
  ASSERT_EQ(Parse(u"$x = a + b * 2$"), 0);
  // The terms are a, b, 2, *, + in this order, so index 2 is the constant and indexes 3 and 4 are
  // the operators. The command's own operatorKind holds the assignment, not an operator of the
  // expression.
  const std::vector<ExpressionTerm>& terms = Commands()[0].expressionTerms;
  ASSERT_EQ(terms.size(), 5u);
  EXPECT_EQ(terms[3].operatorKind, Operator::cmd_operator_multiply);
  EXPECT_EQ(terms[4].operatorKind, Operator::cmd_operator_plus);
  EXPECT_EQ(terms[2].literalKind, VariableKind::ConstantInteger);
  EXPECT_EQ(Commands()[0].operatorKind, Operator::cmd_operator_assign);
}

TEST_F(PatternParse, OperandsLiteralsAndCalls) {
  // After the C++ escapes the text holds three commands: f(a, "b""c", -3, l[]), then x = s(1) +
  // "q""", then the literal "say ""hi""". In each string a doubled quote stands for one quote
  // character.
  ASSERT_EQ(Parse(u"$f(a, \"b\"\"c\", -3, l[])$$x = s(1) + \"q\"\"\"$$\"say \"\"hi\"\"\"$"), 0) << output_;
  ASSERT_EQ(Commands().size(), 3u);

  const PatternElement& call = Commands()[0];
  EXPECT_EQ(call.macroName, u"f");
  ASSERT_EQ(call.arguments.size(), 4u);
  struct Expected {
    VariableKind kind;
    std::u16string text;
    // 1 for an argument written with [], as in l[]; the brackets are left out of the text. The
    // minus of -3 belongs to the constant's text and is not a separate operator.
    int isArray;
  } expected[] = {{VariableKind::Unknown, u"a", 0},
                  {VariableKind::ConstantString, u"b\"c", 0},
                  {VariableKind::ConstantInteger, u"-3", 0},
                  {VariableKind::Unknown, u"l", 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "argument " << i);
    EXPECT_EQ(call.arguments[i].kind, expected[i].kind);
    EXPECT_EQ(call.arguments[i].text, expected[i].text);
    EXPECT_EQ(call.arguments[i].isArray, expected[i].isArray);
  }
  // Only the string argument carries an embedded text, with its quotes removed and the doubled
  // quote reduced to one; the plain name a has none.
  ASSERT_EQ(call.arguments[1].embeddedTexts.size(), 1u);
  EXPECT_EQ(call.arguments[1].embeddedTexts[0].key, u"ACTUALARGUMENT");
  EXPECT_EQ(call.arguments[1].embeddedTexts[0].literal, u"b\"c");
  EXPECT_TRUE(call.arguments[0].embeddedTexts.empty());

  // The arguments of s(1) hang on expression term 0, and the command's own list stays empty, so
  // code that looks for call arguments must look at the term in an assignment. The right side is
  // kept twice: rightText with the source quoting, "q""", and rightOperandText as the value, q
  // followed by one quote.
  const PatternElement& assignment = Commands()[1];
  EXPECT_TRUE(assignment.macroOperand);
  ASSERT_EQ(assignment.rightOperands.size(), 1u);
  EXPECT_EQ(assignment.expressionTerms[0].arguments.size(), 1u);
  EXPECT_TRUE(assignment.arguments.empty());
  EXPECT_EQ(assignment.rightOperandText, u"q\"");
  EXPECT_EQ(assignment.rightConstantKind, VariableKind::ConstantString);
  EXPECT_EQ(assignment.rightText, u"\"q\"\"\"");
  ASSERT_EQ(assignment.expressionTerms[1].embeddedTexts.size(), 1u);
  EXPECT_EQ(assignment.expressionTerms[1].embeddedTexts[0].key, u"OPERAND2");

  const PatternElement& literal = Commands()[2];
  // A literal standing alone as a command also holds the unquoted value twice, as literalMacroText
  // and as the embedded text under LITERALMACRO.
  EXPECT_EQ(literal.literalMacroText, u"say \"hi\"");
  ASSERT_EQ(literal.embeddedTexts.size(), 1u);
  EXPECT_EQ(literal.embeddedTexts[0].key, u"LITERALMACRO");
  EXPECT_EQ(literal.embeddedTexts[0].literal, u"say \"hi\"");
}

TEST_F(PatternParse, BlockHeads) {
  ASSERT_EQ(Parse(u"$BEGIN IF x != 3$$BEGIN IF !f(x)$$BEGIN PATTERN P(#x::STRING, &y::INTEGER[])$"
                  u"$BEGIN ZOP VERSION=\"1.\"\"0\"$$BEGIN ALL a , b$"),
            0)
      << output_;
  ASSERT_EQ(Commands().size(), 5u);
  const PatternElement& comparison = Commands()[0];
  // There is no separate operator for !=; it is stored as equal plus negation, so both fields must
  // be read together. conditionText ends before the right operand: "IF x != ".
  EXPECT_EQ(comparison.operatorKind, Operator::cmd_operator_equal);
  EXPECT_EQ(comparison.negation, Negation::cmd_condition_negation_yes);
  EXPECT_EQ(comparison.conditionKind, ConditionForm::cmd_condition_operand1_operator_operand2);
  EXPECT_EQ(comparison.conditionText, u"IF x != ");
  EXPECT_EQ(comparison.leftOperandName, u"x");

  const PatternElement& call = Commands()[1];
  EXPECT_EQ(call.conditionKind, ConditionForm::cmd_condition_macro_return_is_not_empty);
  EXPECT_EQ(call.negation, Negation::cmd_condition_negation_yes);
  // The negation is set in its own field, yet the operand text and the display text both keep the
  // exclamation mark.
  EXPECT_EQ(call.conditionOperandText, u"!f(x)");
  EXPECT_EQ(call.commandText, u"BEGIN IF !f(x)");

  const PatternElement& pattern = Commands()[2];
  EXPECT_EQ(pattern.patternName, u"P");
  EXPECT_EQ(pattern.beginText, u"BEGIN");
  ASSERT_EQ(pattern.parameters.size(), 2u);
  // The mark is split from the name: #x is stored as "x" with mark "#". Here # gives a parameter
  // that cannot be changed and & one that can, while [] after the type sets listType and stays out
  // of typeName.
  EXPECT_EQ(pattern.parameters[0].name, u"x");
  EXPECT_EQ(pattern.parameters[0].referenceMark, u"#");
  EXPECT_FALSE(pattern.parameters[0].changeableReference);
  EXPECT_FALSE(pattern.parameters[0].listType);
  EXPECT_EQ(pattern.parameters[1].typeName, u"INTEGER");
  EXPECT_TRUE(pattern.parameters[1].changeableReference);
  EXPECT_TRUE(pattern.parameters[1].listType);

  const PatternElement& header = Commands()[3];
  ASSERT_EQ(header.embeddedTexts.size(), 1u);
  EXPECT_EQ(header.embeddedTexts[0].key, u"VERSION");
  EXPECT_EQ(header.embeddedTexts[0].literal, u"1.\"0");

  // Two lists separated by a comma give the double read mode, with the names stored in source
  // order and without the blanks around them.
  EXPECT_EQ(Commands()[4].loopMode, LoopMode::cmd_loop_mode_double_read);
  EXPECT_EQ(Commands()[4].firstListName, u"a");
  EXPECT_EQ(Commands()[4].secondListName, u"b");
}

// Each parse numbers its BEGINs from 0; nothing else gets an id, and a second parse
// (a macro loaded later in the run) starts again.
TEST_F(PatternParse, BeginsGetRunningIdsPerParse) {
  // Six commands result: BEGIN IF, the text a, BEGIN ALL, END ALL, END IF and BEGIN SEPARATOR. The
  // three BEGINs take 0, 1 and 2 whatever their nesting, and the others hold -1.
  const std::u16string text = u"$BEGIN IF x$a$BEGIN ALL l$$END ALL l$$END IF x$$BEGIN SEPARATOR$";
  for (int parse = 0; parse < 2; ++parse) {
    schema_.ClearCommands();
    ASSERT_EQ(Parse(text), 0) << output_;
    std::vector<int> ids;
    for (const PatternElement& c : Commands())
      ids.push_back(c.blockId);
    EXPECT_EQ(ids, (std::vector<int>{0, -1, 1, -1, -1, 2}));
  }
}

// Whatever a command wrote is gone when the next one starts.
TEST_F(PatternParse, EachCommandStartsFresh) {
  // Between them these forms fill the fields checked below: casts, list sizes, calls with string
  // arguments, parameters, two-list loops, conditions, negation and END markers.
  const std::u16string forms[] = {
      u"$x::T[n] = (::U[2]) f(a, \"s\") + 1$", u"$BEGIN PATTERN P(#x::STRING)$", u"$BEGIN ALL a , b$",
      u"$BEGIN IF f(\"x\") != TRUE$",          u"$p() :: ZOP:SCRIPT = \"v\"$",    u"$\\u0292$",
      u"$END IF !f(\"x\")$",
  };
  for (const std::u16string& form : forms) {
    SCOPED_TRACE(testing::Message() << "after " << std::string(form.begin(), form.end()));
    schema_.ClearCommands();
    // The plain $y$ sets only a few fields, so a value left over from the form before it would
    // show in one of the checks on command 1.
    ASSERT_EQ(Parse(form + u"$y$"), 0) << output_;
    ASSERT_EQ(Commands().size(), 2u);
    const PatternElement& c = Commands()[1];
    EXPECT_EQ(c.beginEndMarker, BlockMarker::None);
    EXPECT_EQ(c.negation, Negation::condition_negation_no);
    EXPECT_EQ(c.commandText, u"y");
    EXPECT_TRUE(c.beginText.empty() && c.endText.empty() && c.embeddedTexts.empty());
    EXPECT_TRUE(c.expressionTerms.empty() && c.arguments.empty() && c.leftOperands.empty() &&
                c.rightOperands.empty() && c.parameters.empty());
    EXPECT_TRUE(c.leftText.empty() && c.rightText.empty() && c.macroName.empty() && c.patternName.empty() &&
                c.declaredTypeText.empty() && c.castTypeText.empty() && c.listSizeName.empty());
    EXPECT_TRUE(c.firstListName.empty() && c.secondListName.empty() && c.conditionText.empty() &&
                c.conditionOperandText.empty());
    EXPECT_EQ(c.loopMode, LoopMode::None);
    EXPECT_EQ(c.operatorKind, Operator::None);
    EXPECT_EQ(c.conditionKind, ConditionForm::None);
    EXPECT_EQ(c.declaredListKind, VariableKind::Unknown);
    EXPECT_EQ(c.rightConstantKind, VariableKind::Unknown);
    EXPECT_FALSE(c.macroCallForm || c.macroOperand || c.typeOnlyDeclaration || c.globalLeftOperand);
  }
}

TEST_F(PatternParse, LinesOfCommands) {
  for (const std::u16string eol : {u"\r\n", u"\n"}) {
    schema_.ClearCommands();
    ASSERT_EQ(Parse(u"a" + eol + u"$x$" + eol + eol + u"$y$"), 0);
    std::vector<int> lines;
    for (const PatternElement& c : Commands())
      if (c.command == CommandKind::cmd_identifier_value)
        lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4}));
  }
}

// Each bad line yields exactly one message, whether the result is 1 or -2. The entity kind picks
// the message family: $x = = 1$ reports a script syntax error for kind 0 and a pattern one for
// kind 8. Two cases do not follow the kind: a blank after the opening dollar, reported with the
// pattern id even for kind 0, and the unclosed string, which has one id for both.
TEST_F(PatternParse, ErrorsEndTheParse) {
  struct Case {
    int entityKind;
    std::u16string line;
    int result;
    int id;
  } cases[] = {
      {0, u"$x = = 1$", 1, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, u"$SET x = 1$", 1, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, u"$x ^ 1$", 1, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {6, u"$END IF$", 1, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {8, u"$x = = 1$", 1, msg::ERR_DECL_PATTERN_SYNTAX_1},
      {0, u"$t :: ZOP:TYPE$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, u"$::t :: STRING$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, u"$p :: ZOP:PATTERN$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, u"$p(1) :: ZOP:PATTERN$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, u"$#f() :: STREAM = 1$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, u"$:x:~$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {8, u"$:x:~$", -2, msg::ERR_DECL_PATTERN_SYNTAX_1},
      {0, u"$BEGIN MAIN m(a::STREAM)$", -2, msg::ERR_DECL_SCRIPT_PARAM_9},
      {8, u"$BEGIN PATTERN p(#x::STRING, a::STREAM)$", -2, msg::ERR_DECL_PATTERN_PARAM_9},
      {0, u"$BEGIN MAIN m(#void::STREAM)$", -2, msg::ERR_DECL_SCRIPT_PARAM_3},
      {8, u"$BEGIN PATTERN p(#void::STREAM)$", -2, msg::ERR_DECL_PATTERN_PARAM_3},
      {0, u"$BEGIN COMMENT$ never closed", -2, msg::ERR_DECL_SCRIPT_COMM_1},
      {0, u"$ x = 1$", 1, msg::ERR_DECL_PATTERN_SYNTAX_1},
      {0, u"$s :: STREAM = \"abc", 1, msg::ERR_DECL_TYPE_LIT_2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    schema_.ClearCommands();
    // The count grows over the whole loop, so each case compares with the value just before its
    // own parse.
    const int errors = TheMessageState().ErrorCount;
    EXPECT_EQ(Parse(u"$BEGIN ZOP VERSION=\"1.0.0\"$\ntext\n" + c.line + u"\nmore", c.entityKind), c.result);
    EXPECT_EQ(TheMessageState().ErrorCount, errors + 1) << output_;
    EXPECT_EQ(TheMessageState().CurrentMessageId, c.id);
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), u"3");
  }
}

TEST_F(PatternParse, AnEmptyTextIsOneSyntaxError) {
  // The scanner alone accepts an empty text and delivers no token, so this error comes from the
  // grammar, which needs at least something to parse.
  EXPECT_EQ(Parse(u""), 1);
  EXPECT_EQ(TheMessageState().ErrorCount, 1);
  EXPECT_EQ(TheMessageState().CurrentMessageId, msg::ERR_DECL_SCRIPT_SYNTAX_1);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(PatternParse, NestingUpToTheStackLimit) {
  // Builds an assignment with the given number of parentheses around 1; depth 2 gives $x = ((1))$.
  const auto nested = [](int depth) {
    return u"$x = " + std::u16string(depth, u'(') + u"1" + std::u16string(depth, u')') + u"$";
  };
  EXPECT_EQ(Parse(nested(100)), 0) << output_;
  EXPECT_EQ(TheMessageState().ErrorCount, 0);
  // One operand plus one group term for each of the 100 pairs.
  EXPECT_EQ(Commands().at(0).expressionTerms.size(), 101u);

  // The limit lies somewhere between 100 and 150 levels. Going past it ends in one fatal message
  // and result 1, not in a crash. The commands are not read again, so schema_ is left uncleared.
  EXPECT_EQ(Parse(nested(150)), 1);
  EXPECT_EQ(TheMessageState().ErrorCount, 1);
  EXPECT_EQ(TheMessageState().CurrentMessageId, msg::ERR_EXEC_ENVIRON_FATAL_1);
  EXPECT_EQ(MessageParameterValue(ERRSTR_FATAL_REASON), u"Parser stack overflow");
}

} // namespace
} // namespace zop
