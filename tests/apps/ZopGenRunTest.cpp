// zopGen interpreting MAIN scripts end to end: parameters, expressions, conditions, loops
// and built-ins, judged by the files a run writes and the messages it shows.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace zop {
namespace {

using test::ProgramResult;
using test::Quote;
using test::Messages;
using test::ZopGenPath;


// A script whose MAIN m holds body; the body starts at line 3.
std::string Main(const std::string& body, const std::string& parameters = "") {
  // The opening and the closing line of MAIN carry the same declaration, so the parameters appear
  // in both. It ends with its own newline, while body must come without a final one because a
  // newline is added after it.
  const std::string declaration = "MAIN m(" + parameters + ")$\n";
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + declaration + body + "\n$END " + declaration +
         "$END ZOP VERSION=\"1.0.0\"$\n";
}


// The "At line ..." line after the first message with symbol.
std::string AtLine(const std::string& output, const std::string& symbol) {
  // The leading colon and blank and the trailing newline make the whole symbol match, so
  // ERR_DECL_SCRIPT_VAR_1 is not found inside ERR_DECL_SCRIPT_VAR_14.
  const std::size_t message = output.find(": " + symbol + "\n");
  // When the symbol is missing, the search starts at the end of the output and finds nothing. The
  // result is then empty text, not the position of some other message.
  const std::size_t at = output.find("\nAt line ", message == std::string::npos ? output.size() : message);
  return at == std::string::npos ? "" : output.substr(at + 1, output.find('\n', at + 1) - at - 1);
}

// A raw string, so each backslash-n inside the quotes reaches zopGen as two characters and is the
// script's own escape. With count=3, n is 3 * 2 + 1 = 7 and the first IF applies; with count=1, n
// is 3 and the second one does.
const std::string kHello = R"($BEGIN ZOP VERSION="1.0.0"$
$BEGIN MAIN hello(#who::STREAM, #count::INTEGER)$
$d :: ZOP:DIRECTORY$
$n :: INTEGER = count * 2 + 1$
$msg :: STREAM = "Hello, $who$!\n"$
$BEGIN IF n > 5$
$msg += "n is $n$\n"$
$END IF n > 5$
$BEGIN IF n <= 5$
$msg += "n is small\n"$
$END IF n <= 5$
$d:FILE("hello.txt") = msg$
$END MAIN hello(#who::STREAM, #count::INTEGER)$
$END ZOP VERSION="1.0.0"$
)";

// Lines 3 to 5 of a body: the script folder and the three colours as a list.
const std::string kColors = "$d :: ZOP:DIRECTORY$\n"
                            "$::Colors :: ZOP:TYPE = d:FILE(\"Colors.zdt\")$\n"
                            "$colors :: Colors = d:FILE(\"colors.txt\")$\n";

// Runs zopGen on scripts written into a temporary folder that lasts for one test. RunMain builds a
// script around a body and passes it to Run, and ExpectOutcome then checks either the single
// message or the text of out.txt. Files stay in the folder between the runs of a test, so a test
// that loops over rows has to have its output file removed before each run.
class ZopGenRun : public ::testing::Test {
protected:
  // zopGen in the fixture folder in regression mode; input is all of standard input.
  ProgramResult Run(const std::string& arguments, const std::string& input = "") {
    // The time zone and the log and statistics settings of the caller's shell are removed so that
    // they can't change a result. BuiltIns relies on runs started this way for its fixed date,
    // time and GUIDs.
    const std::string command = "cd " + Quote(dir.path()) +
                                " && env -u TZ -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                                Quote(ZopGenPath()) + " " + arguments;
    // The braces make the pipe feed the whole command. Without them the shell would connect it to
    // cd alone, and zopGen would read the standard input of the test itself. Passing the text as
    // an argument of '%s' keeps printf from reading percent signs or backslashes in it as a
    // format.
    return test::RunShell(input.empty() ? command + " </dev/null"
                                        : "printf '%s' " + Quote(input) + " | { " + command + "; }");
  }

  // Runs m.zop after removing the file the previous run wrote.
  ProgramResult RunMain(const std::string& body, const std::string& parameters = "",
                        const std::string& arguments = "-zop_overwrite=yes", const std::string& output = "") {
    // Callers that read a result in a loop pass its name here. A run that fails to write the file
    // then leaves none, and the text of the row before can't pass for its own.
    if (!output.empty())
      std::filesystem::remove(dir / output);
    test::WriteBytes(dir / "m.zop", Main(body, parameters));
    return Run("m.zop " + arguments);
  }

  // A run that shows exactly one message, symbol at line, and ends with exit code 1.
  void ExpectOnly(const ProgramResult& run, const std::string& symbol, int line) {
    // The whole list of messages is compared, so a second message, or the same one shown twice,
    // fails the check as much as a missing one.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{symbol}) << run.output;
    const std::string at = "At line " + std::to_string(line) + " ";
    EXPECT_EQ(AtLine(run.output, symbol).substr(0, at.size()), at) << run.output;
  }

  std::string Read(const std::string& name) const { return test::ReadBytes(dir / name); }

  // A case names the one message its run fails with, or, without one, the text the run
  // writes into out.txt with no message at all.
  void ExpectOutcome(const ProgramResult& run, const std::string& symbol, int line, const std::string& text) {
    // With a symbol the text is not compared, and without one the line is ignored, so rows fill
    // the unused fields with empty text or 0.
    if (!symbol.empty()) {
      ExpectOnly(run, symbol, line);
      return;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    EXPECT_EQ(Read("out.txt"), text) << run.output;
  }

  // Writes the two files that kColors loads and a second list type with its data. The colours have
  // three elements and the words five, so that a loop over both lists meets lists of different
  // length.
  void WriteColorTypes() {
    test::WriteBytes(dir / "Colors.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Colors = ::LIST{ name::IDENTIFIER }\n"
                                         "$\n$END ZOP VERSION=\"1.0.0\"$\n");
    test::WriteBytes(dir / "colors.txt", "Red Green Blue");
    test::WriteBytes(dir / "More.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::More = ::LIST{ w::IDENTIFIER }\n"
                                       "$\n$END ZOP VERSION=\"1.0.0\"$\n");
    test::WriteBytes(dir / "more.txt", "a b c d e");
  }

  test::TempDir dir;
};

TEST_F(ZopGenRun, HelloWritesItsFile) {
  test::WriteBytes(dir / "hello.zop", kHello);
  const struct {
    const char* count;
    const char* text;
  } cases[] = {{"3", "Hello, World!\nn is 7\n"}, {"1", "Hello, World!\nn is small\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Both cases write the same file, so the first one's text must be gone before the second run.
    std::filesystem::remove(dir / "hello.txt");
    ProgramResult run = Run(std::string("hello.zop who=World count=") + c.count + " -zop_overwrite=yes");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Read("hello.txt"), c.text);
    // Each search starts where the one before ended, which checks the order of the console lines
    // as well as their presence: the script's banner, then the file's name, then the success text.
    // A failed search yields npos, from which the next one finds nothing either, so the two
    // assertions still report the first line that is missing.
    const std::size_t interpreting = run.output.find("Interpreting Main Script " + (dir / "hello.zop") + "\n");
    const std::size_t file = run.output.find("File: " + (dir / "hello.txt") + "\n", interpreting);
    ASSERT_NE(interpreting, std::string::npos) << run.output;
    ASSERT_NE(file, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Created Successfully. ", file), std::string::npos) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
  }
}

// The one place where constants and expressions go to a file directly; elsewhere a STREAM
// variable carries the text.
TEST_F(ZopGenRun, FileTakesConstantsAndExpressions) {
  // The second row shows a placeholder and escapes together: v is 7 and the script's \r\n becomes
  // the two characters CR and LF in the file. The last row joins the STREAM s, which holds "p",
  // with a constant.
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"\"plain\"", "plain"},
      {"\"a b $v$\\r\\n\"", "a b 7\r\n"},
      {"\"a\" + \"b\"", "ab"},
      {"s + \"q\"", "pq"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ProgramResult run = RunMain(std::string("$d :: ZOP:DIRECTORY$\n$v :: INTEGER = 7$\n$s :: STREAM = \"p\"$\n"
                                            "$d:FILE(\"out.txt\") = ") +
                                    c.value + "$",
                                "", "-zop_overwrite=yes", "out.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    EXPECT_EQ(Read("out.txt"), c.text) << run.output;
  }
}

TEST_F(ZopGenRun, ColorsExampleGivesTheCommittedHeader) {
  const char* root = std::getenv("ZOP_TEST_SOURCE_DIR");
  // The assertion has to end the test here, since building a std::string from a null pointer is
  // undefined behaviour.
  ASSERT_NE(root, nullptr) << "ZOP_TEST_SOURCE_DIR names the source folder";
  const std::string example = std::string(root) + "/examples/colors/";
  // The inputs are copied so that the run writes Color.h into the temporary folder and not into
  // the source tree.
  for (const char* name : {"Colors.zdt", "colors.txt", "colors.zop"})
    std::filesystem::copy_file(example + name, dir / name);
  ProgramResult run = Run("colors.zop ename=Color -zop_overwrite=yes");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string expected = test::ReadBytes(example + "expected/Color.h");
  // The committed file is checked against a literal first. If it and the generator changed
  // together, comparing only the two with each other would not notice.
  EXPECT_EQ(expected, "enum Color {\n    Red,\n    Blue\n};\n");
  EXPECT_EQ(Read("Color.h"), expected);
}

// Arguments bind to the parameters by position, switches included.
TEST_F(ZopGenRun, ArgumentsBindByPosition) {
  // The bar between the two values shows which parameter got which text, and that the second one
  // stayed empty.
  const std::string body = "$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"$a$|$b$\"$\n$d:FILE(\"out.txt\") = s$";
  // The name before the equals sign plays no part: b=2 a=1 gives a the value 2 and b the value 1.
  // A missing argument leaves its parameter empty, a surplus one is ignored, and a switch in
  // second place hands its value "yes" to b.
  const struct {
    const char* arguments;
    const char* text;
  } cases[] = {{"b=2 a=1", "2|1"}, {"x=9", "9|"}, {"a=1 b=2 c=3", "1|2"}, {"x=9 -zop_overwrite=yes", "9|yes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ProgramResult run = RunMain(body, "#a::STREAM, #b::STREAM", c.arguments, "out.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Read("out.txt"), c.text) << run.output;
  }

  std::string hello = kHello;
  hello.insert(hello.find("$n ::"), "$who :: STREAM$\n");
  test::WriteBytes(dir / "hello.zop", hello);
  ExpectOnly(Run("hello.zop who=World count=3 -zop_overwrite=yes"), "ERR_DECL_SCRIPT_VAR_2", 4);
}

// Each row sets r and the run writes its text to r.txt; or the row's last line fails
// with symbol.
TEST_F(ZopGenRun, OperatorsAndConversions) {
  // Several rows pin results that are easy to change by accident. Division drops the fraction
  // toward zero, so -7 / 2 is -3, and the remainder takes the sign of the left operand, so -7 % 2
  // is -1 and 7 % -2 is 1. The largest INTEGER plus 1 wraps to the smallest. FLOAT text has six
  // significant digits and a three-digit exponent. BOOL runs opposite to C++: 0 gives TRUE and 0.9
  // gives FALSE. The cast to INTEGER takes the leading digits of "12ab", so n + 1 is 13.
  const struct {
    const char* lines;
    const char* text;
    const char* symbol;
  } cases[] = {
      {"$r :: INTEGER = 7 - 10$", "-3", ""},
      {"$r :: INTEGER = 7 / 2$", "3", ""},
      {"$r :: INTEGER = -7 / 2$", "-3", ""},
      {"$r :: INTEGER = -7 % 2$", "-1", ""},
      {"$r :: INTEGER = 7 % -2$", "1", ""},
      {"$r :: INTEGER = 2147483647 + 1$", "-2147483648", ""},
      {"$r :: FLOAT = 1.0 / 3$", "0.333333", ""},
      {"$r :: FLOAT = 1e7 + 0.0$", "1e+007", ""},
      {"$i :: INTEGER = 1$\n$r :: FLOAT = i + 0.5$", "1.5", ""},
      {"$x :: INTEGER = -5$\n$r :: INTEGER = -x$", "5", ""},
      {"$a :: STRING = \"x\"$\n$b :: STRING = \"y\"$\n$r :: STREAM = a + b + a$", "xyx", ""},
      {"$s :: STREAM = \"12ab\"$\n$n :: INTEGER = (::INTEGER) s$\n$r :: INTEGER = n + 1$", "13", ""},
      {"$r :: BOOL = 0$", "TRUE", ""},
      {"$#r :: INTEGER = 6 * 7$", "42", ""}, // a declaration with "#" keeps its value
      {"$s :: STREAM = \"ab\"$\n$s += s$\n$r :: STREAM = s$\n$s = \"x\"$", "abab", ""}, // read in place
      {"$f :: FLOAT = 0.9$\n$r :: BOOL = f$", "FALSE", ""},
      {"$s :: STREAM = \"12ab\"$\n$r :: INTEGER = (::FLOAT) s$", "", "ERR_DECL_SCRIPT_VAR_8"},
      {"$r :: INTEGER = 5 / 0$", "", "ERR_EXEC_SCRIPT_VAR_1"},
      {"$s :: STREAM = \"x\"$\n$r :: INTEGER = 1$\n$r += s$", "", "ERR_DECL_SCRIPT_VAR_9"},
      {"$r :: BOOL = TRUE && TRUE$", "", "ERR_DECL_SCRIPT_VAR_9"},
      {"$r :: STRING = \"a b\"$", "", "ERR_DECL_SCRIPT_VAR_9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string body =
        std::string("$d :: ZOP:DIRECTORY$\n") + c.lines + "\n$o :: STREAM = \"$r$\"$\n$d:FILE(\"r.txt\") = o$";
    ProgramResult run = RunMain(body, "", "-zop_overwrite=yes", "r.txt");
    if (*c.symbol) {
      ExpectOnly(run, c.symbol, 4 + static_cast<int>(std::count(c.lines, c.lines + std::strlen(c.lines), '\n')));
      continue;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    EXPECT_EQ(Read("r.txt"), c.text) << run.output;
  }
}

// Each body, from line 6 on, builds "out" and writes it to out.txt; or the run fails with
// symbol at line.
TEST_F(ZopGenRun, ConditionsAndLoops) {
  WriteColorTypes();
  // These are two more statements for a row to put in front of its own, which moves that row's
  // lines down by two.
  const std::string more = "$::More :: ZOP:TYPE = d:FILE(\"More.zdt\")$\n$words :: More = d:FILE(\"more.txt\")$\n";
  // The second row compares text by character code: "ab" comes before the longer "abc", and "B"
  // before "a" because capitals have the lower codes. Walking colors and words together ends with
  // the shorter list, so three colours and five words append three times. Naming one list twice in
  // a loop, looping over an INTEGER and reading a list member outside a loop each fail at the
  // statement that does it.
  const struct {
    std::string lines;
    const char* text;
    const char* symbol;
    int line;
  } cases[] = {
      {"$b :: BOOL = FALSE$\n$out :: STREAM = \"-\"$\n$BEGIN IF b$\n$out += \"if\"$\n$END IF b$\n"
       "$BEGIN IF !b$\n$out += \"not\"$\n$END IF !b$",
       "-not", "", 0},
      {"$x :: STREAM = \"ab\"$\n$y :: STREAM = \"abc\"$\n$u :: STREAM = \"B\"$\n$v :: STREAM = \"a\"$\n"
       "$out :: STREAM$\n$BEGIN IF x < y$\n$out += \"1\"$\n$END IF x < y$\n"
       "$BEGIN IF u < v$\n$out += \"2\"$\n$END IF u < v$",
       "12", "", 0},
      {more + "$out :: STREAM$\n$BEGIN ALL colors , words$\n$out += \"x\"$\n$END ALL colors , words$", "xxx", "", 0},
      {"$out :: STREAM$\n$BEGIN ALL colors , colors$\n$out += \"x\"$\n$END ALL colors , colors$", "",
       "ERR_DECL_SCRIPT_LIST_2", 7},
      {"$n :: INTEGER = 1$\n$out :: STREAM$\n$BEGIN ALL n$\n$out += \"x\"$\n$END ALL n$", "", "ERR_DECL_SCRIPT_LIST_1",
       8},
      {"$out :: STREAM = colors:name$", "", "ERR_DECL_SCRIPT_LIST_5", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ProgramResult run =
        RunMain(kColors + c.lines + "\n$d:FILE(\"out.txt\") = out$", "", "-zop_overwrite=yes", "out.txt");
    ExpectOutcome(run, c.symbol, c.line, c.text);
  }

  // The second pass meets the declaration of line 7 again.
  ProgramResult run = RunMain(kColors + "$BEGIN ALL colors$\n$x :: STREAM$\n$END ALL colors$");
  // The list has three elements, yet just one message is expected: the first pass declares x, the
  // second fails on it and the run ends there.
  ExpectOnly(run, "ERR_DECL_SCRIPT_VAR_2", 7);
  EXPECT_NE(run.output.find("Variable name x already in use\nPrevious declaration in line 7\n"), std::string::npos)
      << run.output;
}

// The list built-ins on a loaded list: each case's statements start at line 6, then the
// list is written to out.txt; or the run fails with symbol at line.
TEST_F(ZopGenRun, ListBuiltinsReorderAndEmptyLists) {
  test::WriteBytes(dir / "Items.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                                      "::Items = ::LIST{ name::IDENTIFIER value::INTEGER }\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
  test::WriteBytes(dir / "Groups.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                                       "::Groups = ::LIST{ '[' g::IDENTIFIER items::LIST{ n::INTEGER ',' } ']' }\n"
                                       "$\n$END ZOP VERSION=\"1.0.0\"$\n");
  // Both inner lists are out of order and differ in length, so sorting or reversing at the wrong
  // level changes the text written.
  test::WriteBytes(dir / "groups.txt", "[x 3,1,2,][y 9,8,]");
  const std::string items = "$d :: ZOP:DIRECTORY$\n$::Items :: ZOP:TYPE = d:FILE(\"Items.zdt\")$\n"
                            "$items :: Items = d:FILE(\"items.txt\")$\n";
  // The closing "." is written after the loop. It tells an emptied list, which gives ".", from a
  // run that never got to the output.
  const std::string writeItems = "\n$out :: STREAM$\n$BEGIN ALL items$\n$out += \"$items:name$=$items:value$;\"$\n"
                                 "$END ALL items$\n$out += \".\"$";
  const std::string groups = "$d :: ZOP:DIRECTORY$\n$::Groups :: ZOP:TYPE = d:FILE(\"Groups.zdt\")$\n"
                             "$groups :: Groups = d:FILE(\"groups.txt\")$\n";
  const std::string writeGroups = "\n$out :: STREAM$\n$BEGIN ALL groups$\n$out += \"$groups:g$:\"$\n"
                                  "$BEGIN ALL groups:items$\n$out += \" $groups:items:n$\"$\n$END ALL groups:items$\n"
                                  "$out += \";\"$\n$END ALL groups$\n$out += \".\"$";
  // The inner list is reachable only while a loop stands on its group, so the sort is called once
  // for each group and orders that group's numbers alone.
  const std::string sortNested = "$BEGIN ALL groups$\n$ZOP:LIST:SORT(groups:items, groups:items:n)$\n$END ALL groups$";
  // b and c share the value 10. SORT must therefore keep b in front of c, and UNIFY by value must
  // keep b, the first of the two, and drop c.
  const char* const kData = "b 10 a 9 c 10 d 2 e -3";
  // Numbers sort by value, so -3 comes first and 9 comes before 10, while names sort by character
  // code, which puts "B" ahead of "a". A member may stand for its list: items:name as the first
  // argument sorts items. The key has to be an element of the list being sorted, so a separate
  // INTEGER k is refused. For nested lists, REVERSE of groups moves whole groups and leaves the
  // numbers inside each in their order.
  const struct {
    const char* data; // items.txt; null for the groups
    std::string lines;
    const char* text;
    const char* symbol;
    int line;
    const char* message = nullptr; // a line the error prints
  } cases[] = {
      {kData, "$ZOP:LIST:SORT(items, items:value)$", "e=-3;d=2;a=9;b=10;c=10;.", "", 0},
      {kData, "$ZOP:LIST:SORT(items, items:name)$", "a=9;b=10;c=10;d=2;e=-3;.", "", 0},
      {"b 1 B 2 a 3", "$ZOP:LIST:SORT(items, items:name)$", "B=2;a=3;b=1;.", "", 0},
      {kData, "$ZOP:LIST:SORT(items:name, items:value)$", "e=-3;d=2;a=9;b=10;c=10;.", "", 0},
      {kData, "$ZOP:LIST:UNIFY(items, items:value)$", "b=10;a=9;d=2;e=-3;.", "", 0},
      {kData, "$ZOP:LIST:REVERSE(items)$", "e=-3;d=2;c=10;a=9;b=10;.", "", 0},
      {kData, "$ZOP:LIST:EMPTY(items)$", ".", "", 0},
      {kData, "$ZOP:LIST:SORT(items)$", "", "ERR_DECL_SCRIPT_MACRO_2", 6},
      {kData, "$ZOP:LIST:REVERSE(items, items:value)$", "", "ERR_DECL_SCRIPT_MACRO_2", 6},
      {kData, "$ZOP:LIST:SORT(\"x\", items:value)$", "", "ERR_DECL_SCRIPT_MACRO_3", 6},
      {kData, "$s :: STRING$\n$ZOP:LIST:EMPTY(s)$", "", "ERR_DECL_SCRIPT_MACRO_11", 7},
      {kData, "$k :: INTEGER$\n$ZOP:LIST:SORT(items, k)$", "", "ERR_DECL_SCRIPT_MACRO_10", 7,
       "Parameter k within macro call must be element of list items\n"},
      {nullptr, "", "x: 3 1 2;y: 9 8;.", "", 0},
      {nullptr, sortNested, "x: 1 2 3;y: 8 9;.", "", 0},
      {nullptr, "$ZOP:LIST:REVERSE(groups)$", "y: 9 8;x: 3 1 2;.", "", 0},
      {nullptr, sortNested + "\n$ZOP:LIST:REVERSE(groups)$", "y: 8 9;x: 1 2 3;.", "", 0},
      {nullptr, "$ZOP:LIST:REVERSE(groups:items:n)$", "", "ERR_DECL_SCRIPT_LIST_5", 6,
       "Variable groups:items is a list or element of a list and therefore only available within $BEGIN ALL "
       "groups$"},
      // A nested member assigned where no loop walks its enclosing list: no element is made.
      {nullptr, "$groups:items:n = 5$", "", "ERR_DECL_SCRIPT_LIST_5", 6,
       "Variable groups:items:n is a list or element of a list and therefore only available within $BEGIN ALL "
       "groups:items$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // Null data marks a row on the groups, whose file was written once above. Rows on items
    // rewrite items.txt.
    if (c.data)
      test::WriteBytes(dir / "items.txt", c.data);
    // Both setups are three lines long, which is what lets every row count its own lines from 6.
    const std::string body = (c.data ? items : groups) + c.lines + (c.data ? writeItems : writeGroups) +
                             "\n$d:FILE(\"out.txt\") = out$";
    ProgramResult run = RunMain(body, "", "-zop_overwrite=yes", "out.txt");
    ExpectOutcome(run, c.symbol, c.line, c.text);
    if (c.message) {
      EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
  }
}

TEST_F(ZopGenRun, BuiltIns) {
  // The two GUID calls in the first row end in 1 and 2, so the counter moves on within a run.
  // REPLACE_STREAM goes from left to right and does not use a character twice: in "aaa" the first
  // two become "b" and the last "a" stays. REPLACE2_STREAM replaces the two delimiters together
  // with what stands between them, so "[1]" becomes "#". The number in an escape is decimal: 36 is
  // the dollar sign and 65 is "A".
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"\"$ZOP:GENERATION:VERSION_NUMBER()$ $ZOP:GENERATION:BUILD_NUMBER()$ $ZOP:GENERATION:DATE()$ "
       "$ZOP:GENERATION:TIME()$ $ZOP:GENERATION:GUID()$ $ZOP:GENERATION:GUID()$\"",
       "10.20.30 9999 2100.01.01 01:02:03 4F511F9E_EBD6_4CE9_8938_000000000001 "
       "4F511F9E_EBD6_4CE9_8938_000000000002"},
      {"ZOP:STREAM:REPLACE_STREAM(\"aaa\",\"aa\",\"b\")", "ba"},
      {"ZOP:STREAM:REPLACE2_STREAM(\"x[1]y[2]z\",\"[\",\"]\",\"#\")", "x#y#z"},
      {"ZOP:STREAM:REPLACE2_STREAM(\"x[1]y[2]z\",\"\",\"\",\"#\")", "x[1]y[2]z"},
      // An escape inside a constant string gives the character of its code.
      {"\"a$\\u36$b$\\u65$c\"", "a$bAc"},
      {"ZOP:STREAM:REPLACE_STREAM(\"a$\\u36$b\",\"$\\u36$\",\"-\")", "a-b"},
      {"DUMP(\"lit\")", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string body =
        std::string("$d :: ZOP:DIRECTORY$\n$s :: STREAM = ") + c.value + "$\n$d:FILE(\"s.txt\") = s$";
    ProgramResult run = RunMain(body, "", "-zop_overwrite=yes", "s.txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    EXPECT_EQ(Read("s.txt"), c.text) << run.output;
  }

  // The rows cover a missing argument, a call that yields a value but stands alone as a statement,
  // a directory used as a placeholder, and operands of the wrong kind. The placeholder row shows a
  // message named WARN, and still the run must end with exit code 1 like the others.
  const struct {
    const char* body;
    const char* symbol;
    int line;
    const char* text = ""; // of the message
  } failing[] = {
      {"$s :: STREAM = ZOP:STREAM:REPLACE_STREAM(\"aaa\",\"aa\")$", "ERR_DECL_SCRIPT_MACRO_2", 3},
      {"$ZOP:GENERATION:DATE()$", "ERR_DECL_SCRIPT_MACRO_4", 3},
      {"$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"x $d$\"$", "WARN_DECL_SCRIPT_LIT_3", 4},
      // An operand of the wrong kind is named with its kind, the kind expected and the command.
      {"$d :: ZOP:DIRECTORY$\n$s :: STREAM = ZOP:STREAM:REPLACE_STREAM(\"x\",d,\"b\")$", "ERR_DECL_SCRIPT_MACRO_3", 4,
       "Type ::ZOP:DIRECTORY of parameter d within macro call differs from type ::STREAM of parameter "
       "ZOP:STREAM:REPLACE_STREAM within macro declaration\n"},
      {"$s :: STREAM = ZOP:STREAM:REPLACE_STREAM(7,\"a\",\"b\")$", "ERR_DECL_SCRIPT_MACRO_3", 3,
       "Type ::INTEGER of parameter 7 within macro call differs from type ::STREAM of parameter "
       "ZOP:STREAM:REPLACE_STREAM within macro declaration\n"},
      {"$d :: ZOP:DIRECTORY$\n$s :: STREAM = d:FILE(d)$", "ERR_DECL_SCRIPT_MACRO_3", 4,
       "Type ::ZOP:DIRECTORY of parameter d within macro call differs from type ::STREAM of parameter d:FILE "
       "within macro declaration\n"},
  };
  for (const auto& c : failing) {
    SCOPED_TRACE(c.body);
    ProgramResult run = RunMain(c.body);
    ExpectOnly(run, c.symbol, c.line);
    EXPECT_NE(run.output.find(c.text), std::string::npos) << run.output;
  }
}

// DUMP joins its streams' texts; a constant and an INTEGER add nothing. The console
// shows each operand's text on its own.
TEST_F(ZopGenRun, DumpJoinsStreams) {
  // s is passed twice to show that a repeated operand is dumped again, and the constant and k
  // stand between streams so that their empty parts show in the console text.
  const std::string body = "$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"abc\"$\n$u :: STREAM = \"x y\"$\n"
                           "$k :: INTEGER = 4$\n$t :: STREAM = DUMP(s, \"lit\", k, u, s)$\n$d:FILE(\"t.txt\") = t$";
  ProgramResult run = RunMain(body, "", "-zop_overwrite=yes", "t.txt");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Messages(run.output).empty()) << run.output;
  // Each stream adds its name and type on one line and its text on the next, each ended by a
  // newline.
  EXPECT_EQ(Read("t.txt"), "s::STREAM\nabc\nu::STREAM\nx y\ns::STREAM\nabc\n");
  // The console puts one more newline after each operand, also after those without text. Between
  // "abc" and "u" there are four: one ends the text, and one each follows s, the constant and k.
  EXPECT_NE(run.output.find("s::STREAM\nabc\n\n\n\nu::STREAM\nx y\n\ns::STREAM\nabc\n\n"), std::string::npos)
      << run.output;
}

// A list member written where no loop walks its list: the first element takes the value,
// an empty list gets one element. A nested list needs a loop over its enclosing list, for
// writes, IF and ALL alike; it writes and counts under that loop's current element. Each
// row's lines start at line 7.
TEST_F(ZopGenRun, ListsOutsideTheirLoops) {
  test::WriteBytes(dir / "A.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::A = ::LIST{ a::IDENTIFIER }\n"
                                  "$\n$END ZOP VERSION=\"1.0.0\"$\n");
  test::WriteBytes(dir / "a.txt", "p q r");
  test::WriteBytes(dir / "N.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                                  "::N = ::LIST{ g::IDENTIFIER ':' o::OPTION{ items::LIST{ i::INTEGER } } ';' }\n"
                                  "$\n$END ZOP VERSION=\"1.0.0\"$\n");
  // Group a has two items and group b none at all, since its OPTION is left out. The rows below
  // need both.
  test::WriteBytes(dir / "n.txt", "a: 1 2; b: ;");
  const std::string flat = "$BEGIN ALL la$\n$out += \"<$la:a$>\"$\n$END ALL la$";
  // The brackets are written by the outer loop, so the items show under the group they belong to,
  // and a group without items shows as an empty pair.
  const std::string nested = "$BEGIN ALL n$\n$out += \"$n:g$[\"$\n$BEGIN ALL n:o:items$\n"
                             "$out += \"<$n:o:items:i$>\"$\n$END ALL n:o:items$\n$out += \"]\"$\n$END ALL n$";
  const struct {
    std::string lines;
    const char* text;
    const char* symbol;
    int line;
  } cases[] = {
      {"$la :: A = d:FILE(\"a.txt\")$\n$la:a = \"F\"$\n" + flat, "<F><q><r>", "", 0},
      {"$la :: A = d:FILE(\"a.txt\")$\n$la:a += \"x\"$\n" + flat, "<px><q><r>", "", 0},
      {"$la :: A$\n$la:a = \"F\"$\n" + flat, "<F>", "", 0},
      {"$n :: N = d:FILE(\"n.txt\")$\n" +
           std::string(nested).insert(nested.find("$out"), "$n:o:items:i = 9$\n"),
       "a[<9><2>]b[<9>]", "", 0},
      {"$n :: N = d:FILE(\"n.txt\")$\n$n:o:items:i = 9$\n" + nested, "", "ERR_DECL_SCRIPT_LIST_5", 8},
      {"$n :: N = d:FILE(\"n.txt\")$\n$BEGIN ALL n$\n$BEGIN IF n:o:items$\n$out += \"$n:g$\"$\n"
       "$END IF n:o:items$\n$END ALL n$",
       "a", "", 0},
      {"$n :: N = d:FILE(\"n.txt\")$\n$BEGIN IF n:o:items$\n$out += \"x\"$\n$END IF n:o:items$", "",
       "ERR_DECL_SCRIPT_LIST_5", 8},
      {"$n :: N = d:FILE(\"n.txt\")$\n$BEGIN ALL n:o:items$\n$out += \"x\"$\n$END ALL n:o:items$", "",
       "ERR_DECL_SCRIPT_LIST_5", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ProgramResult run = RunMain("$d :: ZOP:DIRECTORY$\n$::A :: ZOP:TYPE = d:FILE(\"A.zdt\")$\n"
                                "$::N :: ZOP:TYPE = d:FILE(\"N.zdt\")$\n$out :: STREAM$\n" +
                                    c.lines + "\n$d:FILE(\"out.txt\") = out$",
                                "", "-zop_overwrite=yes", "out.txt");
    ExpectOutcome(run, c.symbol, c.line, c.text);
  }
}

// "=" between lists and type instances copies elements and records; the same list on
// both sides changes nothing.
TEST_F(ZopGenRun, ListsAndInstancesAssigned) {
  // Each pair gives a type's name and its declaration, and the name is also that of the file and
  // of the loaded type. Item and Named differ only in the kind of value, INTEGER against STRING,
  // which is enough to make Named unfit for a list of Item.
  const std::vector<std::pair<std::string, std::string>> types = {
      {"Items", "::Items = ::LIST{ name::IDENTIFIER value::INTEGER }"},
      {"Words", "::Words = ::LIST{ w::IDENTIFIER }"},
      {"Item", "::Item = ::SEQUENCE{ name::IDENTIFIER value::INTEGER }"},
      {"Named", "::Named = ::SEQUENCE{ name::IDENTIFIER value::STRING }"},
      {"ItemList", "::ItemList = ::LIST{ item::Item }"},
      {"Groups", "::Groups = ::LIST{ '[' g::IDENTIFIER items::LIST{ n::INTEGER ',' } ']' }"}};
  // Every row shares this setup, and the line numbers expected below are computed from its length,
  // so types and data can be added without touching the rows.
  std::string setup = "$d :: ZOP:DIRECTORY$\n";
  for (const auto& [name, declaration] : types) {
    test::WriteBytes(dir / (name + ".zdt"),
                     "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n" + declaration + "\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
    setup += "$::" + name + " :: ZOP:TYPE = d:FILE(\"" + name + ".zdt\")$\n";
  }
  const std::pair<const char*, const char*> data[] = {{"a", "p 1 q 2 r 3"}, {"b", "x 7 y 8"},
                                                      {"c", "k"},           {"one", "z 9"},
                                                      {"list", "m 4 n 5"},  {"groups", "[x 3,1,2,][y 9,8,]"}};
  for (const auto& [name, text] : data)
    test::WriteBytes(dir / (std::string(name) + ".txt"), text);
  setup += "$a :: Items = d:FILE(\"a.txt\")$\n$b :: Items = d:FILE(\"b.txt\")$\n$c :: Words = d:FILE(\"c.txt\")$\n"
           "$list :: ItemList = d:FILE(\"list.txt\")$\n$groups :: Groups = d:FILE(\"groups.txt\")$\n$out :: STREAM$\n";
  // one and named load the same file under two types. They belong to the rows and not to the setup
  // because both declare the variable one, and they put the statement under test on the row's
  // second line.
  const std::string one = "$one :: Item = d:FILE(\"one.txt\")$\n";
  const std::string named = "$one :: Named = d:FILE(\"one.txt\")$\n";
  const std::string writeA = "\n$BEGIN ALL a$\n$out += \"$a:name$=$a:value$;\"$\n$END ALL a$\n$out += \".\"$";
  const std::string writeC = "\n$BEGIN ALL c$\n$out += \"$c:w$;\"$\n$END ALL c$\n$out += \".\"$";
  const std::string writeList =
      "\n$BEGIN ALL list$\n$out += \"$list:item:name$=$list:item:value$;\"$\n$END ALL list$\n$out += \".\"$";
  const std::string writeOne = "\n$out += \"$one:name$=$one:value$.\"$";
  const std::string writeGroups = "\n$BEGIN ALL groups$\n$out += \"$groups:g$:\"$\n$BEGIN ALL groups:items$\n"
                                  "$out += \" $groups:items:n$\"$\n$END ALL groups:items$\n$out += \";\"$\n"
                                  "$END ALL groups$\n$out += \".\"$";
  // Assigning a list replaces the elements, while assigning an instance to a list appends it: m
  // and n are followed by z. In the other direction an instance can take an element only inside a
  // loop over the list, where the current one is meant, so after the walk it holds the last, n=5.
  // Naming the list or its member item gives the same result there. Lists of different types do
  // not mix, so c can't take b.
  const struct {
    std::string lines; // the first at the line after the setup
    const char* text;
    const char* symbol;
    int line; // counted from the first of lines
  } cases[] = {
      {"$a = b$" + writeA, "x=7;y=8;.", "", 0},
      {"$BEGIN ALL a$\n$a = b$\n$END ALL a$" + writeA, "y=8;.", "", 0}, // pinned: what the walk leaves
      {"$a = a$" + writeA, "p=1;q=2;r=3;.", "", 0},
      {"$c = b$" + writeC, "", "ERR_DECL_SCRIPT_VAR_9", 0},
      {"$groups = groups$" + writeGroups, "x: 3 1 2;y: 9 8;.", "", 0},
      {one + "$list = one$" + writeList, "m=4;n=5;z=9;.", "", 1},
      {named + "$list = one$" + writeList, "", "ERR_DECL_SCRIPT_VAR_10", 1},
      {one + "$one = list$" + writeOne, "", "ERR_DECL_SCRIPT_VAR_10", 1},
      {one + "$BEGIN ALL list$\n$one = list$\n$END ALL list$" + writeOne, "n=5.", "", 0},
      {one + "$BEGIN ALL list$\n$one = list:item$\n$END ALL list$" + writeOne, "n=5.", "", 0},
  };
  const int first = 3 + static_cast<int>(std::count(setup.begin(), setup.end(), '\n'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ProgramResult run = RunMain(setup + c.lines + "\n$d:FILE(\"out.txt\") = out$", "", "-zop_overwrite=yes", "out.txt");
    ExpectOutcome(run, c.symbol, first + c.line, c.text);
  }
}

// Lists declared with an element kind and a size, refilled from text; instances and
// TYPEs loaded from streams.
TEST_F(ZopGenRun, ListsDeclaredAndLoadedFromText) {
  WriteColorTypes();
  test::WriteBytes(dir / "pair.txt", "x = 5");
  test::WriteBytes(dir / "empty.txt", "");
  const std::string pairType = "$tsrc :: STREAM = \"$$BEGIN ZOP VERSION=\"\"1.0.0\"\"$$\\n$$TYPE\\n"
                               "::Pair = ::SEQUENCE{ a::IDENTIFIER '=' b::INTEGER }\\n$$\\n"
                               "$$END ZOP VERSION=\"\"1.0.0\"\"$$\\n\"$\n";
  const std::string setup = kColors + "$out :: STREAM$\n";
  // A list declared with an elementary kind has no named members, and its elements are read under
  // the list's own name, hence l:l.
  const std::string writeL = "\n$BEGIN ALL l$\n$out += \"$l:l$;\"$\n$END ALL l$";
  test::WriteBytes(dir / "Item.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                                     "::Item = ::SEQUENCE{ name::IDENTIFIER '=' value::INTEGER }\n$\n"
                                     "$END ZOP VERSION=\"1.0.0\"$\n");
  // The loop walks colors and items together, with items starting out empty. EXTEND lets it run
  // for all three colours and gives items a place to grow at each step.
  const std::string extend = "$::Item :: ZOP:TYPE = d:FILE(\"Item.zdt\")$\n$items :: Item[]$\n$s :: STREAM$\n"
                             "$BEGIN ALL colors EXTEND items$\n";
  const std::string extendEnd = "\n$END ALL colors EXTEND items$\n$BEGIN ALL items$\n"
                                "$out += \"$items:name$=$items:value$;\"$\n$END ALL items$";
  // A list with a size starts with default elements, 0 for INTEGER and FALSE for BOOL, and the
  // size may be a variable if it is an INTEGER. Text assigned to an INTEGER list is split into its
  // elements. The text in tsrc declares Pair, so loading it under the name Other is an error. In
  // the last two rows each of the three steps adds one item: the stream row takes the colour's
  // name into its text, while the file row reads the same x = 5 three times.
  const struct {
    std::string lines; // the first at the line after the setup
    const char* text;
    const char* symbol;
    int line; // counted from the first of lines
    const char* detail = "";
  } cases[] = {
      {"$l :: INTEGER[3]$" + writeL, "0;0;0;", "", 0},
      {"$n :: INTEGER = 2$\n$l :: BOOL[n]$" + writeL, "FALSE;FALSE;", "", 0},
      {"$s :: STRING = \"2\"$\n$l :: BOOL[s]$", "", "ERR_DECL_SCRIPT_VAR_14", 1, "Variable s must be of type ::INTEGER"},
      {"$l :: INTEGER[]$\n$l = \"3 1 2\"$" + writeL, "3;1;2;", "", 0},
      {"$l :: STREAM[]$\n$s :: STREAM = \"\"$\n$l = s$" + writeL, ";", "", 0},
      {"$l :: SEQUENCE[]$", "", "ERR_DECL_SCRIPT_ELSE_2", 0,
       "Feature \"SEQUENCE[]\" not available within this version of zopGen.exe"},
      {"$l :: ZOP:DIRECTORY[]$", "", "ERR_DECL_SCRIPT_ELSE_2", 0, "Feature \"ZOP:DIRECTORY[]\" not available"},
      {"$l :: Colors[]$", "", "ERR_EXEC_SCRIPT_MACRO_9", 0,
       "Missing further implementation for command CreateInstanceOfLoadedType "},
      {"$l :: Nope[]$", "", "ERR_DECL_SCRIPT_VAR_3", 0},
      {"$src :: STREAM = \"Cyan Magenta\"$\n$more :: Colors = src$\n$BEGIN ALL more$\n$out += \"$more:name$;\"$\n"
       "$END ALL more$",
       "Cyan;Magenta;", "", 0},
      {pairType + "$::Pair :: ZOP:TYPE = tsrc$\n$p :: Pair = d:FILE(\"pair.txt\")$\n$out += \"$p:a$=$p:b$\"$", "x=5",
       "", 0},
      {pairType + "$::Other :: ZOP:TYPE = tsrc$", "", "ERR_DECL_SCRIPT_VAR_11", 1},
      {"$e :: Colors = d:FILE(\"empty.txt\")$", "", "ERR_EXEC_SCRIPT_FILE_8", 0},
      // Each step of a double loop appends what the load parsed to the second list.
      {extend + "$s = \"$colors:name$ = 1\"$\n$items = s$" + extendEnd, "Red=1;Green=1;Blue=1;", "", 0},
      {extend + "$items = d:FILE(\"pair.txt\")$" + extendEnd, "x=5;x=5;x=5;", "", 0},
  };
  const int first = 3 + static_cast<int>(std::count(setup.begin(), setup.end(), '\n'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    ProgramResult run = RunMain(setup + c.lines + "\n$d:FILE(\"out.txt\") = out$", "", "-zop_overwrite=yes", "out.txt");
    ExpectOutcome(run, c.symbol, first + c.line, c.text);
    EXPECT_NE(run.output.find(c.detail), std::string::npos) << run.output;
  }

  // A refill that leaves input unread fails the run.
  ProgramResult run = RunMain(setup + "$l :: INTEGER[]$\n$l = \"3 1 2\"$\n$l = \"1 x\"$");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_PARSE_TYPE_CAT_3"}) << run.output;

  // A TYPE from a stream is reported as parsed and named in the run log.
  test::WriteBytes(dir / "m.zop", Main(setup + pairType + "$::Pair :: ZOP:TYPE = tsrc$"));
  // The command is built here because Run removes zopgen_logfile from the environment, and this
  // check needs it set to yes.
  run = test::RunShell("cd " + Quote(dir.path()) + " && env -u TZ zopgen_logfile=yes zop_regression_test=yes " +
                       Quote(ZopGenPath()) + " m.zop -zop_overwrite=yes </dev/null");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Parsing Stream tsrc\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Type Parsed Successfully. \n"), std::string::npos) << run.output;
  // The log is named after the script and lies in a folder of its own beside it. Its lines end in
  // CR LF, unlike those of the console text checked above.
  const std::string log = Read("LogFiles/m.zop.log.txt");
  EXPECT_NE(log.find("\r\nType Schema:\r\n"), std::string::npos) << log;
}

// An instance reloaded a thousand times, from a file and from a stream in turn: each
// load replaces the last, and what the replaced ones held is freed (the sanitized build
// fails the run on a leak).
TEST_F(ZopGenRun, InstanceReloadedInALoop) {
  test::WriteBytes(dir / "pair.txt", "x = 5");
  // The list l serves only as a counter of 1000 steps. Each step loads y = 7 from the stream and
  // then x = 5 from the file and adds both numbers, so seen ends at 1000 * 12 = 12000, and p still
  // holds the last load, x=5. A load that was skipped or kept the old value would change the sum.
  const std::string body = "$d :: ZOP:DIRECTORY$\n$tsrc :: STREAM = \"$$BEGIN ZOP VERSION=\"\"1.0.0\"\"$$\\n$$TYPE\\n"
                           "::Pair = ::SEQUENCE{ a::IDENTIFIER '=' b::INTEGER }\\n$$\\n"
                           "$$END ZOP VERSION=\"\"1.0.0\"\"$$\\n\"$\n$::Pair :: ZOP:TYPE = tsrc$\n"
                           "$p :: Pair = d:FILE(\"pair.txt\")$\n$src :: STREAM = \"y = 7\"$\n"
                           "$l :: INTEGER[1000]$\n$n :: INTEGER = 0$\n$seen :: INTEGER = 0$\n"
                           "$BEGIN ALL l$\n$p = src$\n$seen = seen + p:b$\n$p = d:FILE(\"pair.txt\")$\n"
                           "$seen = seen + p:b$\n$n = n + 1$\n$END ALL l$\n"
                           "$out :: STREAM = \"$p:a$=$p:b$ $n$ $seen$\"$\n$d:FILE(\"out.txt\") = out$";
  const ProgramResult run = RunMain(body);
  // A failure shows only the last 4000 characters, as a thousand loads can print a great deal. The
  // comparison keeps the subtraction from going below zero, where the unsigned result would be a
  // huge offset.
  EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
  EXPECT_TRUE(Messages(run.output).empty());
  EXPECT_EQ(Read("out.txt"), "x=5 1000 12000");
}

// A TYPE file uses the types that MAIN loaded before it; what it imports keeps its whole
// structure, recursions included. Each row loads its files in order and parses v.txt by
// the last one.
TEST_F(ZopGenRun, TypesImportedFromMain) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  // R names only T, but T needs U, and U contains itself. Parsing by R therefore works only if the
  // import brought along the inner type and its recursion as well.
  const Files nested = {{"T", "::T = ::SEQUENCE{ n::IDENTIFIER e::U }\n"
                              "::U = ::SEQUENCE{ '(' o::OPTION{ inner::U } ')' }"},
                        {"R", "::R = ::SEQUENCE{ t::T ';' }"}};
  // The order of files is the order of loading, and a file may use only what stands before it. In
  // the row that does not close, three brackets open and two close, so the parser meets ";" where
  // it needs ")" and the run must fail. The last row's root is itself recursive: "((7))" goes
  // through the bracket branch twice before it reaches the number.
  const struct {
    const char* what;
    Files files;
    const char* data;
    const char* out; // the text written
    const char* expected;
    const char* symbol = "";
  } cases[] = {
      {"one import",
       {{"B", "::B = ::SEQUENCE{ x::IDENTIFIER '=' y::INTEGER }"}, {"R", "::R = ::SEQUENCE{ b::B ';' }"}},
       "k = 5;",
       "$v:b:x$/$v:b:y$",
       "k/5"},
      {"a chain of three",
       {{"A", "::A = ::SEQUENCE{ '<' n::INTEGER '>' }"},
        {"B", "::B = ::SEQUENCE{ a::A '+' }"},
        {"C", "::C = ::SEQUENCE{ b::B ';' }"}},
       "<4> + ;",
       "$v:b:a:n$",
       "4"},
      {"a sub-type recursion", nested, "a ((()));", "$v:t:n$/$v:t:e$", "a/((()))"},
      {"a sub-type recursion that the data does not close", nested, "a ((());", "", "", "ERR_PARSE_TYPE_LIT_2"},
      {"a recursive root",
       {{"E", "::E = ::CHOICE{ num::INTEGER g::SEQUENCE{ '(' inner::E ')' } }"},
        {"S", "::S = ::SEQUENCE{ e::E ';' }"}},
       "((7));",
       "$v:e$",
       "((7))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string body = "$d :: ZOP:DIRECTORY$\n";
    // Writes each file and adds its load statement in the same pass, so the script loads them in
    // the order given.
    for (const auto& [name, declarations] : c.files) {
      test::WriteBytes(dir / (name + ".zdt"),
                       "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n" + declarations + "\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
      body += "$::" + name + " :: ZOP:TYPE = d:FILE(\"" + name + ".zdt\")$\n";
    }
    test::WriteBytes(dir / "v.txt", c.data);
    // v takes the type of the last file, which pulls in the others. The row's out text is placed
    // inside a script string, where its placeholders are filled from v.
    body += "$v :: " + c.files.back().first + " = d:FILE(\"v.txt\")$\n$o :: STREAM = \"" + c.out +
            "\"$\n$d:FILE(\"out.txt\") = o$";
    ProgramResult run = RunMain(body, "", "-zop_overwrite=yes", "out.txt");
    if (*c.symbol) {
      ExpectOnly(run, c.symbol, 1); // the line of the data
      continue;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    EXPECT_EQ(Read("out.txt"), c.expected) << run.output;
  }
}

// An element whose type is the root type reads as the text of the levels below it, in a
// list element as well as outside lists; as a placeholder in a text it is no elementary
// value.
TEST_F(ZopGenRun, RecursiveElementsReadAsTheirText) {
  // The four types reach the recursion in different ways: through an element of a root list,
  // through a list inside a sequence, with no list at all, and through one branch of a choice.
  const std::string inList = "::T = ::LIST{ label::IDENTIFIER sub::OPTION{ '[' inner::T ']' } }";
  const std::string inNestedList =
      "::T = ::SEQUENCE{ items::LIST{ label::IDENTIFIER sub::OPTION{ '[' inner::T ']' } } }";
  const std::string outsideLists = "::T = ::SEQUENCE{ label::IDENTIFIER sub::OPTION{ '[' inner::T ']' } }";
  const std::string call = "::T = ::CHOICE{ call::SEQUENCE{ fn::IDENTIFIER '(' arg::T ')' } word::IDENTIFIER }";
  // The text of inner leaves out the brackets that belong to the level above and keeps the spacing
  // of the data: "File [ New [ a ] ]" gives "New [ a ]", and "f(g(h))" gives "g(h)". An element
  // without the option, such as Two in the second row, gives empty text and no message. The last
  // two rows read the same member, once by assignment, which works, and once as a placeholder,
  // which ends the run.
  const struct {
    std::string type;
    const char* data;
    std::string lines; // the first at line 8
    const char* text;
    const char* symbol = "";
    int line = 0;
  } cases[] = {
      {outsideLists, "File [ New [ a ] ]", "$s = x:sub:inner$\n$out = s + \"|\" + x:sub:inner$",
       "New [ a ]|New [ a ]"},
      {inList, "File [ New [ a ] ] Two",
       "$BEGIN ALL x$\n$s = x:sub:inner$\n$out += \"<$x:label$:$s$>\" + x:sub:inner + \";\"$\n$END ALL x$",
       "<File:New [ a ]>New [ a ];<Two:>;"},
      {inNestedList, "File [ New [ a ] ] Two [ b ]",
       "$BEGIN ALL x:items$\n$s = x:items:sub:inner$\n$out += \"<$s$>\"$\n$END ALL x:items$",
       "<New [ a ]><b>"},
      {call, "f(g(h))", "$s = x:call:arg$\n$out = s$", "g(h)"},
      {call, "f(g(h))", "$out = \"$x:call:arg$\"$", "", "WARN_DECL_SCRIPT_LIT_3", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " on " + c.data);
    test::WriteBytes(dir / "T.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n" + c.type + "\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
    test::WriteBytes(dir / "x.txt", c.data);
    ProgramResult run = RunMain("$d :: ZOP:DIRECTORY$\n$::T :: ZOP:TYPE = d:FILE(\"T.zdt\")$\n"
                                "$x :: T = d:FILE(\"x.txt\")$\n$out :: STREAM$\n$s :: STREAM$\n" +
                                    c.lines + "\n$d:FILE(\"out.txt\") = out$",
                                "", "-zop_overwrite=yes", "out.txt");
    ExpectOutcome(run, c.symbol, c.line, c.text);
  }
}

} // namespace
} // namespace zop
