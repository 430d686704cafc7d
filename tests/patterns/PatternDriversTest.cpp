// The parse drivers and the load: PATTERN and SCRIPT texts loaded and checked, constant
// strings, and the pass over embedded texts.
#include "patterns/PatternParser.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "tests/support/TempDir.h"
#include "tests/variables/VariableTestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace zop {
namespace {

const std::wstring kHeader = L"$BEGIN ZOP VERSION=\"1.0.0\"$\n";
const std::wstring kFooter = L"$END ZOP VERSION=\"1.0.0\"$\n";

// A text declared as PATTERN p or SCRIPT s with the given parameters and body.
std::wstring Entity(const std::wstring& keyword, const std::wstring& body,
                    const std::wstring& parameters = L"#a::STREAM") {
  const std::wstring name = keyword == L"PATTERN" ? L"p" : L"s";
  const std::wstring declaration = keyword + L" " + name + L"(" + parameters + L")$\n";
  return kHeader + L"$BEGIN " + declaration + body + L"\n$END " + declaration + kFooter;
}

// Every embedded command of a schema, one line each.
std::vector<std::wstring> EmbeddedOutline(const CPatternSchema& schema) {
  std::vector<std::wstring> lines;
  const auto add = [&](const EmbeddedText& text) {
    for (const EmbeddedCommand& c : text.commands) {
      std::wstring line = text.key + L" " + std::to_wstring(ToInt(c.elementKind)) + L"/" +
                          std::to_wstring(ToInt(c.command)) + L" " + c.name + L"|" + c.literalText + L"|" + c.macroName;
      for (const PatternOperand& argument : c.arguments)
        line += L" " + argument.text;
      lines.push_back(line);
    }
  };
  for (const PatternElement& command : schema.GetCommands()) {
    for (const EmbeddedText& text : command.embeddedTexts)
      add(text);
    for (const auto* operands : {&command.leftOperands, &command.rightOperands, &command.arguments})
      for (const PatternOperand& operand : *operands)
        for (const EmbeddedText& text : operand.embeddedTexts)
          add(text);
    for (const ExpressionTerm& term : command.expressionTerms) {
      for (const EmbeddedText& text : term.embeddedTexts)
        add(text);
      for (const PatternOperand& argument : term.arguments)
        for (const EmbeddedText& text : argument.embeddedTexts)
          add(text);
    }
  }
  return lines;
}

class PatternDrivers : public test::MessageFixture {
protected:
  // Loads text as entityKind, from a file or as a stream, through a loader of the same
  // kind, then checks it.
  bool LoadAndCheck(int entityKind, const std::wstring& text, bool fromFile = true) {
    loader.SetEntityKind(static_cast<EntityKind>(entityKind));
    errorsBefore = Errors();
    ParseTarget target;
    std::string bytes;
    for (wchar_t c : text)
      bytes += static_cast<char>(c); // the fixtures are ASCII
    test::WriteBytes(dir / "e.zop", bytes);
    const bool loaded = fromFile ? loader.LoadPatternFile(entityKind, schema, target, dir.wide("e.zop"))
                                 : loader.LoadPatternText(entityKind, text, schema, target, L"S");
    const bool ok = loaded && schema->Check(name);
    output = Output();
    return ok;
  }

