/*
 * Prints type schemas and single items and compares the console text byte for byte with a golden
 * file or with literals. The same three types go through the check twice, once as hand-built trees
 * and once parsed from text, and both must match one golden file, which ties the tree builders to
 * the parser. A schema has to be checked before it is dumped here, because the check inlines the
 * sub-types, and the output is emptied in between.
 */
#include "runtime/RunState.h"
#include "tests/support/Text.h"
#include "tests/types/TypeItemBuilder.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/TypeDump.h"
#include "types/TypeParser.h"
#include "types/TypeSchema.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace zop {
namespace {

using namespace test;

// A file that cannot be opened yields an empty string, so a wrong folder shows up as a failed
// comparison with an empty expectation.
std::string ReadGolden(const std::string& name) {
  // An unset and an empty variable are treated alike; both fall back to the folder this source was
  // compiled from.
  const char* root = std::getenv("ZOP_TEST_SOURCE_DIR");
  const std::filesystem::path folder = root && *root ? std::filesystem::path(root) / "tests/types"
                                                     : std::filesystem::path(__FILE__).parent_path();
  // Binary mode keeps line ends as they are stored, as the comparison is exact.
  std::ifstream in(folder / "data" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TypeDump : public MessageFixture {};

TEST_F(TypeDump, CheckedTypeWithInlinedSubtypes) {
  // ::Config = ::SEQUENCE{ 'CONFIG' name::IDENTIFIER entries::LIST{ entry::Entry } 'END' }
  // ::Entry = ::CHOICE{ ::SEQUENCE{ key::IDENTIFIER '=' value::Value ';' }
  //                     ::SEQUENCE{ '!' flag::IDENTIFIER ';' } }
  // ::Value = ::CHOICE{ ::INTEGER ::FLOAT ::STRING }
  CTypeSchema schema;
  // Config comes first and is the root; Entry and Value follow and are reached through it, Value
  // only by way of Entry.
  schema.AddDeclaration(Declaration(
      u"Config", Sequence(u"", {Literal(u"'CONFIG'"), Typed(u"name", u"IDENTIFIER"),
                                List(u"entries", {Typed(u"entry", u"Entry")}), Literal(u"'END'")})));
  schema.AddDeclaration(Declaration(
      u"Entry", Choice(u"", {Sequence(u"", {Typed(u"key", u"IDENTIFIER"), Literal(u"'='"), Typed(u"value", u"Value"),
                                            Literal(u"';'")}),
                             Sequence(u"", {Literal(u"'!'"), Typed(u"flag", u"IDENTIFIER"), Literal(u"';'")})})));
  schema.AddDeclaration(
      Declaration(u"Value", Choice(u"", {Typed(u"", u"INTEGER"), Typed(u"", u"FLOAT"), Typed(u"", u"STRING")})));
  std::u16string rootName;
  ASSERT_TRUE(schema.Check(rootName));
  // Drops what the check may have printed, leaving only the dump for the comparison.
  Output();

  schema.Dump();
  EXPECT_EQ(Output(), ReadGolden("ConfigDump.txt"));
}

// The same types as TYPE text: parser, check and dump agree with the item trees above.
TEST_F(TypeDump, ParsedTextGivesTheSameDump) {
  const std::u16string text =
      u"$BEGIN ZOP VERSION=\"1.0.0\"$\n"
      u"$TYPE\n"
      u"::Config = ::SEQUENCE{ 'CONFIG' name::IDENTIFIER entries::LIST{ entry::Entry } 'END' }\n"
      u"::Entry = ::CHOICE{ ::SEQUENCE{ key::IDENTIFIER '=' value::Value ';' }\n"
      u"                    ::SEQUENCE{ '!' flag::IDENTIFIER ';' } }\n"
      u"::Value = ::CHOICE{ ::INTEGER ::FLOAT ::STRING }\n"
      u"$\n"
      u"$END ZOP VERSION=\"1.0.0\"$\n";
  CVREntity caller;
  std::unique_ptr<CTypeSchema> schema;
  // Parsing creates the schema and hands it over through the pointer, so the assertion must hold
  // before the pointer is used.
  ASSERT_TRUE(CTypeParser().ParseTypeStream(1, text, schema, caller, u"ConfigText"));
  std::u16string rootName;
  ASSERT_TRUE(schema->Check(rootName));
  EXPECT_EQ(rootName, u"Config");
  Output();
  schema->Dump();
  EXPECT_EQ(Output(), ReadGolden("ConfigDump.txt"));
}

// The parser accepts the form and the check rejects it. In the text a blank stands between Cell
// and :width, but the message shows the joined form ::Cell:width.
TEST_F(TypeDump, ReferenceFormsFailTheCheck) {
  const std::u16string text = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                            u"::Grid = ::SEQUENCE{ cell::Cell :width::INTEGER }\n"
                            u"::Cell = ::SEQUENCE{ v::INTEGER }\n$\n$END ZOP VERSION=\"1.0.0\"$\n";
  CVREntity caller;
  std::unique_ptr<CTypeSchema> schema;
  ASSERT_TRUE(CTypeParser().ParseTypeStream(1, text, schema, caller, u"GridText"));
  std::u16string rootName;
  EXPECT_FALSE(schema->Check(rootName));
  EXPECT_NE(Output().find("Feature \"::Cell:width\" not available within this version of zopGen.exe"),
            std::string::npos);
}

// Even an empty schema prints one line end.
TEST_F(TypeDump, NothingDeclared) {
  CTypeSchema().Dump();
  EXPECT_EQ(Output(), "\n");
}

TEST_F(TypeDump, ItemsByForm) {
  // With terminal set, names of typed elements and categories come out wrapped in escape codes,
  // while the three reference forms print their names plain.
  TheOutputState().terminal = true; // names in colour 13, as escape codes
  TypeItem untyped = Typed(u"u", u"INTEGER");
  // An element of unknown kind prints with one colon before its type word instead of two.
  untyped.elementKind = VariableKind::Unknown;
  TypeItem recursion = Sequence(u"x", {Literal(u"'('")});
  recursion.categoryKind = VariableKind::Recursion;
  // A recursion shows this value, not a category keyword: the expected line reads x::U.
  recursion.typeGroup.value = u"U";
  TypeItem inlined = Choice(u"c", {Typed(u"n", u"INTEGER")});
  // An origin name adds " - Value" behind the keyword and an empty line before the children.
  inlined.originTypeName = u"Value";
  const struct {
    TypeItem item;
    const char* text;
  } cases[] = {
      {Literal(u"'x'"), "        'x'\n"},
      {Literal(u"\"y\"", true), "        \"y\"\n"},
      {Typed(u"a", u"INTEGER"), "        \x1b[95ma\x1b[0m::INTEGER\n"},
      {Typed(u"", u"STRING"), "        ::STRING\n"},
      {Typed(u"e", u"Expr"), "        \x1b[95me\x1b[0m::Expr\n"},
      {untyped, "        \x1b[95mu\x1b[0m:INTEGER\n"},
      {Reference(TypeItemForm::ColonPairElement, u"p", u"Lib", u"Name", u""), "        p:Lib::Name\n"},
      {Reference(TypeItemForm::DollarElement, u"q", u"", u"", u"Key"), "        q:Key\n"},
      {Reference(TypeItemForm::DollarPairElement, u"r", u"Lib", u"", u"Key"), "        r:Lib::Key\n"},
      {TypeItem(), ""},
      {Sequence(u"s", {Typed(u"b", u"BOOL"), Literal(u"';'")}),
       "        \x1b[95ms\x1b[0m::SEQUENCE\n            \x1b[95mb\x1b[0m::BOOL\n            ';'\n"},
      {recursion, "        \x1b[95mx\x1b[0m::U\n            '('\n"},
      {inlined, "        \x1b[95mc\x1b[0m::CHOICE - Value\n\n            \x1b[95mn\x1b[0m::INTEGER\n"},
  };
  for (const auto& c : cases) {
    // Four blanks per level: depth 2 indents the item by 8 and its children by 12.
    std::int32_t depth = 2;
    DumpTypeItem(c.item, depth);
    EXPECT_EQ(Output(), c.text);
    // The depth is passed by reference and raised for children, so it must be back at 2 afterwards
    // or later siblings would drift to the right.
    EXPECT_EQ(depth, 2);
  }
}

} // namespace
} // namespace zop
