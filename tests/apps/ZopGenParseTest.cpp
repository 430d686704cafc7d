// zopGen reading a MAIN script: syntax, action, declaration and frame errors as the user
// sees them on the console, and the progress lines of a clean parse.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zop {
namespace {

using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;


const std::string kHeader = "$BEGIN ZOP VERSION=\"1.0.0\"$\n";
const std::string kFooter = "$END ZOP VERSION=\"1.0.0\"$\n";

// The MAIN fixture: header, declaration, body lines, the declaration's END, footer.
std::string Main(const std::string& body, const std::string& parameters = "#a::STREAM") {
  return kHeader + "$BEGIN MAIN m(" + parameters + ")$\n" + body + "\n$END MAIN m(" + parameters + ")$\n" + kFooter;
}

// One reported error: its symbol and the "At line ..." line under it.
struct Reported {
  std::string symbol;
  std::string at;
};

std::vector<Reported> Errors(const std::string& output) {
  std::vector<Reported> errors;
  // The search is case-sensitive, so the closing "Warnings: 0 Errors: 1" summary is not taken for
  // another error.
  for (std::size_t at = output.find("ERROR: "); at != std::string::npos; at = output.find("ERROR: ", at + 1)) {
    Reported error;
    const std::size_t end = output.find('\n', at);
    // 7 is the length of "ERROR: ". For "ERROR: ERR_X" at offset 0 the newline is at 12, so 5
    // characters from offset 7 give ERR_X.
    error.symbol = output.substr(at + 7, end - at - 7);
    // The search starts on the newline that ends the symbol, so an "At line" directly below it is
    // found. Without one, at stays empty.
    const std::size_t line = output.find("\nAt line ", end);
    if (line != std::string::npos)
      error.at = output.substr(line + 1, output.find('\n', line + 1) - line - 1);
    errors.push_back(error);
  }
  return errors;
}

class ZopGenParse : public ::testing::Test {
protected:
  // Writes the script as m.zop in the test's directory and runs zopGen from there, so the relative
  // name in the progress line and the LogFiles folder are predictable. The -u options drop
  // settings inherited from the developer's shell; environment comes after them and can set one
  // again for a single run.
  ProgramResult Run(const std::string& script, const std::string& environment = "") {
    test::WriteBytes(dir / "m.zop", script);
    return test::RunShell("cd " + Quote(dir.path()) + " && env -u TZ -u zopgen_logfile -u zopgen_statfile "
                          "-u zop_regression_test " + environment + " " + Quote(ZopGenPath()) + " m.zop");
  }

  // "At line N of Script <path>" or, with a column, "At line N near position C of ...".
  std::string At(int line, int column = 0) const {
    return "At line " + std::to_string(line) + (column ? " near position " + std::to_string(column) : "") +
           " of Script " + dir.path() + "/m.zop";
  }

  // A run that fails with exactly one error whose "At line" line starts with at.
  void ExpectOneError(const std::string& script, const std::string& symbol, const std::string& at,
                      const std::string& text = "") {
    ProgramResult run = Run(script);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    std::vector<Reported> errors = Errors(run.output);
    // Stops before errors[0] is read from an empty list. It leaves only this helper, so a caller's
    // loop still goes on to its next row.
    ASSERT_EQ(errors.size(), 1u) << run.output;
    EXPECT_EQ(errors[0].symbol, symbol) << run.output;
    // Only the beginning is compared, so an empty at accepts any position. An empty text below is
    // likewise found in any output.
    EXPECT_EQ(errors[0].at.substr(0, at.size()), at) << run.output;
    EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Parsed Successfully"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Warnings: 0 Errors: 1 "), std::string::npos) << run.output;
  }

  // Each TEST_F gets a new fixture, while the rows inside one test share this directory and write
  // m.zop again for every run.
  test::TempDir dir;
};

