#include "patterns/PatternParser.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

class PatternParse : public ::testing::Test {
protected:
  // Parses text into schema_ and keeps the console text apart.
  int Parse(const std::wstring& text, int entityKind = 0) {
    CPatternParser parser;
    PoutScanX scanner(entityKind, parser, true, L"/proj/m.zop", text);
    test::CaptureOutput capture;
    const int result = parser.Parse(scanner, schema_);
    output_ = capture.Text();
    return result;
  }
  const std::vector<PatternElement>& Commands() const { return schema_.GetCommands(); }

  // "marker/kind/command display" of every command.
  std::vector<std::wstring> Outline() const {
    std::vector<std::wstring> lines;
    for (const PatternElement& c : Commands())
      lines.push_back(std::to_wstring(ToInt(c.beginEndMarker)) + L"/" + std::to_wstring(ToInt(c.elementKind)) + L"/" +
                      std::to_wstring(ToInt(c.command)) + L" " +
                      (c.command == CommandKind::cmd_stream ? L"|" + c.streamText + L"|" : c.commandText));
    return lines;
  }

  test::StateGuard state_;
  CPatternSchema schema_;
  std::string output_;
};

// Expression terms in postfix order: operands by text, "u-" a unary minus, "()" a group.
std::wstring Postfix(const std::vector<ExpressionTerm>& terms) {
  std::wstring text;
  for (const ExpressionTerm& term : terms) {
    if (!text.empty())
      text += L' ';
    switch (term.kind) {
    case TermKind::Unary: text += L"u" + term.text; break;
    case TermKind::Binary: text += term.text; break;
    case TermKind::Parenthesis: text += L"()"; break;
    case TermKind::Operand: text += term.secondText; break;
    }
  }
  return text;
}