  test::TempDir dir;
  CPatternSchema loader;
  std::unique_ptr<CPatternSchema> schema;
  std::wstring name;
  std::string output;
  int errorsBefore = 0;
};

// The rows of a MAIN script's line 3 and declaration, in a PATTERN: the pattern family.
TEST_F(PatternDrivers, PatternErrorsUseThePatternFamily) {
  struct Case {
    std::wstring body;
    std::wstring parameters;
    int id;
  } cases[] = {
      {L"$x = = 1$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$t :: ZOP:TYPE$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$::t :: STRING$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$p :: ZOP:PATTERN$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$p(1) :: ZOP:PATTERN$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$#f() :: STREAM = 1$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$:x:~$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$SET x = 1$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$x ^ 1$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$ x = 1$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$/* open", L"#a::STREAM", msg::ERR_DECL_PATTERN_COMM_1},
      {L"$BEGIN IF n > 0$\n$END IF$", L"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"text", L"a::STREAM", msg::ERR_DECL_PATTERN_PARAM_9},
      {L"text", L"#void::STREAM", msg::ERR_DECL_PATTERN_PARAM_3},
      {L"text", L"&a::STREAM", msg::ERR_DECL_PATTERN_PARAM_9},
      {L"text", L"#b::STREAM, #a::STREAM, #b::STREAM", msg::ERR_DECL_PATTERN_PARAM_5},
      {L"$BEGIN SEPARATOR$ x", L"#a::STREAM", msg::ERR_DECL_PATTERN_SEPAR_2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_FALSE(LoadAndCheck(8, Entity(L"PATTERN", c.body, c.parameters)));
    EXPECT_EQ(Errors() - errorsBefore, 1) << output;
    EXPECT_EQ(LastId(), c.id) << output;
  }
}

TEST_F(PatternDrivers, FramesOfPatternAndScript) {
  ASSERT_TRUE(LoadAndCheck(6, Entity(L"SCRIPT", L"$x$", L"&a::STREAM, #b::STRING"))) << output;
  EXPECT_EQ(name, L"s");
  EXPECT_EQ(Errors(), errorsBefore) << output;

  ASSERT_TRUE(LoadAndCheck(8, Entity(L"PATTERN", L"$BEGIN SEPARATOR$, $END SEPARATOR$$a$"))) << output;
  EXPECT_EQ(name, L"p");

  const std::wstring before = L"$BEGIN PATTERN p(#a::STREAM)$\nx\n$END PATTERN p(#a::STREAM)$\n" + kHeader + kFooter;
  EXPECT_FALSE(LoadAndCheck(8, before));
  EXPECT_EQ(Errors() - errorsBefore, 1) << output;
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_HEADER_10) << output;

  const std::wstring twice = kHeader + L"$BEGIN PATTERN p()$\nx\n$END PATTERN p()$\n"
                                       L"$BEGIN PATTERN p()$\ny\n$END PATTERN p()$\n" + kFooter;
  EXPECT_FALSE(LoadAndCheck(8, twice));
  EXPECT_EQ(Errors() - errorsBefore, 1) << output;
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_HEADER_12) << output;
}

// A command other than text, placeholder or call inside an escaped literal: reported by
// the constant-string check and again by the load, in the loader's family.
TEST_F(PatternDrivers, AssignmentInsideAnEscapedLiteral) {
  const struct {
    int kind;
    std::wstring keyword;
    int id;
  } cases[] = {{0, L"MAIN", msg::ERR_DECL_SCRIPT_LIT_2}, {6, L"SCRIPT", msg::ERR_DECL_SCRIPT_LIT_2}, {8, L"PATTERN", msg::ERR_DECL_PATTERN_LIT_2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_FALSE(LoadAndCheck(c.kind, Entity(c.keyword, L"$s :: STREAM = \"a $x = 1$ b\"$")));
    EXPECT_EQ(Errors() - errorsBefore, 2) << output;
    EXPECT_EQ(LastId(), c.id) << output;
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), L"3") << output;
  }
  // From a stream both the command texts and the operand terms are resolved.
  for (const wchar_t* body : {L"$\"a $x = 1$ b\"$", L"$s :: STREAM = \"a $x = 1$ b\"$"}) {
    EXPECT_FALSE(LoadAndCheck(8, Entity(L"PATTERN", body), false));
    EXPECT_EQ(Errors() - errorsBefore, 2) << output;
    EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_LIT_2) << output;
  }
}

