#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "tests/support/TempDir.h"
#include "types/TypeParser.h"
#include "types/TypeScanner.h"
#include "types/TypeSchema.h"
#include "types/VREntity.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zop {
namespace {

std::wstring TypeText(const std::wstring& block, const std::wstring& header = L"1.0.0",
                      const std::wstring& footer = L"1.0.0") {
  return L"$BEGIN ZOP VERSION=\"" + header + L"\"$\n$TYPE\n" + block + L"\n$\n$END ZOP VERSION=\"" +
         footer + L"\"$\n";
}

// One item in short: form, name, then what its form holds.
std::wstring Describe(const TypeItem& item) {
  std::wstring text = std::to_wstring(static_cast<int>(item.form));
  if (!item.nameGroup.value.empty())
    text += L" " + item.nameGroup.value;
  switch (item.form) {
  case TypeItemForm::EscapedLiteral:
  case TypeItemForm::NormalLiteral:
    text += item.literalMarked ? L" <<" + item.literalGroup.value + L">>" : L" " + item.literalGroup.value;
    break;
  case TypeItemForm::TypedElement:
    text += L" " + item.typeGroup.value + L"/" + item.typeGroup.source + L"/" +
            std::to_wstring(static_cast<int>(item.elementKind));
    break;
  case TypeItemForm::ColonPairElement:
    text += L" " + item.firstPartGroup.value + L":" + item.secondPartGroup.value;
    break;
  case TypeItemForm::DollarElement:
    text += L" $" + item.dollarPartGroup.value + L"$";
    break;
  case TypeItemForm::DollarPairElement:
    text += L" $" + item.firstPartGroup.value + L":" + item.dollarPartGroup.value + L"$";
    break;
  case TypeItemForm::Category:
    text += L" " + item.typeGroup.source + std::to_wstring(static_cast<int>(item.categoryKind)) + L"{";
    for (const TypeItem& child : item.children)
      text += L" " + Describe(child);
    text += L" }";
    break;
  default:
    break;
  }
  return text;
}

// Messages go to a file; fresh counters.
class TypeParserTest : public ::testing::Test {
protected:
  int Parse(const std::wstring& text, CTypeSchema& schema, int entityKind = 1) {
    PinScanX scanner(entityKind, false, L"stream", text);
    test::CaptureOutput capture;
    return CTypeParser().Parse(scanner, schema);
  }
  int Errors() const { return TheMessageState().ErrorCount; }
  int LastId() const { return TheMessageState().CurrentMessageId; }
  std::wstring LastLine() const { return MessageParameterValue(ERRSTR_ENTITYLINENUMBER); }