TEST_F(ZopGenParse, CleanMainScriptPrintsItsProgress) {
  ProgramResult run = Run(Main("text $a$ more"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string progress = "\n\nParsing File m.zop\n( " + dir.path() + "/m.zop )\n"
                               "Main Script File Parsed Successfully. \n";
  const std::size_t at = run.output.find(progress);
  ASSERT_NE(at, std::string::npos) << run.output;
  // If the script line is missing, find returns npos, which is not less than at, so this fails for
  // absence as well as for wrong order.
  EXPECT_LT(run.output.find("       - Main Script: " + dir.path() + "/m.zop\n"), at);
  EXPECT_EQ(run.output.find("ERROR"), std::string::npos);
  EXPECT_NE(run.output.find("Warnings: 0 Errors: 0 ", at), std::string::npos);
  EXPECT_EQ(run.output.find("Please press"), std::string::npos);
}

// Line 3 of M is the only change; every row ends the run with one error.
TEST_F(ZopGenParse, SyntaxAndActionErrorsOfOneLine) {
  // Positions count from 1: in $x = = 1$ the second = is character 6, so 7 lies just after it. The
  // last row spans two lines and expects 4, the line of its $END IF$.
  struct Case {
    const char* line3;
    const char* symbol;
    int line;
    int column; // 0: not checked
  } cases[] = {
      {"$x = = 1$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 7},
      {"$t :: ZOP:TYPE$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 0},
      {"$::t :: STRING$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 0},
      {"$p :: ZOP:PATTERN$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 0},
      {"$p(1) :: ZOP:PATTERN$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 0},
      {"$#f() :: STREAM = 1$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 0},
      {"$:x:~$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 0},
      {"$SET x = 1$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 0},
      {"$x ^ 1$", "ERR_DECL_SCRIPT_SYNTAX_1", 3, 0},
      {"$ x = 1$", "ERR_DECL_PATTERN_SYNTAX_1", 3, 0}, // the scanner's id, whatever the entity
      {"$s :: STREAM = \"abc", "ERR_DECL_TYPE_LIT_2", 3, 16}, // at the opening quote
      {"$/* open", "ERR_DECL_PATTERN_COMM_1", 0, 0},
      {"$BEGIN IF n > 0$\n$END IF$", "ERR_DECL_SCRIPT_SYNTAX_1", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line3);
    ExpectOneError(Main(c.line3), c.symbol,
                   !c.line ? "" : c.column ? At(c.line, c.column) : "At line " + std::to_string(c.line) + " ");
  }
}

TEST_F(ZopGenParse, DeclarationErrors) {
  struct Case {
    const char* parameters;
    const char* symbol;
    const char* text;
  } cases[] = {
      {"a::STREAM", "ERR_DECL_SCRIPT_PARAM_9", "Parameter must be reference (&) or const reference (#)"},
      {"#void::STREAM", "ERR_DECL_SCRIPT_PARAM_3", "Invalid parameter name 'void'"},
      {"&a::STREAM", "ERR_DECL_SCRIPT_PARAM_9", "Parameter must be reference (&) or const reference (#)"},
      {"#b::STREAM, #a::STREAM, #b::STREAM", "ERR_DECL_SCRIPT_PARAM_5", "Parameter name b already in use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    ExpectOneError(Main("text", c.parameters), c.symbol, "At line 2 ", c.text);
  }
}

TEST_F(ZopGenParse, FrameErrors) {
  const std::string declaration = "$BEGIN MAIN m()$\n";
  const std::string end = "$END MAIN m()$\n";
  struct Case {
    const char* what;
    std::string script;
    const char* symbol;
    int line;
    const char* text;
  } cases[] = {
      {"no BEGIN", "text\nmore\n", "ERR_DECL_SCRIPT_HEADER_1", 1, "\ntext\n^\n"},
      {"second header", kHeader + kHeader + declaration + "x\n" + end + kFooter + kFooter,
       "ERR_DECL_SCRIPT_HEADER_3", 2, ""},
      {"ALL y closed by ALL x", kHeader + declaration + "$BEGIN ALL y$\nx\n$END ALL x$\n" + end + kFooter,
       "ERR_DECL_SCRIPT_LIST_9", 5, "$BEGIN ALL y$ at line 3 and $END ALL x$ are different."},
      {"inner IF open", kHeader + declaration + "$BEGIN IF a$\n$BEGIN IF b$\nx\n$END IF a$\n" + end + kFooter,
       "ERR_DECL_SCRIPT_COND_10", 6, "Missing $END IF b$ for $BEGIN IF b$ at line 4 before closing another block."},
      {"placeholder after the footer", kHeader + declaration + "x\n" + end + kFooter + "text\n$x$\n",
       "ERR_DECL_SCRIPT_HEADER_5", 7, ""},
      {"MAIN never closed", kHeader + declaration + "x\n" + kFooter, "ERR_DECL_MAIN_HEADER_7", 2,
       "Missing $END MAIN <BEGIN_MAIN_DEFINITION>$"},
      {"MAIN closed after the footer", kHeader + declaration + "x\n" + kFooter + end, "ERR_DECL_MAIN_HEADER_7", 2,
       ""},
      {"two MAIN blocks", kHeader + declaration + "x\n" + end + declaration + "y\n" + end + kFooter,
       "ERR_DECL_SCRIPT_HEADER_12", 5, "is already declared at line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectOneError(c.script, c.symbol, At(c.line), c.text);
  }
}

TEST_F(ZopGenParse, VersionsAndFramesThatPass) {
  const std::string body = "$BEGIN MAIN m()$\nx\n$END MAIN m()$\n";
  // Leading zeros and longer parts are accepted. 0.0.0 passes although 0.9.0 is refused below, so
  // the rule is not a simple lower limit.
  for (const char* version : {"1.0.0", "0.0.0", "01.00.000"}) {
    SCOPED_TRACE(version);
    const std::string v = std::string("VERSION=\"") + version + "\"$\n";
    ProgramResult run = Run("$BEGIN ZOP " + v + body + "$END ZOP " + v);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Main Script File Parsed Successfully. \n"), std::string::npos) << run.output;
  }
  // A wrong number of parts, a trailing letter and an unaccepted number all end in the same single
  // error at the header line.
  for (const char* version : {"0.9.0", "1.0", "1.0.0.0", "2.0.0", "1.0.0a", "3.0.0"}) {
    SCOPED_TRACE(version);
    const std::string v = std::string("VERSION=\"") + version + "\"$\n";
    ExpectOneError("$BEGIN ZOP " + v + body + "$END ZOP " + v, "ERR_DECL_SCRIPT_HEADER_9", At(1));
  }
  // After the footer, text, comments and a COMMENT block are allowed, unlike the $x$ placeholder
  // in FrameErrors. The second script has a SCRIPT block in place of MAIN.
  const std::string passing[] = {
      kHeader + body + kFooter + "text after\n$/* note */$\n$BEGIN COMMENT$ more $END COMMENT$\nend\n",
      kHeader + "$BEGIN SCRIPT s(#a::STREAM)$\nx\n$END SCRIPT s(#a::STREAM)$\n" + kFooter,
      Main("$s :: STREAM = \"a $x$ and $f(1)$ b\"$\n$f(\"a $x$\")$\n$s :: STREAM = \"\\$\\$\"$"),
  };
  // These scripts parse; whether their commands then run is not the parser's business.
  for (const std::string& script : passing) {
    SCOPED_TRACE(script);
    ProgramResult run = Run(script);
    // Errors after "Interpreting" come from running the commands, so they are cut off and the exit
    // code isn't checked. If the word is missing, find gives npos and the whole output is kept.
    const std::string parse = run.output.substr(0, run.output.find("Interpreting"));
    EXPECT_NE(parse.find("Main Script File Parsed Successfully. \n"), std::string::npos) << run.output;
    EXPECT_EQ(parse.find("ERROR"), std::string::npos) << run.output;
  }
}

// An assignment inside an escaped literal: the constant-string check and the pass over
// the embedded texts both report it; a syntax error inside stays silent and only the
// pass reports.
TEST_F(ZopGenParse, PlaceholdersInsideEscapedLiterals) {
  // The literal stands in three places: as an initial value, as a call argument and as an operand
  // of +.
  for (const char* line3 : {"$s :: STREAM = \"a $x = 1$ b\"$", "$f(\"a $x = 1$\")$", "$s = t + \"b $x = 1$\"$"}) {
    SCOPED_TRACE(line3);
    ProgramResult run = Run(Main(line3));
    EXPECT_EQ(run.exitCode, 1);
    std::vector<Reported> errors = Errors(run.output);
    ASSERT_EQ(errors.size(), 2u) << run.output;
    EXPECT_EQ(errors[0].symbol, "ERR_DECL_SCRIPT_LIT_2");
    EXPECT_EQ(errors[1].symbol, "ERR_DECL_SCRIPT_LIT_2");
    EXPECT_EQ(errors[1].at, At(3)) << run.output;
    EXPECT_NE(run.output.find("Warnings: 0 Errors: 2 "), std::string::npos);
  }

  // The console shows one error here, so the log is switched on to see that the constant-string
  // check ran too.
  ProgramResult run = Run(Main("$s :: STREAM = \"a $x = = 1$ b\"$"), "zopgen_logfile=yes");
  EXPECT_EQ(run.exitCode, 1);
  std::vector<Reported> errors = Errors(run.output);
  ASSERT_EQ(errors.size(), 1u) << run.output;
  EXPECT_EQ(errors[0].symbol, "ERR_DECL_SCRIPT_LIT_2");
  EXPECT_EQ(errors[0].at, At(3));
  const std::string log = test::ReadBytes(dir / "LogFiles/m.zop.log.txt");
  const std::string parsing = "\r\nParsing Constant String: a $x = = 1$ b\r\n";
  const std::size_t at = log.find(parsing);
  // This has to hold before the next check: searching from npos finds nothing, so a missing entry
  // would look like a missing "Success".
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find("Success", at), std::string::npos) << log;
  EXPECT_EQ(log.find("SYNTAX"), std::string::npos) << log;
}

} // namespace
} // namespace zop
