// zopGen running PATTERN and SCRIPT macros end to end: loads from files and streams, calls
// as statements, values, texts and conditions, the texts around a body and its line ends,
// the trace lines, and the errors of loads and calls.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

// A source of kind ("PATTERN", "SCRIPT" or "MAIN") declared as declaration with body.
std::string Source(const std::string& kind, const std::string& declaration, const std::string& body,
                   const std::string& before = "", const std::string& after = "") {
  return before + "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + kind + " " + declaration + "$\n" + body + "\n$END " +
         kind + " " + declaration + "$\n" + after + "$END ZOP VERSION=\"1.0.0\"$\n";
}

// Line 3 of every MAIN: the script's folder.
const std::string kDirectory = "$d :: ZOP:DIRECTORY$\n";

// Positions of the lines in the console output, in the order given; npos from the first
// missing line on.
std::vector<std::size_t> Positions(const std::string& output, const std::vector<std::string>& lines) {
  std::vector<std::size_t> at;
  std::size_t from = 0;
  for (const std::string& line : lines) {
    from = from == std::string::npos ? from : output.find(line, from);
    at.push_back(from);
  }
  return at;
}

void ExpectInOrder(const std::string& output, const std::vector<std::string>& lines) {
  const std::vector<std::size_t> at = Positions(output, lines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(at[i], std::string::npos) << "missing or out of order: " << lines[i] << "\n" << output;
}

class ZopGenMacros : public ::testing::Test {
protected:
  ZopGenMacros() {
    Write("Colors.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Colors = ::LIST{ name::IDENTIFIER }\n$\n"
                        "$END ZOP VERSION=\"1.0.0\"$\n");
    Write("colors.txt", "Red Green Blue");
    Write("Item.zpt", Source("PATTERN", "Item(#n::STREAM)", "<$n$>"));
  }

  void Write(const std::string& name, const std::string& bytes) { test::WriteBytes(dir / name, bytes); }
  std::string Read(const std::string& name) const {
    return std::filesystem::exists(dir / name) ? test::ReadBytes(dir / name) : "(none)";
  }

  // m.zop declared MAIN m(parameters) with body, run in regression mode after removing
  // output.
  ProgramResult RunMain(const std::string& body, const std::string& parameters = "",
                        const std::string& arguments = "-zop_overwrite=yes", const std::string& output = "out.txt",
                        const std::string& input = "") {
    std::filesystem::remove(dir / output);
    Write("m.zop", Source("MAIN", "m(" + parameters + ")", body));
    const std::string command = "cd " + Quote(dir.path()) +
                                " && env -u TZ -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                                environment +
                                (parent.empty() ? "" : Quote(std::string(LAUNCHER_DIR) + "/" + parent) + " ") +
                                Quote(ZopGenPath()) + " m.zop " + arguments;
    return test::RunShell(input.empty() ? command + " </dev/null"
                                        : "printf '%s' " + Quote(input) + " | { " + command + "; }");
  }

  // Exit 0 without messages and out.txt holding text; or exit 1 with the one message
  // symbol whose text contains detail.
  void ExpectOutcome(const ProgramResult& run, const std::string& symbol, const std::string& text,
                     const std::string& detail = "") {
    if (symbol.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_TRUE(Messages(run.output).empty()) << run.output;
      EXPECT_EQ(Read("out.txt"), text) << run.output;
      return;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{symbol}) << run.output;
    EXPECT_NE(run.output.find(detail), std::string::npos) << detail << "\n" << run.output;
  }

  test::TempDir dir;
  std::string parent; // the launcher zopGen runs under; none when empty
  std::string environment; // further settings, each followed by a blank
};

// A pattern inside a pattern: the texts before and after the declaration, "$$" and the
// continue-line marker; the inner one runs at depth 3 and loses its last line end, one
// called from MAIN gets a line end in front that its first line end takes. Also a call
// named by a literal, and the trace lines on the console and for the editor.
TEST_F(ZopGenMacros, NestedPatternsFromFiles) {
  Write("Outer.zpt", Source("PATTERN", "Outer(#a::STREAM, #b::STREAM)", "items: $Item(a)$, $Item(b)$ cost $$5 $/$\n(end)",
                            "// generated\n", "// end of items\n"));
  Write("Lit.zpt", Source("PATTERN", "Lit(#v::STREAM)", "$\"Item(\"\"$v$\"\")\"$"));
  const std::string loads = kDirectory + "$Item() :: ZOP:PATTERN = d:FILE(\"Item.zpt\")$\n"
                                         "$Outer() :: ZOP:PATTERN = d:FILE(\"Outer.zpt\")$\n"
                                         "$Lit() :: ZOP:PATTERN = d:FILE(\"Lit.zpt\")$\n";
  const struct {
    const char* statement;
    const char* text;
  } cases[] = {
      {"$d:FILE(\"out.txt\") = Outer(a, b)$",
       "// generated\r\nitems: <x>, <y> cost $5 (end)\r\n// end of items"},
      {"$s :: STREAM = Item(a)$\n$d:FILE(\"out.txt\") = s$", "<x>\r\n"},
      {"$s :: STREAM = \"[$Item(a)$]\"$\n$d:FILE(\"out.txt\") = s$", "[<x>\r\n]"},
      {"$s :: STREAM = Lit(b)$\n$d:FILE(\"out.txt\") = s$", "<y>\r\n"}, // a literal macro calls Item
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    ProgramResult run = RunMain(loads + c.statement, "#a::STREAM, #b::STREAM", "a=x b=y -zop_overwrite=yes");
    ExpectOutcome(run, "", c.text);
    EXPECT_NE(run.output.find("Macro Pattern File Parsed Successfully. \n"), std::string::npos) << run.output;
  }
  ProgramResult run = RunMain(loads + cases[0].statement, "#a::STREAM, #b::STREAM", "a=x b=y -zop_overwrite=yes");
  ExpectInOrder(run.output, {"\nCall     Outer(a, b)\n", "\nCall     Item(a)\n", "\nReturn   Item(#n::STREAM)\n",
                             "\nCall     Item(b)\n", "\nReturn   Item(#n::STREAM)\n",
                             "\nReturn   Outer(#a::STREAM, #b::STREAM)\n", "File: " + (dir / "out.txt")});

  // Under the editor each trace line is a plain-text record in light cyan.
  parent = "zopEdit";
  run = RunMain(loads + cases[0].statement, "#a::STREAM, #b::STREAM", "a=x b=y -zop_overwrite=yes");
  std::vector<test::Record> records;
  ASSERT_TRUE(test::ParseRecords(test::DecodeUtf16Le(run.output), records));
  std::vector<std::u16string> traces;
  for (const test::Record& record : records)
    if (record.text.find(u"Call ") != std::u16string::npos || record.text.find(u"Return ") != std::u16string::npos) {
      EXPECT_EQ(record.fields[0], u"3");
      EXPECT_EQ(record.fields[1], u"16776960");
      traces.push_back(record.text);
    }
  EXPECT_EQ(traces, (std::vector<std::u16string>{u"\nCall     Outer(a, b)\n", u"\nCall     Item(a)\n",
                                                 u"\nReturn   Item(#n::STREAM)\n", u"\nCall     Item(b)\n",
                                                 u"\nReturn   Item(#n::STREAM)\n",
                                                 u"\nReturn   Outer(#a::STREAM, #b::STREAM)\n"}));
}

// A SCRIPT with '&' and '#' parameters changes the caller's stream and drops its own
// text; a pattern loaded from a stream; list members passed inside a loop arrive with
// the current element. Decorate's constant with a placeholder needs the term pass also
// when the script comes from a stream.
TEST_F(ZopGenMacros, ScriptsStreamPatternsAndListMembers) {
  const std::string decorate = Source("SCRIPT", "Decorate(&s::STREAM, #tag::STREAM)",
                                      "this text is dropped\n$t :: STREAM = \"[$tag$] \"$\n$t += s$\n"
                                      "$s = ZOP:STREAM:REPLACE_STREAM(t, \"o\", \"0\")$");
  Write("Decorate.zsc", decorate);
  Write("Case.zpt", Source("PATTERN", "Case(#c::IDENTIFIER)", "    case $c$: return \"$c$\";"));
  const std::string rest =
      "$Case() :: ZOP:PATTERN = d:FILE(\"Case.zpt\")$\n"
      "$::Colors :: ZOP:TYPE = d:FILE(\"Colors.zdt\")$\n$colors :: Colors = d:FILE(\"colors.txt\")$\n"
      "$src :: STREAM = \"$$BEGIN ZOP VERSION=\"\"1.0.0\"\"$$\\n$$BEGIN PATTERN Greet(#n::STREAM)$$\\nHi $$n$$!\\n"
      "$$END PATTERN Greet(#n::STREAM)$$\\n$$END ZOP VERSION=\"\"1.0.0\"\"$$\\n\"$\n"
      "$Greet() :: ZOP:PATTERN = src$\n$name :: STREAM = who$\n$Decorate(name, \"hello\")$\n"
      "$out :: STREAM = Greet(name)$\n$BEGIN ALL colors$\n$out += Case(colors:name)$\n$END ALL colors$\n"
      "$d:FILE(\"out.txt\") = out$";
  const std::string fromFile = "$Decorate() :: ZOP:SCRIPT = d:FILE(\"Decorate.zsc\")$\n";
  const std::string fromStream =
      "$decorate :: STREAM = d:FILE(\"Decorate.zsc\")$\n$Decorate() :: ZOP:SCRIPT = decorate$\n";
  for (const std::string& load : {fromFile, fromStream}) {
    SCOPED_TRACE(load);
    ProgramResult run = RunMain(kDirectory + load + rest, "#who::STREAM", "who=world -zop_overwrite=yes");
    ExpectOutcome(run, "",
                  "Hi [hell0] w0rld!\r\n    case Red: return \"Red\";\r\n    case Green: return \"Green\";\r\n"
                  "    case Blue: return \"Blue\";\r\n");
    EXPECT_EQ(run.output.find("this text is dropped"), std::string::npos) << run.output;
    ExpectInOrder(run.output, {"Parsing Stream src\n", "Macro Pattern Parsed Successfully. \n",
                               "\nCall     Decorate(name, \"hello\")\n",
                               "\nReturn   Decorate(&s::STREAM, #tag::STREAM)\n"});
    EXPECT_NE(run.output.find("Macro Script " + std::string(load == fromFile ? "File " : "") +
                              "Parsed Successfully. \n"),
              std::string::npos)
        << run.output;
  }
}

// Type instances and lists go into macros and come back: a pattern loops over an instance
// parameter, which MAIN finds under its own name afterwards; a script assigns one list
// parameter from another; '#', overlapping arguments and a nested list outside its loop
// are refused.
TEST_F(ZopGenMacros, InstancesAndListsPassThroughMacros) {
  Write("Enum.zpt", Source("PATTERN", "Enum(#ename::STREAM, #colors::Colors)",
                           "enum $ename$ {\n$BEGIN ALL colors$\n    $colors:name$$BEGIN SEPARATOR$,$END SEPARATOR$\n"
                           "$END ALL colors$\n};"));
  const std::string colors =
      kDirectory + "$::Colors :: ZOP:TYPE = d:FILE(\"Colors.zdt\")$\n$Enum() :: ZOP:PATTERN = d:FILE(\"Enum.zpt\")$\n"
                   "$colors :: Colors = d:FILE(\"colors.txt\")$\n$d:FILE(\"$ename$.h\") = Enum(ename, colors)$\n"
                   "$out :: STREAM$\n$BEGIN ALL colors$\n$out += colors:name$\n$END ALL colors$\n"
                   "$d:FILE(\"out.txt\") = out$";
  ProgramResult run = RunMain(colors, "#ename::STREAM", "ename=Color -zop_overwrite=yes");
  ExpectOutcome(run, "", "RedGreenBlue");
  EXPECT_EQ(Read("Color.h"), "enum Color {\r\n    Red,\r\n    Green,\r\n    Blue\r\n};\r\n");
  ExpectInOrder(run.output, {"Macro Pattern File Parsed Successfully. \n", "\nCall     Enum(ename, colors)\n",
                             "\nReturn   Enum(#ename::STREAM, #colors::Colors)\n",
                             "File: " + dir.path() + "/Color.h"});

  // Two members of one element, each to a parameter of its own kind.
  Write("Items.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Items = ::LIST{ name::IDENTIFIER value::INTEGER }\n"
                     "$\n$END ZOP VERSION=\"1.0.0\"$\n");
  Write("items.txt", "b 10 a -9");
  Write("Pair.zpt", Source("PATTERN", "Pair(#n::IDENTIFIER, #v::INTEGER)", "$n$=$v$;"));
  run = RunMain(kDirectory + "$::Items :: ZOP:TYPE = d:FILE(\"Items.zdt\")$\n$items :: Items = d:FILE(\"items.txt\")$\n"
                             "$Pair() :: ZOP:PATTERN = d:FILE(\"Pair.zpt\")$\n$out :: STREAM$\n$BEGIN ALL items$\n"
                             "$out += Pair(items:name, items:value)$\n$END ALL items$\n$d:FILE(\"out.txt\") = out$");
  ExpectOutcome(run, "", "b=10;\r\na=-9;\r\n");

  Write("Names.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Names = ::LIST{ n::IDENTIFIER }\n$\n"
                     "$END ZOP VERSION=\"1.0.0\"$\n");
  Write("a.txt", "Ann Bob");
  Write("b.txt", "Cy Dee Eve");
  const std::string names = kDirectory + "$::Names :: ZOP:TYPE = d:FILE(\"Names.zdt\")$\n"
                                         "$Copy() :: ZOP:SCRIPT = d:FILE(\"Copy.zsc\")$\n"
                                         "$a :: Names = d:FILE(\"a.txt\")$\n$b :: Names = d:FILE(\"b.txt\")$\n";
  const std::string writeBoth = "\n$out :: STREAM$\n$BEGIN ALL a$\n$out += \"$a:n$;\"$\n$END ALL a$\n"
                                "$BEGIN ALL b$\n$out += \"[$b:n$]\"$\n$END ALL b$\n$d:FILE(\"out.txt\") = out$";
  Write("Groups.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                      "::Groups = ::LIST{ '[' g::IDENTIFIER members::LIST{ m::IDENTIFIER ',' } ']' }\n$\n"
                      "$END ZOP VERSION=\"1.0.0\"$\n");
  Write("groups.txt", "[x p,q,][y r,]");
  Write("Count.zsc", Source("SCRIPT", "Count(&n::STREAM, #members::LIST)", "$n += \"+\"$"));
  Write("Show.zpt", Source("PATTERN", "Show(#l::LIST)", "$BEGIN ALL l$<$l:m$>$END ALL l$"));
  Write("Upd.zsc", Source("SCRIPT", "Upd(&l::LIST)", "$BEGIN ALL l$\n$l:m = \"z\"$\n$END ALL l$"));
  const std::string groups = kDirectory + "$::Groups :: ZOP:TYPE = d:FILE(\"Groups.zdt\")$\n"
                                          "$groups :: Groups = d:FILE(\"groups.txt\")$\n"
                                          "$Count() :: ZOP:SCRIPT = d:FILE(\"Count.zsc\")$\n"
                                          "$Show() :: ZOP:PATTERN = d:FILE(\"Show.zpt\")$\n"
                                          "$Upd() :: ZOP:SCRIPT = d:FILE(\"Upd.zsc\")$\n$out :: STREAM$\n";
  const std::string eachGroup = "$BEGIN ALL groups$\n$out += \"$groups:g$:\"$\n$BEGIN ALL groups:members$\n"
                                "$out += groups:members:m$\n$END ALL groups:members$\n$END ALL groups$\n";
  const struct {
    const char* copy; // Copy.zsc's declaration; null for the groups
    std::string statements;
    const char* text;
    const char* symbol;
    const char* detail;
  } cases[] = {
      {"Copy(&dst::Names, #src::Names)", names + "$Copy(a, b)$" + writeBoth, "Cy;Dee;Eve;[Cy][Dee][Eve]", "", ""},
      {"Copy(#dst::Names, #src::Names)", names + "$Copy(a, b)$" + writeBoth, "", "ERR_DECL_SCRIPT_PARAM_10",
       "Parameter  dst is a const reference (#) and therefore can not be changed."},
      {"Copy(&dst::Names, #src::Names)", names + "$Copy(a, a)$" + writeBoth, "", "ERR_DECL_SCRIPT_MACRO_8",
       "value of a"},
      {nullptr, groups + "$Count(out, groups:members)$", "", "ERR_DECL_SCRIPT_LIST_5",
       "Variable groups:members is a list or element of a list and therefore only available within $BEGIN ALL "
       "groups:members$"},
      {nullptr,
       groups + "$BEGIN ALL groups$\n$Count(out, groups:members)$\n$END ALL groups$\n$d:FILE(\"out.txt\") = out$", "++",
       "", ""},
      // The body loops over a list parameter: its own copy, or the caller's list again.
      {nullptr,
       groups + "$BEGIN ALL groups$\n$out += Show(groups:members)$\n$END ALL groups$\n$d:FILE(\"out.txt\") = out$",
       "<p><q>\r\n<r>\r\n", "", ""},
      {nullptr, groups + "$BEGIN ALL groups$\n$Upd(groups:members)$\n$END ALL groups$\n" + eachGroup +
                    "$d:FILE(\"out.txt\") = out$",
       "x:zzy:z", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statements);
    if (c.copy)
      Write("Copy.zsc", Source("SCRIPT", c.copy, "$dst = src$"));
    ExpectOutcome(RunMain(c.statements), c.symbol, c.text, c.detail);
  }
}

// One element of a list goes to a macro through its sub-type, whatever category the
// sub-type's root is; the body reaches the element's members and nested lists.
TEST_F(ZopGenMacros, ListElementsPassWhateverTheirRoot) {
  Write("Show.zpt", Source("PATTERN", "Show(#e::Item)", "$e$|$e:n$|$BEGIN ALL e:tags$<$e:tags:t$>$END ALL e:tags$"));
  const struct {
    const char* root;
    const char* data;
    const char* text;
  } cases[] = {
      {"::SEQUENCE{ n::IDENTIFIER tags::LIST{ t::INTEGER } ';' }", "a 1 2; b 3;", "a 1 2;|a|<1><2>\r\nb 3;|b|<3>\r\n"},
      {"::LINE{ n::IDENTIFIER tags::LIST{ t::INTEGER } }", "a 1 2\nb 3\n", "a 1 2|a|<1><2>\r\nb 3|b|<3>\r\n"},
      {"::CHOICE{ n::INTEGER tags::LIST{ t::IDENTIFIER '.' } }", "7 x.y.", "7|7|\r\nx.y.|0|<x><y>\r\n"},
      {"::OPTION{ n::IDENTIFIER '!' tags::LIST{ t::INTEGER } }", "a! 1 b! 2 3", "a! 1|a|<1>\r\nb! 2 3|b|<2><3>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    Write("Items.zdt", std::string("$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Items = ::LIST{ e::Item }\n::Item = ") +
                           c.root + "\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
    Write("items.txt", c.data);
    ExpectOutcome(RunMain(kDirectory + "$::Items :: ZOP:TYPE = d:FILE(\"Items.zdt\")$\n"
                                       "$items :: Items = d:FILE(\"items.txt\")$\n"
                                       "$Show() :: ZOP:PATTERN = d:FILE(\"Show.zpt\")$\n$out :: STREAM$\n"
                                       "$BEGIN ALL items$\n$out += Show(items:e)$\n$END ALL items$\n"
                                       "$d:FILE(\"out.txt\") = out$"),
                  "", c.text);
  }
}

// A member of a '#' instance or list is refused where it is assigned, whatever the caller
// calls its variable; through '&', or in the macro's own instance, it changes.
TEST_F(ZopGenMacros, MembersOfConstInstancesAreRefused) {
  Write("Order.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Order = ::SEQUENCE{ item::IDENTIFIER qty::INTEGER }\n"
                     "$\n$END ZOP VERSION=\"1.0.0\"$\n");
  Write("order.txt", "apple 5");
  Write("Up.zpt", Source("PATTERN", "Up(#colors::Colors)",
                         "$BEGIN ALL colors$\n$colors:name = \"x\"$\n<$colors:name$>\n$END ALL colors$"));
  const std::string loads =
      kDirectory + "$::Order :: ZOP:TYPE = d:FILE(\"Order.zdt\")$\n$::Colors :: ZOP:TYPE = d:FILE(\"Colors.zdt\")$\n"
                   "$Check() :: ZOP:SCRIPT = d:FILE(\"Check.zsc\")$\n$Up() :: ZOP:PATTERN = d:FILE(\"Up.zpt\")$\n"
                   "$o :: Order = d:FILE(\"order.txt\")$\n$colors :: Colors = d:FILE(\"colors.txt\")$\n"
                   "$note :: STREAM$\n";
  const std::string writeOrder = "$Check(o, note)$\n$d:FILE(\"out.txt\") = \"$o:item$ $o:qty$ $note$\"$";
  const std::string writeColors = "$s :: STREAM = Up(colors)$\n$BEGIN ALL colors$\n$s += colors:name$\n"
                                  "$END ALL colors$\n$d:FILE(\"out.txt\") = s$";
  const std::string refused = " is a const reference (#) and therefore can not be changed.\n\n";
  const struct {
    const char* check; // Check.zsc's declaration
    const char* body;
    std::string statements;
    const char* text;
    const char* symbol;
    std::string shown; // the message's text, the line it shows and where
  } cases[] = {
      {"Check(#order::Order, &note::STREAM)", "$note = \"checked\"$\n$order:qty = 0$", writeOrder, "", 
       "ERR_DECL_SCRIPT_PARAM_10",
       "Parameter  order:qty" + refused + "$order:qty = 0$\n^\nAt line 4 of Script " + (dir / "Check.zsc")},
      {"Check(&order::Order, &note::STREAM)", "$note = \"checked\"$\n$order:qty = 0$", writeOrder,
       "apple 0 checked", "", ""},
      {"Check(#order::Order, &note::STREAM)",
       "$mine :: Order = order$\n$mine:qty = 0$\n$note = \"$mine:qty$ of $order:qty$\"$", writeOrder,
       "apple 5 0 of 5", "", ""},
      {"Check(#order::Order, &note::STREAM)", "", writeColors, "", "ERR_DECL_PATTERN_PARAM_10",
       "Parameter colors:name is  const reference (#) and therefore can not be changed.\n\n"
       "$colors:name = \"x\"$\n^\nAt line 4 of Pattern " + (dir / "Up.zpt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.check) + c.body + c.statements);
    Write("Check.zsc", Source("SCRIPT", c.check, c.body));
    ExpectOutcome(RunMain(loads + c.statements), c.symbol, c.text, c.shown);
  }
}

// A '#' parameter, or a member of one, stays constant when the macro passes it on: refused
// at the call to a '&' parameter, before the callee runs; to a '#' parameter it arrives,
// and the macro's own copy or a '&' parameter may be passed to '&'.
TEST_F(ZopGenMacros, ConstParametersPassedOnStayConstant) {
  Write("Order.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Order = ::SEQUENCE{ item::IDENTIFIER qty::INTEGER }\n"
                     "$\n$END ZOP VERSION=\"1.0.0\"$\n");
  Write("order.txt", "apple 5");
  Write("SetQty.zsc", Source("SCRIPT", "SetQty(&o::Order)", "$o:qty = 0$"));
  Write("Paint.zsc", Source("SCRIPT", "Paint(&l::Colors)", "$BEGIN ALL l$\n$l:name = \"x\"$\n$END ALL l$"));
  Write("SetText.zsc", Source("SCRIPT", "SetText(&t::STREAM)", "$t = \"changed\"$"));
  Write("Zero.zsc", Source("SCRIPT", "Zero(&q::INTEGER)", "$q = 0$"));
  Write("Rename.zsc", Source("SCRIPT", "Rename(&x::IDENTIFIER)", "$x = \"x\"$"));
  Write("Read.zsc", Source("SCRIPT", "Read(#o::Order, &t::STREAM)", "$t = \"qty $o:qty$\"$"));
  std::string loads = kDirectory + "$::Order :: ZOP:TYPE = d:FILE(\"Order.zdt\")$\n"
                                   "$::Colors :: ZOP:TYPE = d:FILE(\"Colors.zdt\")$\n";
  for (const char* macro : {"SetQty", "Paint", "SetText", "Zero", "Rename", "Read", "Outer"})
    loads += "$" + std::string(macro) + "() :: ZOP:SCRIPT = d:FILE(\"" + macro + ".zsc\")$\n";
  const std::string statements =
      loads + "$o :: Order = d:FILE(\"order.txt\")$\n$colors :: Colors = d:FILE(\"colors.txt\")$\n"
              "$s :: STREAM = \"orig\"$\n$n :: INTEGER = 7$\n$note :: STREAM$\n$Outer(o, colors, s, n, note)$\n"
              "$out :: STREAM = \"$o:qty$ $s$ $n$ $note$ \"$\n$BEGIN ALL colors$\n$out += colors:name$\n"
              "$END ALL colors$\n$d:FILE(\"out.txt\") = out$";
  const std::string constOuter = "Outer(#order::Order, #colors::Colors, #s::STREAM, #n::INTEGER, &note::STREAM)";
  const auto refused = [](const std::string& name, const std::string& callee) {
    return "Const value " + name +
           " can not be given to macro call, because macro parameter is declared as changeable reference (&).\n\n"
           "$BEGIN SCRIPT " + callee + "$";
  };
  const struct {
    std::string outer; // Outer.zsc's declaration
    const char* body;
    const char* text;
    const char* symbol;
    std::string shown;
  } cases[] = {
      {constOuter, "$SetQty(order)$", "", "ERR_DECL_SCRIPT_MACRO_5", refused("order", "SetQty(&o::Order)")},
      {constOuter, "$Paint(colors)$", "", "ERR_DECL_SCRIPT_MACRO_5", refused("colors", "Paint(&l::Colors)")},
      {constOuter, "$SetText(s)$", "", "ERR_DECL_SCRIPT_MACRO_5", refused("s", "SetText(&t::STREAM)")},
      {constOuter, "$Zero(n)$", "", "ERR_DECL_SCRIPT_MACRO_5", refused("n", "Zero(&q::INTEGER)")},
      {constOuter, "$Zero(order:qty)$", "", "ERR_DECL_SCRIPT_MACRO_5", refused("order:qty", "Zero(&q::INTEGER)")},
      {constOuter, "$BEGIN ALL colors$\n$Rename(colors:name)$\n$END ALL colors$", "", "ERR_DECL_SCRIPT_MACRO_5",
       refused("colors:name", "Rename(&x::IDENTIFIER)")},
      {constOuter, "$Read(order, note)$", "5 orig 7 qty 5 RedGreenBlue", "", ""},
      {constOuter, "$mine :: Order = order$\n$SetQty(mine)$\n$note = \"$mine:qty$\"$", "5 orig 7 0 RedGreenBlue", "",
       ""},
      {"Outer(&order::Order, #colors::Colors, #s::STREAM, #n::INTEGER, &note::STREAM)", "$SetQty(order)$",
       "0 orig 7  RedGreenBlue", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outer + c.body);
    Write("Outer.zsc", Source("SCRIPT", c.outer, c.body));
    ExpectOutcome(RunMain(statements), c.symbol, c.text, c.shown);
  }
}

// A TYPE, macro or instance loaded from a stream shows its command in light green and in
// the log before the parse, as a load from a file does; once, also for a macro loaded by
// its call form. A stream taking a stream is not shown.
TEST_F(ZopGenMacros, LoadsFromStreamsAreEchoed) {
  Write("P.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::P = ::SEQUENCE{ x::INTEGER y::INTEGER }\n$\n"
                 "$END ZOP VERSION=\"1.0.0\"$\n");
  Write("S.zsc", Source("SCRIPT", "S(&v::STREAM)", "$v += \"!\"$"));
  const std::string body =
      kDirectory + "$t :: STREAM = d:FILE(\"P.zdt\")$\n$::P :: ZOP:TYPE$\n$::P = t$\n$v :: STREAM = \"4 5\"$\n"
                   "$p :: P = v$\n$q :: P$\n$q = v$\n$src :: STREAM = d:FILE(\"S.zsc\")$\n$S() :: ZOP:SCRIPT = src$\n"
                   "$w :: STREAM = v$\n$S(w)$\n$d:FILE(\"out.txt\") = \"$p:x$ $q:y$ $w$\"$";
  const std::vector<std::string> echoes = {"P = t", "p::P = v", "q = v", "S()::ZOP:SCRIPT = src"};
  const std::vector<std::string> parses = {"Parsing Stream t\n", "Parsing Stream v\n", "Parsing Stream v\n",
                                           "Parsing Stream src\n"};
  environment = "zopgen_logfile=yes ";
  ProgramResult run = RunMain(body);
  ExpectOutcome(run, "", "4 5 4 5!");
  const std::string log = Read("LogFiles/m.zop.log.txt");
  std::vector<std::string> inOrder;
  for (std::size_t i = 0; i < echoes.size(); ++i) {
    inOrder.push_back("\n" + echoes[i] + "\n");
    inOrder.push_back(parses[i]);
    std::size_t count = 0;
    for (std::size_t at = 0; (at = run.output.find("\n" + echoes[i] + "\n", at)) != std::string::npos; ++at)
      ++count;
    EXPECT_EQ(count, 1u) << echoes[i] << "\n" << run.output;
    EXPECT_NE(log.find("\r\n" + echoes[i] + "\r\n"), std::string::npos) << echoes[i] << "\n" << log;
  }
  ExpectInOrder(run.output, inOrder);
  EXPECT_EQ(run.output.find("\nw::STREAM = v\n"), std::string::npos) << run.output;

  // Under the editor each echo is a plain-text record in light green.
  environment.clear();
  parent = "zopEdit";
  run = RunMain(body);
  std::vector<test::Record> records;
  ASSERT_TRUE(test::ParseRecords(test::DecodeUtf16Le(run.output), records));
  std::vector<std::u16string> shown;
  for (const test::Record& record : records)
    for (const std::string& echo : echoes)
      if (test::Utf8(record.text) == "\n" + echo + "\n") {
        EXPECT_EQ(record.fields[0], u"3");
        EXPECT_EQ(record.fields[1], u"65280");
        shown.push_back(record.text);
      }
  EXPECT_EQ(shown.size(), echoes.size());
}

// A data file loaded into a '&' parameter finds its TYPE in MAIN, and the caller sees the
// data; a list parameter of a built-in kind is declared as its argument is.
TEST_F(ZopGenMacros, ParametersLoadedInsideScripts) {
  Write("Names.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Names = ::LIST{ n::IDENTIFIER }\n$\n"
                     "$END ZOP VERSION=\"1.0.0\"$\n");
  Write("a.txt", "Ann Bob");
  Write("b.txt", "Cy Dee Eve");
  Write("Reload.zsc", Source("SCRIPT", "Reload(&c::Names, #d::ZOP:DIRECTORY)", "$c = d:FILE(\"b.txt\")$"));
  Write("Fill.zsc", Source("SCRIPT", "Fill(&l::INTEGER[])", "$l = \"4 5\"$"));
  const struct {
    std::string statements;
    const char* text;
  } cases[] = {
      {"$::Names :: ZOP:TYPE = d:FILE(\"Names.zdt\")$\n$Reload() :: ZOP:SCRIPT = d:FILE(\"Reload.zsc\")$\n"
       "$a :: Names = d:FILE(\"a.txt\")$\n$Reload(a, d)$\n$BEGIN ALL a$\n$out += \"$a:n$;\"$\n$END ALL a$",
       "Cy;Dee;Eve;"},
      {"$Fill() :: ZOP:SCRIPT = d:FILE(\"Fill.zsc\")$\n$l :: INTEGER[3]$\n$Fill(l)$\n$BEGIN ALL l$\n"
       "$out += \"$l:l$;\"$\n$END ALL l$",
       "4;5;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statements);
    ExpectOutcome(RunMain(kDirectory + "$out :: STREAM$\n" + c.statements + "\n$d:FILE(\"out.txt\") = out$"), "",
                  c.text);
  }
}

// A macro term decides an IF by the text the pattern writes; each call is traced.
TEST_F(ZopGenMacros, PatternAsCondition) {
  Write("Opt.zpt", Source("PATTERN", "Opt(#x::STREAM)", "$x$"));
  const std::string body = kDirectory + "$Opt() :: ZOP:PATTERN = d:FILE(\"Opt.zpt\")$\n$out :: STREAM = \"-\"$\n"
                                        "$v :: STREAM = \"z\"$\n$BEGIN IF Opt(v)$\n$out += \"1\"$\n$END IF Opt(v)$\n"
                                        "$v = \"\"$\n$BEGIN IF Opt(v)$\n$out += \"2\"$\n$END IF Opt(v)$\n"
                                        "$d:FILE(\"out.txt\") = out$";
  ProgramResult run = RunMain(body);
  ExpectOutcome(run, "", "-1");
  ExpectInOrder(run.output, {"\nCall     Opt(v)\n", "\nReturn   Opt(#x::STREAM)\n", "\nCall     Opt(v)\n",
                             "\nReturn   Opt(#x::STREAM)\n"});
}

// What stays as it always was: a pattern called from a SCRIPT loses its last line end; a
// SCRIPT's own output is dropped while the texts around its declaration reach the caller,
// also as a value; a text parameter rewritten to a STREAM takes a copy, '&' or not.
// Also: a macro the running SCRIPT declares is found there, not in MAIN.
TEST_F(ZopGenMacros, KeptRulesAndMacrosOfTheRunningScript) {
  Write("Lib.zsc", Source("SCRIPT", "Lib(&out::STREAM, #d::ZOP:DIRECTORY)",
                          "$lib:Item() :: ZOP:PATTERN = d:FILE(\"Item.zpt\")$\n$out = lib:Item(\"x\")$"));
  Write("Noisy.zsc", Source("SCRIPT", "Noisy()", "body text", "before\n", "after  \n"));
  Write("Set.zsc", Source("SCRIPT", "Set(&s::IDENTIFIER)", "$s = \"changed\"$"));
  const std::string lib = kDirectory + "$Lib() :: ZOP:SCRIPT = d:FILE(\"Lib.zsc\")$\n";
  const std::string noisy = kDirectory + "$Noisy() :: ZOP:SCRIPT = d:FILE(\"Noisy.zsc\")$\n";
  const std::string set = kDirectory + "$Set() :: ZOP:SCRIPT = d:FILE(\"Set.zsc\")$\n";
  const struct {
    std::string body;
    const char* text;
  } cases[] = {
      {lib + "$s :: STREAM$\n$Lib(s, d)$\n$d:FILE(\"out.txt\") = s$", "<x>"},
      {noisy + "$s :: STREAM = Noisy()$\n$d:FILE(\"out.txt\") = s$", "before\r\nafter"},
      {set + "$i :: IDENTIFIER = \"abc\"$\n$Set(i)$\n$s :: STREAM = i$\n$d:FILE(\"out.txt\") = s$", "abc"},
      {set + "$::Colors :: ZOP:TYPE = d:FILE(\"Colors.zdt\")$\n$colors :: Colors = d:FILE(\"colors.txt\")$\n"
             "$s :: STREAM$\n$BEGIN ALL colors$\n$Set(colors:name)$\n$s += colors:name$\n$END ALL colors$\n"
             "$d:FILE(\"out.txt\") = s$",
       "RedGreenBlue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    ExpectOutcome(RunMain(c.body), "", c.text);
  }
}

// Each call of a pattern made in one run sees the run's state: GUIDs count on, and the
// overwrite answer given in MAIN holds in a SCRIPT.
TEST_F(ZopGenMacros, RunWideStateReachesMacros) {
  Write("G.zpt", Source("PATTERN", "G()", "$ZOP:GENERATION:GUID()$"));
  ExpectOutcome(RunMain(kDirectory + "$G() :: ZOP:PATTERN = d:FILE(\"G.zpt\")$\n$s :: STREAM = G()$\n$s += G()$\n"
                                     "$d:FILE(\"out.txt\") = s$"),
                "",
                "4F511F9E_EBD6_4CE9_8938_000000000001\r\n4F511F9E_EBD6_4CE9_8938_000000000002\r\n");
  // A value-yielding built-in as a statement: a pattern writes its value (a script refuses it).
  Write("D.zpt", Source("PATTERN", "D()", "$ZOP:GENERATION:DATE()$"));
  ExpectOutcome(RunMain(kDirectory + "$D() :: ZOP:PATTERN = d:FILE(\"D.zpt\")$\n$s :: STREAM = D()$\n"
                                     "$d:FILE(\"out.txt\") = s$"),
                "", "2100.01.01\r\n");

  Write("W.zsc", Source("SCRIPT", "W(#d::ZOP:DIRECTORY)", "$s :: STREAM = \"new\"$\n$d:FILE(\"out.txt\") = s$"));
  const std::string body = kDirectory + "$W() :: ZOP:SCRIPT = d:FILE(\"W.zsc\")$\n$W(d)$";
  const struct {
    const char* input; // ask for each file, then the answer for out.txt
    const char* text;
  } cases[] = {{"an", "old"}, {"ay", "new"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Write("out.txt", "old");
    ProgramResult run = RunMain(body, "", "-zop_overwrite=no", "none", c.input);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Read("out.txt"), c.text) << run.output;
  }
}

// A pattern's output in a file has the pattern file's encoding and byte-order mark; a
// stream written to a file is ANSI. Only the cast ZOP:FILE may stand before the pattern.
TEST_F(ZopGenMacros, PatternOutputToFile) {
  const std::string greet = Source("PATTERN", "Greet(#n::STREAM)", "Hi $n$!");
  const std::string load = kDirectory + "$Greet() :: ZOP:PATTERN = d:FILE(\"Greet.zpt\")$\n";
  const struct {
    bool byteOrderMark;
    const char* statement;
    const char* text;
    const char* symbol;
  } cases[] = {
      {true, "$d:FILE(\"out.txt\") = Greet(who)$", "\xEF\xBB\xBFHi world!\r\n", ""},
      {true, "$d:FILE(\"out.txt\") = (::ZOP:FILE) Greet(who)$", "\xEF\xBB\xBFHi world!\r\n", ""},
      {false, "$d:FILE(\"out.txt\") = Greet(who)$", "Hi world!\r\n", ""},
      {true, "$s :: STREAM = Greet(who)$\n$d:FILE(\"out.txt\") = s$", "Hi world!\r\n", ""},
      {true, "$d:FILE(\"out.txt\") = (::FILE) Greet(who)$", "", "ERR_DECL_SCRIPT_VAR_8"},
      {true, "$d:FILE(\"out.txt\") = (::STREAM) Greet(who)$", "", "ERR_DECL_SCRIPT_VAR_8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    Write("Greet.zpt", (c.byteOrderMark ? "\xEF\xBB\xBF" : "") + greet);
    ExpectOutcome(RunMain(load + c.statement, "#who::STREAM", "who=world -zop_overwrite=yes"), c.symbol, c.text,
                  "Illegal cast");
  }
}

// Loads and calls that end the run with exactly one message.
TEST_F(ZopGenMacros, LoadAndCallErrors) {
  Write("Two.zsc", Source("SCRIPT", "Two(#p::STREAM, #q::STREAM)", ""));
  Write("Other.zsc", Source("SCRIPT", "Other(#p::STREAM)", ""));
  Write("Str.zpt", Source("PATTERN", "Str(#x::STRING)", "$x$"));
  Write("Decorate.zsc", Source("SCRIPT", "Decorate(&s::STREAM, #tag::STREAM)", ""));
  Write("Date.zsc", Source("SCRIPT", "Date()", "$ZOP:GENERATION:DATE()$"));
  Write("Bad.zpt", Source("PATTERN", "Item(#n::STREAM)", "<$n$>\n$BEGIN IF$"));
  const std::string loads = kDirectory + "$a :: STREAM = \"x\"$\n$b :: STREAM = \"y\"$\n"
                                         "$Item() :: ZOP:PATTERN = d:FILE(\"Item.zpt\")$\n"
                                         "$Two() :: ZOP:SCRIPT = d:FILE(\"Two.zsc\")$\n"
                                         "$Str() :: ZOP:PATTERN = d:FILE(\"Str.zpt\")$\n"
                                         "$Decorate() :: ZOP:SCRIPT = d:FILE(\"Decorate.zsc\")$\n"
                                         "$Date() :: ZOP:SCRIPT = d:FILE(\"Date.zsc\")$\n";
  const struct {
    const char* statement;
    const char* symbol;
    const char* detail;
    std::size_t successes = 6; // the main script and the five macros; a failed parse adds none
  } cases[] = {
      {"$Item(a, b)$", "ERR_DECL_PATTERN_MACRO_2", "$Item(a, b)$"},
      {"$Two(a)$", "ERR_DECL_SCRIPT_MACRO_2", "$Two(a)$"},
      {"$Decorate(\"lit\", \"t\")$", "ERR_DECL_SCRIPT_MACRO_5", "Const value lit"},
      {"$Str(a)$", "ERR_DECL_PATTERN_MACRO_3", "Type ::STREAM of parameter a"},
      {"$Item(zz)$", "ERR_DECL_SCRIPT_VAR_5", "Variable zz not declared"},
      {"$Nope(a)$", "ERR_DECL_SCRIPT_MACRO_1", "Macro Nope not declared"},
      {"$Date()$", "ERR_DECL_SCRIPT_MACRO_4", "Macro ZOP:GENERATION:DATE must be assigned"},
      {"$s :: STREAM = \"a $Decorate(x, \"\"t\"\")$ b\"$", "ERR_DECL_SCRIPT_LIT_4", "Macro call within placeholder"},
      {"$P() :: ZOP:PATTERN = d:FILE(\"Item.zpt\")$", "ERR_DECL_SCRIPT_VAR_13", "variable name P must be identical", 7},
      {"$Other() :: ZOP:SCRIPT = d:FILE(\"Two.zsc\")$", "ERR_DECL_SCRIPT_VAR_12",
       "variable name Other must be identical", 7},
      {"$P() :: ZOP:PATTERN$\n$s :: STREAM = P()$", "ERR_DECL_PATTERN_HEADER_6", "Missing $BEGIN PATTERN P(...)$"},
      {"$S() :: ZOP:SCRIPT$\n$S()$", "ERR_DECL_SCRIPT_HEADER_6", "Missing $BEGIN SCRIPT S( ... )$"},
      {"$Item() = d:FILE(\"Bad.zpt\")$", "ERR_DECL_PATTERN_SYNTAX_1", "syntax error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    ProgramResult run = RunMain(loads + c.statement);
    ExpectOutcome(run, c.symbol, "", c.detail);
    std::size_t successes = 0;
    for (std::size_t at = 0; (at = run.output.find("Parsed Successfully. ", at)) != std::string::npos; ++at)
      ++successes;
    EXPECT_EQ(successes, c.successes) << run.output;
  }
}

// Where a call that does not fit its macro is shown: a wrong argument count at the call,
// also inside a macro; a literal for a reference or a wrong type at the callee's header.
TEST_F(ZopGenMacros, CallErrorLocations) {
  Write("Two.zsc", Source("SCRIPT", "Two(#p::STREAM, #q::STREAM)", ""));
  Write("Wrap.zsc", Source("SCRIPT", "Wrap(#v::STREAM)", "$s :: STREAM$\n$s = Item(v, v)$"));
  Write("Decorate.zsc", Source("SCRIPT", "Decorate(&s::STREAM, #tag::STREAM)", ""));
  Write("Str.zpt", Source("PATTERN", "Str(#x::STRING)", "$x$"));
  const std::string loads = kDirectory + "$a :: STREAM = \"x\"$\n"
                                         "$Item() :: ZOP:PATTERN = d:FILE(\"Item.zpt\")$\n"
                                         "$Two() :: ZOP:SCRIPT = d:FILE(\"Two.zsc\")$\n"
                                         "$Wrap() :: ZOP:SCRIPT = d:FILE(\"Wrap.zsc\")$\n"
                                         "$Decorate() :: ZOP:SCRIPT = d:FILE(\"Decorate.zsc\")$\n"
                                         "$Str() :: ZOP:PATTERN = d:FILE(\"Str.zpt\")$\n"; // the call: line 10
  const std::string countText = "Number of parameters within Macro call are different to macro declaration\n";
  const struct {
    const char* statement;
    const char* symbol;
    std::string text;
    const char* shownLine;
    const char* place; // line, entity type and file
  } cases[] = {
      {"$Two(a)$", "ERR_DECL_SCRIPT_MACRO_2", countText + "$Two(a)$", "$Two(a)$", "10 of Script m.zop"},
      {"$Wrap(a)$", "ERR_DECL_PATTERN_MACRO_2", countText + "$s = Item(v, v)$", "$s = Item(v, v)$",
       "4 of Script Wrap.zsc"},
      {"$Decorate(\"lit\", a)$", "ERR_DECL_SCRIPT_MACRO_5",
       "Const value lit can not be given to macro call, because macro parameter is declared as changeable "
       "reference (&).",
       "$BEGIN SCRIPT Decorate(&s::STREAM, #tag::STREAM)$", "2 of Script Decorate.zsc"},
      {"$Str(a)$", "ERR_DECL_PATTERN_MACRO_3",
       "Type ::STREAM of parameter a within macro call differs from type ::STRING of parameter x within macro "
       "declaration",
       "$BEGIN PATTERN Str(#x::STRING)$", "2 of Pattern Str.zpt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    const std::string place = c.place;
    const std::size_t file = place.rfind(' ') + 1;
    ExpectOutcome(RunMain(loads + c.statement), c.symbol, "",
                  "ERROR: " + std::string(c.symbol) + "\n" + c.text + "\n\n" + c.shownLine + "\n^\nAt line " +
                      place.substr(0, file) + (dir / place.substr(file)) + "\n");
  }
}

// A script calling itself: 1000 nested bodies run; the call that would start one more
// ends the run with one message.
TEST_F(ZopGenMacros, CallDepthIsLimited) {
  Write("R.zsc", Source("SCRIPT", "R(&n::INTEGER)", "$BEGIN IF n > 0$\n$n -= 1$\n$R(n)$\n$END IF n > 0$"));
  const std::string body = kDirectory + "$R() :: ZOP:SCRIPT = d:FILE(\"R.zsc\")$\n$n :: INTEGER = k$\n$R(n)$";
  ProgramResult deepest = RunMain(body, "#k::INTEGER", "k=999");
  EXPECT_EQ(deepest.exitCode, 0) << deepest.output.substr(deepest.output.size() - 2000);
  EXPECT_TRUE(Messages(deepest.output).empty());
  // The name starts where the declared name does, not at its letter inside "SCRIPT".
  EXPECT_NE(deepest.output.find("\nReturn   R(&n::INTEGER)\n"), std::string::npos);

  ProgramResult beyond = RunMain(body, "#k::INTEGER", "k=1000");
  EXPECT_EQ(beyond.exitCode, 1);
  EXPECT_EQ(Messages(beyond.output), std::vector<std::string>{"ERR_EXEC_ENVIRON_FATAL_1"});
  EXPECT_NE(beyond.output.find("Fatal error: Macro call depth limit 1000 reached at R(n)\n"), std::string::npos)
      << beyond.output.substr(beyond.output.size() - 2000);
}

} // namespace
} // namespace zop
