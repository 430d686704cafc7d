// The parse drivers and the load: PATTERN and SCRIPT texts loaded and checked, constant
// strings, and the pass over embedded texts.
#include "foundation/Text16.h"
#include "patterns/PatternParser.h"
#include "patterns/EntityLoading.h"
#include "patterns/EmbeddedCommands.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/SchemaChecks.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace zop {
namespace {

const std::u16string kHeader = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n";
const std::u16string kFooter = u"$END ZOP VERSION=\"1.0.0\"$\n";

// A text declared as PATTERN p or SCRIPT s with the given parameters and body.
std::u16string Entity(const std::u16string& keyword, const std::u16string& body,
                    const std::u16string& parameters = u"#a::STREAM") {
  // Anything but PATTERN is named s, so a MAIN text gets that name too.
  const std::u16string name = keyword == u"PATTERN" ? u"p" : u"s";
  // One string serves both the BEGIN and the END line, which keeps the two identical, parameters
  // included.
  const std::u16string declaration = keyword + u" " + name + u"(" + parameters + u")$\n";
  return kHeader + u"$BEGIN " + declaration + body + u"\n$END " + declaration + kFooter;
}

// Every embedded command of a schema, one line each.
std::vector<std::u16string> EmbeddedOutline(const CPatternSchema& schema) {
  // Flattens a schema into plain strings so that two loads can be compared with one equality
  // check. The order is fixed: for each command its own texts, then left operands, right operands
  // and arguments, then the expression terms. A changed order of commands thus shows up as a
  // difference, not just a missing one.
  std::vector<std::u16string> lines;
  const auto add = [&](const EmbeddedText& text) {
    for (const EmbeddedCommand& c : text.commands) {
      // A line reads: key, element kind/command as numbers, name|literal text|macro name, then the
      // argument texts.
      std::u16string line = text.key + u" " + ToText(ToInt(c.elementKind)) + u"/" +
                          ToText(ToInt(c.command)) + u" " + c.name + u"|" + c.literalText + u"|" + c.macroName;
      // Only the text of an argument is written; texts embedded in it in turn are not followed.
      for (const PatternOperand& argument : c.arguments)
        line += u" " + argument.text;
      lines.push_back(line);
    }
  };
  for (const PatternElement& command : schema.GetCommands()) {
    for (const EmbeddedText& text : command.embeddedTexts)
      add(text);
    // The list holds pointers, so the three vectors are visited without being copied.
    for (const auto* operands : {&command.leftOperands, &command.rightOperands, &command.arguments})
      for (const PatternOperand& operand : *operands)
        for (const EmbeddedText& text : operand.embeddedTexts)
          add(text);
    // Terms keep embedded texts of their own and in their arguments, apart from the command's
    // operands; without this loop a text such as "k $v$" in a sum could go unresolved unnoticed.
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

// The tests share one loader and one schema slot. Each call to LoadAndCheck leaves its results in
// schema, name, output and errorsBefore, where the next call overwrites them, so a test that needs
// an earlier result must copy it first.
class PatternDrivers : public test::MessageFixture {
protected:
  // Loads text as entityKind, from a file or as a stream, through a loader of the same
  // kind, then checks it.
  bool LoadAndCheck(int entityKind, const std::u16string& text, bool fromFile = true) {
    // The loader's kind must match the text, because it selects the family of messages, SCRIPT or
    // PATTERN. The tests use 0 for MAIN, 6 for SCRIPT and 8 for PATTERN.
    loader.SetEntityKind(static_cast<EntityKind>(entityKind));
    // Taken before anything is parsed, so that Errors() - errorsBefore counts the messages of both
    // the load and the check.
    errorsBefore = Errors();
    ParseTarget target;
    std::string bytes;
    for (char16_t c : text)
      bytes += static_cast<char>(c); // the fixtures are ASCII
    test::WriteBytes(dir / "e.zop", bytes);
    // Both routes fill the same schema and receive the same kind; they differ only in whether the
    // text comes from e.zop or straight from memory under the name S.
    const bool loaded = fromFile ? LoadPatternFile(loader, entityKind, schema, target, dir.utf16("e.zop"))
                                 : LoadPatternText(loader, entityKind, text, schema, target, u"S");
    // The check runs only after a successful load, since it dereferences schema. After a failed
    // load name therefore keeps its earlier value.
    const bool ok = loaded && CheckSchema(*schema, name);
    // Read after the check so that its messages are included; the tests print this text when an
    // expectation fails.
    output = Output();
    return ok;
  }

  test::TempDir dir;
  CRunningBody loader;
  std::unique_ptr<CPatternSchema> schema;
  std::u16string name;
  std::string output;
  int errorsBefore = 0;
};

// The rows of a MAIN script's line 3 and declaration, in a PATTERN: the pattern family.
TEST_F(PatternDrivers, PatternErrorsUseThePatternFamily) {
  // Each row spoils one thing, either the body or the parameter list, and leaves the rest valid,
  // so the id can only come from that one fault.
  struct Case {
    std::u16string body;
    std::u16string parameters;
    int id;
  } cases[] = {
      {u"$x = = 1$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$t :: ZOP:TYPE$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$::t :: STRING$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$p :: ZOP:PATTERN$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$p(1) :: ZOP:PATTERN$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$#f() :: STREAM = 1$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$:x:~$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$SET x = 1$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$x ^ 1$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$ x = 1$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$/* open", u"#a::STREAM", msg::ERR_DECL_PATTERN_COMM_1},
      {u"$BEGIN IF n > 0$\n$END IF$", u"#a::STREAM", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"text", u"a::STREAM", msg::ERR_DECL_PATTERN_PARAM_9},
      {u"text", u"#void::STREAM", msg::ERR_DECL_PATTERN_PARAM_3},
      {u"text", u"&a::STREAM", msg::ERR_DECL_PATTERN_PARAM_9},
      {u"text", u"#b::STREAM, #a::STREAM, #b::STREAM", msg::ERR_DECL_PATTERN_PARAM_5},
      {u"$BEGIN SEPARATOR$ x", u"#a::STREAM", msg::ERR_DECL_PATTERN_SEPAR_2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_FALSE(LoadAndCheck(8, Entity(u"PATTERN", c.body, c.parameters)));
    // A single fault must give a single message: the count rules out follow-up errors that a check
    // of the last id alone would miss.
    EXPECT_EQ(Errors() - errorsBefore, 1) << output;
    EXPECT_EQ(LastId(), c.id) << output;
  }
}

TEST_F(PatternDrivers, FramesOfPatternAndScript) {
  // Mixes an & parameter with a # parameter in a SCRIPT; the PATTERN rows above refuse the & form.
  ASSERT_TRUE(LoadAndCheck(6, Entity(u"SCRIPT", u"$x$", u"&a::STREAM, #b::STRING"))) << output;
  EXPECT_EQ(name, u"s");
  EXPECT_EQ(Errors(), errorsBefore) << output;

  // The closed separator block is the valid counterpart of the unclosed one that gives
  // ERR_DECL_PATTERN_SEPAR_2.
  ASSERT_TRUE(LoadAndCheck(8, Entity(u"PATTERN", u"$BEGIN SEPARATOR$, $END SEPARATOR$$a$"))) << output;
  EXPECT_EQ(name, u"p");

  // The frame is present but comes after the entity, so the text is refused for its order. It is
  // written out by hand because Entity always puts the header first.
  const std::u16string before = u"$BEGIN PATTERN p(#a::STREAM)$\nx\n$END PATTERN p(#a::STREAM)$\n" + kHeader + kFooter;
  EXPECT_FALSE(LoadAndCheck(8, before));
  EXPECT_EQ(Errors() - errorsBefore, 1) << output;
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_HEADER_10) << output;

  // Two complete entities inside one frame: each would be valid alone, and the second is what
  // makes the text fail.
  const std::u16string twice = kHeader + u"$BEGIN PATTERN p()$\nx\n$END PATTERN p()$\n"
                                       u"$BEGIN PATTERN p()$\ny\n$END PATTERN p()$\n" + kFooter;
  EXPECT_FALSE(LoadAndCheck(8, twice));
  EXPECT_EQ(Errors() - errorsBefore, 1) << output;
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_HEADER_12) << output;
}

// A command other than text, placeholder or call inside an escaped literal: reported by
// the constant-string check and again by the load, in the loader's family.
TEST_F(PatternDrivers, AssignmentInsideAnEscapedLiteral) {
  // The same faulty literal is loaded as three kinds. MAIN and SCRIPT share the script family's
  // id, and only PATTERN has its own.
  const struct {
    int kind;
    std::u16string keyword;
    int id;
  } cases[] = {{0, u"MAIN", msg::ERR_DECL_SCRIPT_LIT_2}, {6, u"SCRIPT", msg::ERR_DECL_SCRIPT_LIT_2}, {8, u"PATTERN", msg::ERR_DECL_PATTERN_LIT_2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_FALSE(LoadAndCheck(c.kind, Entity(c.keyword, u"$s :: STREAM = \"a $x = 1$ b\"$")));
    // Two messages for one fault: the first from the constant-string check, the second from the
    // load, whose id is the one LastId returns.
    EXPECT_EQ(Errors() - errorsBefore, 2) << output;
    EXPECT_EQ(LastId(), c.id) << output;
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), u"3") << output;
  }
  // From a stream both the command texts and the operand terms are resolved.
  for (const char16_t* body : {u"$\"a $x = 1$ b\"$", u"$s :: STREAM = \"a $x = 1$ b\"$"}) {
    EXPECT_FALSE(LoadAndCheck(8, Entity(u"PATTERN", body), false));
    EXPECT_EQ(Errors() - errorsBefore, 2) << output;
    EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_LIT_2) << output;
  }
}