  test::StateGuard state_;
};

TEST_F(TypeParserTest, ItemsByForm) {
  struct Case {
    std::wstring items;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"'PERSON' name::IDENTIFIER :age::INTEGER \"weight=\" weight::ZOP:FLOAT ::WHITESPACES <<'END'>>",
       {L"3 'PERSON'", L"4 name IDENTIFIER/IDENTIFIER/6", L"4 age INTEGER/INTEGER/3", L"2 \"weight=\"",
        L"4 weight FLOAT/ZOP:FLOAT/4", L"4 WHITESPACE/WHITESPACES/7", L"3 <<'END'>>"}},
      {L"a::STRING :b::ZOP:STRING ::STRING c::BOOL ::ZOP:BOOL",
       {L"4 a STRING/STRING/2", L"4 b STRING/ZOP:STRING/2", L"4 STRING/STRING/2",
        L"4 c BOOL/BOOL/5", L"4 BOOL/ZOP:BOOL/5"}},
      {L"p::Lib:Name q::$Key$ r::$Lib:Key$ ::Sub",
       {L"5 p Lib:Name", L"6 q $Key$", L"7 r $Lib:Key$", L"4 Sub/Sub/33"}},
      // After a sub-type name ':' is a qualifier.
      {L"cell::Cell :width::INTEGER", {L"5 cell Cell:width", L"4 INTEGER/INTEGER/3"}},
      {L"x::Sub y::Sub", {L"4 x Sub/Sub/33", L"4 y Sub/Sub/33"}},
      {L"n::NESTED{ o::OPTION{ ::STREAM{ l::LINE{ v::INTEGER } } } '.' }",
       {L"8 n NESTED18{ 8 o OPTION24{ 8 STREAM23{ 8 l LINE25{ 4 v INTEGER/INTEGER/3 } } } 3 '.' }"}},
      {L"::LIST{ ::CHOICE{ 'a' } ::PERMUTATION{ } ::DISTANCE{ } ::ADDON{ } }",
       {L"8 LIST19{ 8 CHOICE20{ 3 'a' } 8 PERMUTATION21{ } 8 DISTANCE22{ } 8 ADDON17{ } }"}},
      {L"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CTypeSchema schema;
    ASSERT_EQ(Parse(TypeText(L"::T = ::SEQUENCE{ " + c.items + L" }"), schema), 0);
    ASSERT_EQ(schema.GetDeclarations().size(), 1u);
    const TypeItem& root = *schema.GetDeclarations()[0].rootItem;
    EXPECT_EQ(root.categoryKind, VariableKind::Sequence);
    std::vector<std::wstring> described;
    for (const TypeItem& child : root.children)
      described.push_back(Describe(child));
    EXPECT_EQ(described, c.expected);
  }
}

// Where a token stands: the index of what in the text plus at, what appearing once.
std::size_t Anchor(const std::wstring& text, const std::wstring& what, std::size_t at) {
  const std::size_t found = text.find(what);
  EXPECT_NE(found, std::wstring::npos) << "anchor";
  EXPECT_EQ(found, text.rfind(what)) << "anchor not unique";
  return found + at;
}

// Where a search backwards from offset for source lands.
std::size_t Landing(const std::wstring& text, std::int32_t offset, const std::wstring& source) {
  if (offset < 0 || source.empty() || source.size() > static_cast<std::size_t>(offset) + 1)
    return std::wstring::npos;
  return text.rfind(source, static_cast<std::size_t>(offset) + 1 - source.size());
}

TEST_F(TypeParserTest, LinesAndOffsets) {
  const std::wstring text = L"$BEGIN ZOP VERSION=\"1.0.0\"$\n"
                            L"$TYPE\n"
                            L"::Person = ::SEQUENCE\n"
                            L"{ 'PERSON' name::IDENTIFIER :age::INTEGER\n"
                            L"  \"weight=\" weight::ZOP:FLOAT ::WHITESPACES <<'END'>>\n"
                            L"  home::Address\n"
                            L"  n::NESTED{ x::INTEGER\n"
                            L"  } p::Lib:Name q::$Key$ r::$Lib:Key$ }\n"
                            L"::Address = ::LIST{ street::STRING }\n"
                            L"$\n"
                            L"$END ZOP VERSION=\"1.0.0\"$\n";
  CTypeSchema schema;
  ASSERT_EQ(Parse(text, schema), 0);
  const auto& declarations = schema.GetDeclarations();
  ASSERT_EQ(declarations.size(), 2u);
  EXPECT_EQ(declarations[0].name, L"Person");
  EXPECT_EQ(declarations[0].declaredName, L"Person");
  EXPECT_EQ(declarations[0].line, 3);
  EXPECT_EQ(Landing(text, declarations[0].offset, L"Person"), Anchor(text, L"::Person", 2));
  EXPECT_EQ(declarations[1].name, L"Address");
  EXPECT_EQ(declarations[1].line, 9);
  EXPECT_EQ(Landing(text, declarations[1].offset, L"Address"), Anchor(text, L"::Address =", 2));

  const TypeItem& root = *declarations[0].rootItem;
  EXPECT_EQ(root.line, 3); // its category word's, not its brace's
  EXPECT_EQ(Landing(text, root.offset, root.sourceText), Anchor(text, L"SEQUENCE", 0));

  struct Expected {
    int line;
    std::wstring item;
    std::size_t itemAt;
    std::wstring name; // empty: no name
    std::size_t nameAt;
  } expected[] = {
      {4, L"'PERSON'", 0, L"", 0},
      {4, L"name::IDENTIFIER", 6, L"name::", 0},
      {4, L":age::INTEGER", 6, L":age::", 1}, // a word ends the item: its own line
      {5, L"\"weight=\"", 0, L"", 0},
      {5, L"weight::ZOP:FLOAT", 8, L"weight::", 0},
      {5, L"::WHITESPACES", 2, L"", 0},
      {5, L"<<'END'>>", 2, L"", 0},
      {7, L"home::Address", 6, L"home::", 0}, // a name ends it: the next token's line
      {8, L"n::NESTED", 3, L"n::NESTED", 0},
      {8, L"p::Lib:Name", 7, L"p::Lib", 0},
      {8, L"q::$Key$", 4, L"q::$Key$", 0},
      {8, L"r::$Lib:Key$", 8, L"r::$Lib", 0},
  };
  ASSERT_EQ(root.children.size(), std::size(expected));
  for (std::size_t i = 0; i < root.children.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "item " << i);
    const TypeItem& item = root.children[i];
    const Expected& e = expected[i];
    EXPECT_EQ(item.line, e.line);
    EXPECT_EQ(Landing(text, item.offset, item.sourceText), Anchor(text, e.item, e.itemAt));
    if (e.name.empty()) {
      EXPECT_EQ(item.nameGroup.offset, -1);
      EXPECT_EQ(item.nameGroup.source, L"");
    } else {
      EXPECT_EQ(Landing(text, item.nameGroup.offset, item.nameGroup.source), Anchor(text, e.name, e.nameAt));
    }
  }
  const TypeItem& nested = root.children[8];
  ASSERT_EQ(nested.children.size(), 1u);
  EXPECT_EQ(nested.children[0].line, 7);
  EXPECT_EQ(Landing(text, nested.children[0].offset, L"INTEGER"), Anchor(text, L"x::INTEGER", 3));
  // Both qualifiers.
  EXPECT_EQ(Landing(text, root.children[9].firstPartGroup.offset, L"Lib"), Anchor(text, L"p::Lib", 3));
  EXPECT_EQ(Landing(text, root.children[11].firstPartGroup.offset, L"Lib"), Anchor(text, L"$Lib:", 1));
}