TEST_F(PatternDrivers, ConstantStrings) {
  CPatternSchema source;
  source.SetEntityKind(EntityKind::MainScript);
  struct Case {
    std::wstring text;
    std::vector<std::wstring> streams; // stream texts, "$name$" for a placeholder
  } cases[] = {
      {L"\\$\\$", {L"$"}},
      {L"a $x$ b", {L"a ", L"$x$", L" b"}},
      {L"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    std::unique_ptr<CPatternSchema> parsed;
    int id = 0;
    const int errors = Errors();
    ASSERT_TRUE(CPatternParser().ParseConstantString(0, c.text, source, parsed, id)) << Output();
    EXPECT_EQ(parsed->GetEntityKind(), EntityKind::MainScript);
    ASSERT_NE(parsed, nullptr);
    std::vector<std::wstring> streams;
    for (const PatternElement& command : parsed->GetCommands())
      streams.push_back(command.command == CommandKind::cmd_stream ? command.streamText
                                                                   : L"$" + command.placeholderText + L"$");
    EXPECT_EQ(streams, c.streams);
    EXPECT_EQ(Errors(), errors);
  }
}

// A syntax error inside a constant string is silent: only the id and a line end in the
// log show it.
TEST_F(PatternDrivers, ConstantStringSyntaxErrorIsSilent) {
  test::TempDir dir;
  ASSERT_TRUE(OpenLogFile(dir.wide("log.txt")));
  CPatternSchema source;
  source.SetEntityKind(EntityKind::MainScript);
  std::unique_ptr<CPatternSchema> parsed;
  int id = 0;
  const bool ok = CPatternParser().ParseConstantString(0, L"a $x = = 1$ b", source, parsed, id);
  std::fclose(TheRunFileState().logFile);
  TheRunFileState().logFile = nullptr;
  EXPECT_FALSE(ok);
  EXPECT_EQ(parsed, nullptr);
  EXPECT_EQ(id, msg::ERR_EXEC_ENVIRON_FATAL_2);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Output().find("ERROR"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(dir / "log.txt"), "\r\nParsing Constant String: a $x = = 1$ b\r\n");
}

TEST_F(PatternDrivers, SecondPassTwiceGivesTheSameEmbeddedCommands) {
  ASSERT_TRUE(LoadAndCheck(0, Entity(L"MAIN", L"$s :: STREAM = \"a $x$ b $f(1, \"\"q\"\")$\"$\n"
                                               L"$f(\"c $y$\", \"d\")$\n$\"lit $z$ e\"$\n"
                                               L"$BEGIN IF s == \"v $w$\"$\n$END IF s == \"v $w$\"$\n"
                                               L"$t = u + \"k $v$\"$")))
      << output;
  const std::vector<std::wstring> first = EmbeddedOutline(*schema);
  EXPECT_GE(first.size(), 12u);
  ASSERT_TRUE(loader.ResolveEmbeddedTexts(*schema)) << Output();
  ASSERT_TRUE(loader.ResolveTermEmbeddedTexts(*schema)) << Output();
  EXPECT_EQ(EmbeddedOutline(*schema), first);
}

// A script loaded from a stream gets the same passes as one loaded from a file: the
// texts in expression terms and in their arguments are parsed too.
TEST_F(PatternDrivers, StreamAndFileLoadsResolveTheSameTexts) {
  const std::wstring text =
      Entity(L"MAIN", L"$t = u + \"k $v$\"$\n$t = u + f(\"c $y$\")$\n$s :: STREAM = \"a $x$\"$");
  ASSERT_TRUE(LoadAndCheck(0, text)) << output;
  const std::vector<std::wstring> fromFile = EmbeddedOutline(*schema);
  ASSERT_TRUE(LoadAndCheck(0, text, false)) << output;
  EXPECT_EQ(EmbeddedOutline(*schema), fromFile);
}

TEST_F(PatternDrivers, EmptyTextIsAMissingHeaderOfTheCaller) {
  for (auto [kind, id] : {std::pair{EntityKind::MainScript, msg::ERR_DECL_SCRIPT_HEADER_1}, std::pair{EntityKind::MacroPattern, msg::ERR_DECL_PATTERN_HEADER_1}}) {
    SCOPED_TRACE(id);
    CPatternSchema caller;
    caller.SetEntityKind(kind);
    std::unique_ptr<CPatternSchema> parsed;
    const int errors = Errors();
    EXPECT_FALSE(CPatternParser().ParsePatternText(static_cast<int>(kind), L"", parsed, caller, L"S"));
    EXPECT_EQ(parsed, nullptr);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(LastId(), id);
  }
}

} // namespace
} // namespace zop