TEST_F(PatternParse, CommandsInAppendOrder) {
  struct Case {
    std::wstring text;
    std::vector<std::wstring> outline;
  } cases[] = {
      {L"Hello $x$!", {L"0/24/128 |Hello |", L"0/9/108 x", L"0/24/128 |!|"}},
      {L"a$/* c */$b", {L"0/24/128 |a|", L"0/26/44 NEWCOMMENT", L"0/24/128 |b|"}},
      {L"$BEGIN COMMENT$ a $END  COMMENT$x",
       {L"6/22/43 BEGIN COMMENT", L"0/24/128 | a |", L"7/22/43 COMMENT", L"0/24/128 |x|"}},
      {L"$BEGIN ALL list$$END ALL list$", {L"6/19/28 BEGIN ALL list", L"7/19/28 END ALL list"}},
      {L"$BEGIN ALL a , b$$BEGIN ALL a EXTEND b$$BEGIN ALL a CHANGE :b:c$",
       {L"6/19/28 BEGIN ALL a , b", L"6/19/28 BEGIN ALL a EXTEND b", L"6/19/28 BEGIN ALL a CHANGE :b:c"}},
      {L"$BEGIN PATTERN P(#x::STRING, &y::INTEGER[])$$END MAIN m()$",
       {L"6/23/127 BEGIN PATTERN P(#x::STRING, &y::INTEGER[])", L"7/23/125 END MAIN m()"}},
      {L"$BEGIN SEPARATOR$$BEGIN ZOP VERSION=\"1.0.0\"$",
       {L"6/22/42 BEGIN SEPARATOR", L"6/21/41 BEGIN ZOP VERSION \"1.0.0\""}},
      {L"$BEGIN IF f(x)$$BEGIN IF !x$$BEGIN IF \\n$$END IF x != 3$",
       {L"6/20/33 BEGIN IF f(x)", L"6/20/29 BEGIN IF x", L"6/20/31 BEGIN IF ", L"7/20/34 END "}},
      {L"$\\n$$\\u0292$$\"say \"\"hi\"\"\"$$SET:x$",
       {L"0/8/106 \\n", L"0/8/105 0292", L"0/17/123 \"say \"\"hi\"\"\"", L"0/9/108 SET:x"}},
      {L"$f(a, \"b\"\"c\", -3, l[])$", {L"0/17/124 f(a, \"b\"c\", -3, l[])"}},
      {L"$x = a + b * 2$$x += 1$$x = (::T) y$",
       {L"0/14/0 x = b", L"0/14/0 x + ", L"0/14/0 x = (::T) y"}},
      {L"$n :: INTEGER$$::t :: ZOP:TYPE$$#n :: INTEGER = 1$$x::T[] = (::U) v$",
       {L"0/15/0 n::INTEGER", L"0/15/0 ::t::ZOP:TYPE", L"0/15/0 #n::INTEGER", L"0/13/0 x::T = (::U) v"}},
      {L"$p() :: ZOP:PATTERN = q()$$g(1) = 2$",
       {L"0/13/124 p()::ZOP:PATTERN = q()", L"0/14/124 g(1) = g(1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    schema_.ClearCommands();
    EXPECT_EQ(Parse(c.text), 0) << output_;
    EXPECT_EQ(Outline(), c.outline);
  }
}

TEST_F(PatternParse, ExpressionsInPostfixOrder) {
  struct Case {
    std::wstring expression;
    std::wstring postfix;
  } cases[] = {
      {L"a + b * 2", L"a b 2 * +"},
      {L"-a*b", L"a b * u-"},
      {L"-a+b", L"a u- b +"},
      {L"6 / 2 / 3", L"6 2 / 3 /"},
      {L"(1 + 2) % 3", L"1 2 + () 3 %"},
      {L"a || b && c - d", L"a b c && || d -"},
      {L"+f(x) * TRUE", L"f TRUE * u+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    schema_.ClearCommands();
    ASSERT_EQ(Parse(L"$x = " + c.expression + L"$"), 0) << output_;
    EXPECT_EQ(Postfix(Commands().at(0).expressionTerms), c.postfix);
  }
  schema_.ClearCommands();
  ASSERT_EQ(Parse(L"$x = a + b * 2$"), 0);
  const std::vector<ExpressionTerm>& terms = Commands()[0].expressionTerms;
  ASSERT_EQ(terms.size(), 5u);
  EXPECT_EQ(terms[3].firstValue, Operator::cmd_operator_multiply);
  EXPECT_EQ(terms[4].firstValue, Operator::cmd_operator_plus);
  EXPECT_EQ(terms[2].secondValue, VariableKind::ConstantInteger);
  EXPECT_EQ(Commands()[0].operatorKind, Operator::cmd_operator_assign);
}

TEST_F(PatternParse, OperandsLiteralsAndCalls) {
  ASSERT_EQ(Parse(L"$f(a, \"b\"\"c\", -3, l[])$$x = s(1) + \"q\"\"\"$$\"say \"\"hi\"\"\"$"), 0) << output_;
  ASSERT_EQ(Commands().size(), 3u);

  const PatternElement& call = Commands()[0];
  EXPECT_EQ(call.macroName, L"f");
  ASSERT_EQ(call.arguments.size(), 4u);
  struct Expected {
    VariableKind kind;
    std::wstring text;
    int isArray;
  } expected[] = {{VariableKind::Unknown, L"a", 0},
                  {VariableKind::ConstantString, L"b\"c", 0},
                  {VariableKind::ConstantInteger, L"-3", 0},
                  {VariableKind::Unknown, L"l", 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "argument " << i);
    EXPECT_EQ(call.arguments[i].kind, expected[i].kind);
    EXPECT_EQ(call.arguments[i].text, expected[i].text);
    EXPECT_EQ(call.arguments[i].isArray, expected[i].isArray);
  }
  ASSERT_EQ(call.arguments[1].embeddedTexts.size(), 1u);
  EXPECT_EQ(call.arguments[1].embeddedTexts[0].key, L"ACTUALARGUMENT");
  EXPECT_EQ(call.arguments[1].embeddedTexts[0].secondText, L"b\"c");
  EXPECT_TRUE(call.arguments[0].embeddedTexts.empty());

  const PatternElement& assignment = Commands()[1];
  EXPECT_TRUE(assignment.macroOperand);
  ASSERT_EQ(assignment.rightOperands.size(), 1u);
  EXPECT_EQ(assignment.expressionTerms[0].arguments.size(), 1u);
  EXPECT_TRUE(assignment.arguments.empty());
  EXPECT_EQ(assignment.rightOperandText, L"q\"");
  EXPECT_EQ(assignment.rightConstantKind, VariableKind::ConstantString);
  EXPECT_EQ(assignment.rightText, L"\"q\"\"\"");
  ASSERT_EQ(assignment.expressionTerms[1].embeddedTexts.size(), 1u);
  EXPECT_EQ(assignment.expressionTerms[1].embeddedTexts[0].key, L"OPERAND2");

  const PatternElement& literal = Commands()[2];
  EXPECT_EQ(literal.literalMacroText, L"say \"hi\"");
  ASSERT_EQ(literal.embeddedTexts.size(), 1u);
  EXPECT_EQ(literal.embeddedTexts[0].key, L"LITERALMACRO");
  EXPECT_EQ(literal.embeddedTexts[0].secondText, L"say \"hi\"");
}

TEST_F(PatternParse, BlockHeads) {
  ASSERT_EQ(Parse(L"$BEGIN IF x != 3$$BEGIN IF !f(x)$$BEGIN PATTERN P(#x::STRING, &y::INTEGER[])$"
                  L"$BEGIN ZOP VERSION=\"1.\"\"0\"$$BEGIN ALL a , b$"),
            0)
      << output_;
  ASSERT_EQ(Commands().size(), 5u);
  const PatternElement& comparison = Commands()[0];
  EXPECT_EQ(comparison.operatorKind, Operator::cmd_operator_equal);
  EXPECT_EQ(comparison.negation, Negation::cmd_condition_negation_yes);
  EXPECT_EQ(comparison.conditionKind, ConditionForm::cmd_condition_operand1_operator_operand2);
  EXPECT_EQ(comparison.conditionText, L"IF x != ");
  EXPECT_EQ(comparison.leftOperandName, L"x");

  const PatternElement& call = Commands()[1];
  EXPECT_EQ(call.conditionKind, ConditionForm::cmd_condition_macro_return_is_not_empty);
  EXPECT_EQ(call.negation, Negation::cmd_condition_negation_yes);
  EXPECT_EQ(call.conditionOperandText, L"!f(x)");
  EXPECT_EQ(call.commandText, L"BEGIN IF !f(x)");

  const PatternElement& pattern = Commands()[2];
  EXPECT_EQ(pattern.patternName, L"P");
  EXPECT_EQ(pattern.beginText, L"BEGIN");
  ASSERT_EQ(pattern.parameters.size(), 2u);
  EXPECT_EQ(pattern.parameters[0].name, L"x");
  EXPECT_EQ(pattern.parameters[0].referenceMark, L"#");
  EXPECT_FALSE(pattern.parameters[0].changeableReference);
  EXPECT_FALSE(pattern.parameters[0].flag);
  EXPECT_EQ(pattern.parameters[1].typeName, L"INTEGER");
  EXPECT_TRUE(pattern.parameters[1].changeableReference);
  EXPECT_TRUE(pattern.parameters[1].flag);

  const PatternElement& header = Commands()[3];
  ASSERT_EQ(header.embeddedTexts.size(), 1u);
  EXPECT_EQ(header.embeddedTexts[0].key, L"VERSION");
  EXPECT_EQ(header.embeddedTexts[0].secondText, L"1.\"0");

  EXPECT_EQ(Commands()[4].loopMode, LoopMode::cmd_loop_mode_double_read);
  EXPECT_EQ(Commands()[4].firstListName, L"a");
  EXPECT_EQ(Commands()[4].secondListName, L"b");
}

// Each parse numbers its BEGINs from 0; nothing else gets an id, and a second parse
// (a macro loaded later in the run) starts again.
TEST_F(PatternParse, BeginsGetRunningIdsPerParse) {
  const std::wstring text = L"$BEGIN IF x$a$BEGIN ALL l$$END ALL l$$END IF x$$BEGIN SEPARATOR$";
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
  const std::wstring forms[] = {
      L"$x::T[n] = (::U[2]) f(a, \"s\") + 1$", L"$BEGIN PATTERN P(#x::STRING)$", L"$BEGIN ALL a , b$",
      L"$BEGIN IF f(\"x\") != TRUE$",          L"$p() :: ZOP:SCRIPT = \"v\"$",    L"$\\u0292$",
      L"$END IF !f(\"x\")$",
  };
  for (const std::wstring& form : forms) {
    SCOPED_TRACE(testing::Message() << "after " << std::string(form.begin(), form.end()));
    schema_.ClearCommands();
    ASSERT_EQ(Parse(form + L"$y$"), 0) << output_;
    ASSERT_EQ(Commands().size(), 2u);
    const PatternElement& c = Commands()[1];
    EXPECT_EQ(c.beginEndMarker, BlockMarker::None);
    EXPECT_EQ(c.negation, Negation::condition_negation_no);
    EXPECT_EQ(c.commandText, L"y");
    EXPECT_TRUE(c.beginText.empty() && c.endText.empty() && c.embeddedTexts.empty());
    EXPECT_TRUE(c.expressionTerms.empty() && c.arguments.empty() && c.leftOperands.empty() &&
                c.rightOperands.empty() && c.parameters.empty());
    EXPECT_TRUE(c.leftText.empty() && c.rightText.empty() && c.macroName.empty() && c.patternName.empty() &&
                c.declaredTypeText.empty() && c.castTypeText.empty() && c.listDeclarationText2.empty());
    EXPECT_TRUE(c.firstListName.empty() && c.secondListName.empty() && c.conditionText.empty() &&
                c.conditionOperandText.empty());
    EXPECT_EQ(c.loopMode, LoopMode::None);
    EXPECT_EQ(c.operatorKind, Operator::None);
    EXPECT_EQ(c.conditionKind, ConditionForm::None);
    EXPECT_EQ(c.declaredListKind, VariableKind::Unknown);
    EXPECT_EQ(c.rightConstantKind, VariableKind::Unknown);
    EXPECT_FALSE(c.macroCallForm || c.macroOperand || c.declarationFormFlag1 || c.declarationFormFlag2);
  }
}

TEST_F(PatternParse, LinesOfCommands) {
  for (const std::wstring eol : {L"\r\n", L"\n"}) {
    schema_.ClearCommands();
    ASSERT_EQ(Parse(L"a" + eol + L"$x$" + eol + eol + L"$y$"), 0);
    std::vector<int> lines;
    for (const PatternElement& c : Commands())
      if (c.command == CommandKind::cmd_identifier_value)
        lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4}));
  }
}

