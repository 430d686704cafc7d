#include "runtime/RunState.h"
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

std::string ReadGolden(const std::string& name) {
  const char* root = std::getenv("ZOP_TEST_SOURCE_DIR");
  const std::filesystem::path folder = root && *root ? std::filesystem::path(root) / "tests/types"
                                                     : std::filesystem::path(__FILE__).parent_path();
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
  schema.AddDeclaration(Declaration(
      L"Config", Sequence(L"", {Literal(L"'CONFIG'"), Typed(L"name", L"IDENTIFIER"),
                                List(L"entries", {Typed(L"entry", L"Entry")}), Literal(L"'END'")})));
  schema.AddDeclaration(Declaration(
      L"Entry", Choice(L"", {Sequence(L"", {Typed(L"key", L"IDENTIFIER"), Literal(L"'='"), Typed(L"value", L"Value"),
                                            Literal(L"';'")}),
                             Sequence(L"", {Literal(L"'!'"), Typed(L"flag", L"IDENTIFIER"), Literal(L"';'")})})));
  schema.AddDeclaration(
      Declaration(L"Value", Choice(L"", {Typed(L"", L"INTEGER"), Typed(L"", L"FLOAT"), Typed(L"", L"STRING")})));
  std::wstring rootName;
  ASSERT_TRUE(schema.Check(rootName));
  Output();

  schema.Dump();
  EXPECT_EQ(Output(), ReadGolden("ConfigDump.txt"));
}

// The same types as TYPE text: parser, check and dump agree with the item trees above.
TEST_F(TypeDump, ParsedTextGivesTheSameDump) {
  const std::wstring text =
      L"$BEGIN ZOP VERSION=\"1.0.0\"$\n"
      L"$TYPE\n"
      L"::Config = ::SEQUENCE{ 'CONFIG' name::IDENTIFIER entries::LIST{ entry::Entry } 'END' }\n"
      L"::Entry = ::CHOICE{ ::SEQUENCE{ key::IDENTIFIER '=' value::Value ';' }\n"
      L"                    ::SEQUENCE{ '!' flag::IDENTIFIER ';' } }\n"
      L"::Value = ::CHOICE{ ::INTEGER ::FLOAT ::STRING }\n"
      L"$\n"
      L"$END ZOP VERSION=\"1.0.0\"$\n";
  CVREntity caller;
  std::unique_ptr<CTypeSchema> schema;
  ASSERT_TRUE(CTypeParser().ParseTypeStream(1, text, schema, caller, L"ConfigText"));
  std::wstring rootName;
  ASSERT_TRUE(schema->Check(rootName));
  EXPECT_EQ(rootName, L"Config");
  Output();
  schema->Dump();
  EXPECT_EQ(Output(), ReadGolden("ConfigDump.txt"));
}

TEST_F(TypeDump, ReferenceFormsFailTheCheck) {
  const std::wstring text = L"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                            L"::Grid = ::SEQUENCE{ cell::Cell :width::INTEGER }\n"
                            L"::Cell = ::SEQUENCE{ v::INTEGER }\n$\n$END ZOP VERSION=\"1.0.0\"$\n";
  CVREntity caller;
  std::unique_ptr<CTypeSchema> schema;
  ASSERT_TRUE(CTypeParser().ParseTypeStream(1, text, schema, caller, L"GridText"));
  std::wstring rootName;
  EXPECT_FALSE(schema->Check(rootName));
  EXPECT_NE(Output().find("Feature \"::Cell:width\" not available within this version of zopGen.exe"),
            std::string::npos);
}

TEST_F(TypeDump, NothingDeclared) {
  CTypeSchema().Dump();
  EXPECT_EQ(Output(), "\n");
}

TEST_F(TypeDump, ItemsByForm) {
  TheOutputState().terminal = true; // names in colour 13, as escape codes
  TypeItem untyped = Typed(L"u", L"INTEGER");
  untyped.elementKind = VariableKind::Unknown;
  TypeItem recursion = Sequence(L"x", {Literal(L"'('")});
  recursion.categoryKind = VariableKind::Recursion;
  recursion.typeGroup.value = L"U";
  TypeItem inlined = Choice(L"c", {Typed(L"n", L"INTEGER")});
  inlined.originTypeName = L"Value";
  const struct {
    TypeItem item;
    const char* text;
  } cases[] = {
      {Literal(L"'x'"), "        'x'\n"},
      {Literal(L"\"y\"", true), "        \"y\"\n"},
      {Typed(L"a", L"INTEGER"), "        \x1b[95ma\x1b[0m::INTEGER\n"},
      {Typed(L"", L"STRING"), "        ::STRING\n"},
      {Typed(L"e", L"Expr"), "        \x1b[95me\x1b[0m::Expr\n"},
      {untyped, "        \x1b[95mu\x1b[0m:INTEGER\n"},
      {Reference(TypeItemForm::ColonPairElement, L"p", L"Lib", L"Name", L""), "        p:Lib::Name\n"},
      {Reference(TypeItemForm::DollarElement, L"q", L"", L"", L"Key"), "        q:Key\n"},
      {Reference(TypeItemForm::DollarPairElement, L"r", L"Lib", L"", L"Key"), "        r:Lib::Key\n"},
      {TypeItem(), ""},
      {Sequence(L"s", {Typed(L"b", L"BOOL"), Literal(L"';'")}),
       "        \x1b[95ms\x1b[0m::SEQUENCE\n            \x1b[95mb\x1b[0m::BOOL\n            ';'\n"},
      {recursion, "        \x1b[95mx\x1b[0m::U\n            '('\n"},
      {inlined, "        \x1b[95mc\x1b[0m::CHOICE - Value\n\n            \x1b[95mn\x1b[0m::INTEGER\n"},
  };
  for (const auto& c : cases) {
    std::int32_t depth = 2;
    DumpTypeItem(c.item, depth);
    EXPECT_EQ(Output(), c.text);
    EXPECT_EQ(depth, 2);
  }
}

} // namespace
} // namespace zop