// A constant string needs no BEGIN or END frame, and an empty one succeeds with no commands,
// whereas ParsePatternText rejects an empty text for its missing header.
TEST_F(PatternDrivers, ConstantStrings) {
  // Holds no commands; it only supplies the entity kind that the parsed schema is expected to take
  // over.
  CPatternSchema source;
  source.SetEntityKind(EntityKind::MainScript);
  struct Case {
    std::u16string text;
    std::vector<std::u16string> streams; // stream texts, "$name$" for a placeholder
  } cases[] = {
      {u"\\$\\$", {u"$"}},
      {u"a $x$ b", {u"a ", u"$x$", u" b"}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    std::unique_ptr<CPatternSchema> parsed;
    int id = 0;
    const int errors = Errors();
    // ASSERT, because the lines below read the parsed schema, which exists only on success.
    ASSERT_TRUE(CPatternParser().ParseConstantString(0, c.text, source, parsed, id)) << Output();
    EXPECT_EQ(parsed->GetEntityKind(), EntityKind::MainScript);
    ASSERT_NE(parsed, nullptr);
    std::vector<std::u16string> streams;
    // Turns the commands into strings: text as it is, other commands as a name between dollar
    // signs. "a $x$ b" thus becomes three entries, and the blanks beside the placeholder stay with
    // the text.
    for (const PatternElement& command : parsed->GetCommands())
      streams.push_back(command.command == CommandKind::cmd_stream ? command.streamText
                                                                   : u"$" + command.placeholderText + u"$");
    EXPECT_EQ(streams, c.streams);
    EXPECT_EQ(Errors(), errors);
  }
}

// A syntax error inside a constant string is silent: only the id and a line end in the
// log show it.
TEST_F(PatternDrivers, ConstantStringSyntaxErrorIsSilent) {
  test::TempDir dir;
  // The log is a real file here because it is the only place where the failing text can be seen.
  ASSERT_TRUE(OpenLogFile(dir.utf16("log.txt")));
  CPatternSchema source;
  source.SetEntityKind(EntityKind::MainScript);
  std::unique_ptr<CPatternSchema> parsed;
  int id = 0;
  const bool ok = CPatternParser().ParseConstantString(0, u"a $x = = 1$ b", source, parsed, id);
  // Closing writes out what is still buffered, so it must come before the file is read back.
  // Clearing the pointer keeps later output from going to a closed file.
  std::fclose(TheRunFileState().logFile);
  TheRunFileState().logFile = nullptr;
  // The result was stored and is tested only now, so that a failed expectation cannot leave the
  // log open.
  EXPECT_FALSE(ok);
  EXPECT_EQ(parsed, nullptr);
  // The id is handed back through the parameter although nothing is reported; it is up to the
  // caller to act on it.
  EXPECT_EQ(id, msg::ERR_EXEC_ENVIRON_FATAL_2);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Output().find("ERROR"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(dir / "log.txt"), "\r\nParsing Constant String: a $x = = 1$ b\r\n");
}

TEST_F(PatternDrivers, SecondPassTwiceGivesTheSameEmbeddedCommands) {
  // Puts embedded texts in the different places that can hold them: a declaration's value, call
  // arguments, a literal on its own, a condition and a term of a sum. The doubled quotes around q
  // are quotes inside a quoted text.
  ASSERT_TRUE(LoadAndCheck(0, Entity(u"MAIN", u"$s :: STREAM = \"a $x$ b $f(1, \"\"q\"\")$\"$\n"
                                               u"$f(\"c $y$\", \"d\")$\n$\"lit $z$ e\"$\n"
                                               u"$BEGIN IF s == \"v $w$\"$\n$END IF s == \"v $w$\"$\n"
                                               u"$t = u + \"k $v$\"$")))
      << output;
  // A copy by value, since the passes below work on the same schema.
  const std::vector<std::u16string> first = EmbeddedOutline(*schema);
  // Guards the comparison: if the load had resolved little or nothing, two equally poor outlines
  // would match.
  EXPECT_GE(first.size(), 12u);
  // The load has already resolved these texts. Resolving again must replace the commands, not
  // append to them, or the outline would grow.
  ASSERT_TRUE(ResolveEmbeddedTexts(loader, *schema)) << Output();
  ASSERT_TRUE(ResolveTermEmbeddedTexts(loader, *schema)) << Output();
  EXPECT_EQ(EmbeddedOutline(*schema), first);
}

// A script, SCRIPT or PATTERN loaded from a stream gets the same passes as one loaded
// from a file: the texts in expression terms and in their arguments are parsed too.
TEST_F(PatternDrivers, StreamAndFileLoadsResolveTheSameTexts) {
  const struct {
    int kind;
    std::u16string text;
  } cases[] = {
      {0, Entity(u"MAIN", u"$t = u + \"k $v$\"$\n$t = u + f(\"c $y$\")$\n$s :: STREAM = \"a $x$\"$")},
      {6, Entity(u"SCRIPT", u"$t :: STREAM = \"[$tag$] \"$\n$t += \"<$tag$>\"$", u"#tag::STREAM")},
      {8, Entity(u"PATTERN", u"$t :: STREAM = \"[$tag$] \"$\n$t$", u"#tag::STREAM")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(LoadAndCheck(c.kind, c.text)) << output;
    const std::vector<std::u16string> fromFile = EmbeddedOutline(*schema);
    // Without this, a load that resolved nothing on either route would pass as equal.
    EXPECT_FALSE(fromFile.empty());
    // Loads the same text as a stream into the same schema slot, which is why the outline of the
    // file load was saved as strings.
    ASSERT_TRUE(LoadAndCheck(c.kind, c.text, false)) << output;
    EXPECT_EQ(EmbeddedOutline(*schema), fromFile);
  }
}

TEST_F(PatternDrivers, EmptyTextIsAMissingHeaderOfTheCaller) {
  // Pairs each kind with its own family's id for a missing header, so the message must follow the
  // caller's kind.
  for (auto [kind, id] : {std::pair{EntityKind::MainScript, msg::ERR_DECL_SCRIPT_HEADER_1}, std::pair{EntityKind::MacroPattern, msg::ERR_DECL_PATTERN_HEADER_1}}) {
    SCOPED_TRACE(id);
    // A new caller for each kind, separate from the fixture's loader, so no state is carried over.
    CRunningBody caller;
    caller.SetEntityKind(kind);
    std::unique_ptr<CPatternSchema> parsed;
    const int errors = Errors();
    EXPECT_FALSE(CPatternParser().ParsePatternText(static_cast<int>(kind), u"", parsed, caller, u"S"));
    EXPECT_EQ(parsed, nullptr);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(LastId(), id);
  }
}

} // namespace
} // namespace zop