TEST_F(PatternParse, ErrorsEndTheParse) {
  struct Case {
    int entityKind;
    std::wstring line;
    int result;
    int id;
  } cases[] = {
      {0, L"$x = = 1$", 1, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, L"$SET x = 1$", 1, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, L"$x ^ 1$", 1, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {6, L"$END IF$", 1, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {8, L"$x = = 1$", 1, msg::ERR_DECL_PATTERN_SYNTAX_1},
      {0, L"$t :: ZOP:TYPE$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, L"$::t :: STRING$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, L"$p :: ZOP:PATTERN$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, L"$p(1) :: ZOP:PATTERN$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, L"$#f() :: STREAM = 1$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {0, L"$:x:~$", -2, msg::ERR_DECL_SCRIPT_SYNTAX_1},
      {8, L"$:x:~$", -2, msg::ERR_DECL_PATTERN_SYNTAX_1},
      {0, L"$BEGIN MAIN m(a::STREAM)$", -2, msg::ERR_DECL_SCRIPT_PARAM_9},
      {8, L"$BEGIN PATTERN p(#x::STRING, a::STREAM)$", -2, msg::ERR_DECL_PATTERN_PARAM_9},
      {0, L"$BEGIN MAIN m(#void::STREAM)$", -2, msg::ERR_DECL_SCRIPT_PARAM_3},
      {8, L"$BEGIN PATTERN p(#void::STREAM)$", -2, msg::ERR_DECL_PATTERN_PARAM_3},
      {0, L"$BEGIN COMMENT$ never closed", -2, msg::ERR_DECL_SCRIPT_COMM_1},
      {0, L"$ x = 1$", 1, msg::ERR_DECL_PATTERN_SYNTAX_1},
      {0, L"$s :: STREAM = \"abc", 1, msg::ERR_DECL_TYPE_LIT_2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    schema_.ClearCommands();
    const int errors = TheMessageState().ErrorCount;
    EXPECT_EQ(Parse(L"$BEGIN ZOP VERSION=\"1.0.0\"$\ntext\n" + c.line + L"\nmore", c.entityKind), c.result);
    EXPECT_EQ(TheMessageState().ErrorCount, errors + 1) << output_;
    EXPECT_EQ(TheMessageState().CurrentMessageId, c.id);
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), L"3");
  }
}

TEST_F(PatternParse, AnEmptyTextIsOneSyntaxError) {
  EXPECT_EQ(Parse(L""), 1);
  EXPECT_EQ(TheMessageState().ErrorCount, 1);
  EXPECT_EQ(TheMessageState().CurrentMessageId, msg::ERR_DECL_SCRIPT_SYNTAX_1);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(PatternParse, NestingUpToTheStackLimit) {
  const auto nested = [](int depth) {
    return L"$x = " + std::wstring(depth, L'(') + L"1" + std::wstring(depth, L')') + L"$";
  };
  EXPECT_EQ(Parse(nested(100)), 0) << output_;
  EXPECT_EQ(TheMessageState().ErrorCount, 0);
  EXPECT_EQ(Commands().at(0).expressionTerms.size(), 101u);

  EXPECT_EQ(Parse(nested(150)), 1);
  EXPECT_EQ(TheMessageState().ErrorCount, 1);
  EXPECT_EQ(TheMessageState().CurrentMessageId, msg::ERR_EXEC_ENVIRON_FATAL_1);
  EXPECT_EQ(MessageParameterValue(ERRSTR_FATAL_REASON), L"Parser stack overflow");
}

} // namespace
} // namespace zop