TEST_F(TypeParserTest, FirstProblemEndsTheParse) {
  const std::wstring point = L"::Point = ::sequence{ x::INTEGER }";
  struct Case {
    std::wstring text;
    int entityKind;
    int id;
    int line;
  } cases[] = {
      {TypeText(point), 1, msg::ERR_DECL_TYPE_SYNTAX_1, 3},
      {TypeText(point), 13, msg::ERR_DECL_PATTERN_SYNTAX_1, 3},
      {TypeText(point), 0, msg::ERR_DECL_SCRIPT_SYNTAX_1, 3},
      {TypeText(L"::T = ::SEQUENCE{ 2nd::INTEGER }"), 1, msg::ERR_DECL_TYPE_SYNTAX_1, 3},
      {TypeText(L"::T = ::SEQUENCE{ END::INTEGER }"), 1, msg::ERR_DECL_TYPE_SYNTAX_1, 3},
      {TypeText(L"::T = ::SEQUENCE{ x::INTEGER }") + L"x", 1, msg::ERR_DECL_TYPE_SYNTAX_1, 6},
      // The dollar comment takes the block's '$'; the footer's then closes the block.
      {TypeText(L"::T = ::SEQUENCE{ x::INTEGER }\n$/* end */"), 1, msg::ERR_DECL_TYPE_SYNTAX_1, 6},
      {L"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::SEQUENCE{ x::INTEGER }\n$\n", 1, msg::ERR_DECL_TYPE_SYNTAX_1, 5},
      // The scanner's own message, nothing after it.
      {TypeText(L"::T = ::SEQUENCE{ 'open }"), 1, msg::ERR_DECL_TYPE_LIT_1, 3},
      {TypeText(L"::T = ::SEQUENCE{ x::INTEGER } $/* open"), 1, msg::ERR_DECL_PATTERN_COMM_1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const int errors = Errors();
    CTypeSchema schema;
    EXPECT_EQ(Parse(c.text, schema, c.entityKind), 1);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(LastId(), c.id);
    EXPECT_EQ(LastLine(), std::to_wstring(c.line));
  }
}

// 27 named levels (34 without names) fill the parser stack; one more overflows.
TEST_F(TypeParserTest, NestingDepth) {
  struct Case {
    bool named;
    int levels;
    int result;
  } cases[] = {{true, 27, 0}, {true, 28, 1}, {false, 34, 0}, {false, 35, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "levels " << c.levels);
    std::wstring items = L"v::INTEGER";
    for (int i = 0; i < c.levels; ++i)
      items = (c.named ? L"c" + std::to_wstring(i) : std::wstring()) + L"::SEQUENCE{ " + items + L" }";
    const int errors = Errors();
    CTypeSchema schema;
    ASSERT_EQ(Parse(TypeText(L"::T = ::SEQUENCE{ " + items + L" }"), schema), c.result);
    if (c.result != 0) {
      EXPECT_EQ(Errors(), errors + 1);
      EXPECT_EQ(LastId(), msg::ERR_EXEC_ENVIRON_FATAL_1);
      EXPECT_EQ(MessageParameterValue(ERRSTR_FATAL_REASON), L"Parser stack overflow");
      continue;
    }
    const TypeItem* item = schema.GetDeclarations()[0].rootItem.get();
    for (int i = 0; i <= c.levels; ++i) {
      ASSERT_EQ(item->children.size(), 1u);
      item = &item->children[0];
    }
    EXPECT_EQ(item->nameGroup.value, L"v");
  }
}

TEST_F(TypeParserTest, Versions) {
  struct Case {
    std::wstring header, footer;
    int result;
  } cases[] = {
      {L"1.0.0", L"1.0.0", 0},   {L"0.0.0", L"0.0.0", 0}, {L"01.00.000", L"01.00.000", 0},
      {L"1..0.0", L"1..0.0", 0}, {L"0.9.0", L"0.9.0", -2}, {L"1.0.1", L"1.0.1", -2},
      {L"1.0", L"1.0", -2},      {L"2.0.0", L"2.0.0", -2}, {L"1.0.0", L"0.0.0", -2},
      {L"1.0.0", L"01.0.0", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const int errors = Errors();
    CTypeSchema schema;
    EXPECT_EQ(Parse(TypeText(L"", c.header, c.footer), schema), c.result);
    EXPECT_TRUE(schema.GetDeclarations().empty());
    EXPECT_EQ(Errors(), errors + (c.result != 0 ? 1 : 0));
    if (c.result != 0) {
      EXPECT_EQ(LastId(), msg::ERR_DECL_TYPE_HEADER_9);
      EXPECT_EQ(LastLine(), L"1");
    }
  }
}

TEST_F(TypeParserTest, FileLoad) {
  test::TempDir dir;
  test::WriteBytes(dir / "shape.zdt",
                   "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Shape = ::SEQUENCE{ x::INTEGER }\n"
                   "::Point = ::SEQUENCE{ }\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
  const std::wstring path = dir.wide("shape.zdt");
  std::unique_ptr<CTypeSchema> schema;
  test::CaptureOutput capture;
  ASSERT_TRUE(CTypeParser().ParseTypeFile(schema, path));
  ASSERT_TRUE(schema);
  EXPECT_EQ(schema->GetEntityKind(), EntityKind::Type);
  EXPECT_EQ(schema->GetFilePath(), path);
  EXPECT_EQ(schema->GetFileName(), L"shape.zdt");
  EXPECT_EQ(schema->GetFolder(), dir.wide() + L"/");
  EXPECT_EQ(schema->GetStreamName(), L"");
  ASSERT_EQ(schema->GetDeclarations().size(), 2u);
  EXPECT_EQ(schema->GetDeclarations()[1].name, L"Point");
}

TEST_F(TypeParserTest, StreamLoad) {
  CVREntity caller;
  std::unique_ptr<CTypeSchema> schema;
  test::CaptureOutput capture;
  const std::wstring text = TypeText(L"::Shape = ::SEQUENCE{ x::INTEGER }");
  ASSERT_TRUE(CTypeParser().ParseTypeStream(13, text, schema, caller, L"ShapeText"));
  ASSERT_TRUE(schema);
  EXPECT_EQ(schema->GetEntityKind(), EntityKind::Unknown);
  EXPECT_EQ(schema->GetStreamName(), L"ShapeText");
  EXPECT_EQ(schema->GetFolder(), L"ShapeText");
  EXPECT_EQ(schema->GetFilePath(), L"");
  EXPECT_EQ(schema->GetFileName(), L"");
  EXPECT_EQ(schema->GetDeclarations().size(), 1u);
}

// Whatever the failure, no schema comes back.
TEST_F(TypeParserTest, FailedLoadsLeaveNoSchema) {
  struct Case {
    std::wstring text;
    EntityKind callerKind;
    int id;
    int line;
  } cases[] = {
      {L"", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_HEADER_1, 12},
      {L"", EntityKind::Pattern, msg::ERR_DECL_PATTERN_HEADER_1, 12},
      {TypeText(L"", L"2.0.0", L"2.0.0"), EntityKind::MainScript, msg::ERR_DECL_TYPE_HEADER_9, 1},
      {TypeText(L"::T = ::SEQUENCE{ x::INTEGER y }"), EntityKind::MainScript, msg::ERR_DECL_TYPE_SYNTAX_1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CVREntity caller;
    caller.SetEntityKind(c.callerKind);
    caller.SetStreamOrigin(L"Caller");
    caller.SetCurrentLine(12);
    auto schema = std::make_unique<CTypeSchema>();
    const int errors = Errors();
    {
      test::CaptureOutput capture;
      EXPECT_FALSE(CTypeParser().ParseTypeStream(1, c.text, schema, caller, L"Stream"));
    }
    EXPECT_EQ(schema, nullptr);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(LastId(), c.id);
    EXPECT_EQ(LastLine(), std::to_wstring(c.line));
  }

  test::TempDir dir;
  test::WriteBytes(dir / "bad.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::Sequence{ }\n$\n"
                                    "$END ZOP VERSION=\"1.0.0\"$\n");
  for (const char* name : {"bad.zdt", "missing.zdt"}) {
    SCOPED_TRACE(name);
    auto schema = std::make_unique<CTypeSchema>();
    test::CaptureOutput capture;
    EXPECT_FALSE(CTypeParser().ParseTypeFile(schema, dir.wide(name)));
    EXPECT_EQ(schema, nullptr);
  }
}

} // namespace
} // namespace zop
