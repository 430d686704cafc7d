/*
 * Feeds whole type texts to the parser and checks the schema it fills, the value it returns and
 * the message it leaves behind. The parse tests join a scanner and a parser on one string, while
 * the load tests call ParseTypeFile and ParseTypeStream, which hand back a new schema or none.
 * TypeText wraps a block in header and footer, and Describe turns an item into a short string so
 * that expected trees can be written as text. Messages are counted in global state, so tests
 * compare with a count read beforehand.
 */
#include "foundation/Text16.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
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

std::u16string TypeText(const std::u16string& block, const std::u16string& header = u"1.0.0",
                      const std::u16string& footer = u"1.0.0") {
  return u"$BEGIN ZOP VERSION=\"" + header + u"\"$\n$TYPE\n" + block + u"\n$\n$END ZOP VERSION=\"" +
         footer + u"\"$\n";
}

// One item in short: form, name, then what its form holds.
std::u16string Describe(const TypeItem& item) {
  // Forms and kinds are written as their enum numbers, so renumbering either enum breaks the
  // expected strings. The item age::INTEGER gives "4 age INTEGER/INTEGER/3": form, name, type
  // value, type source, element kind.
  std::u16string text = ToText(static_cast<int>(item.form));
  if (!item.nameGroup.value.empty())
    text += u" " + item.nameGroup.value;
  switch (item.form) {
  case TypeItemForm::EscapedLiteral:
  case TypeItemForm::NormalLiteral:
    text += item.literalMarked ? u" <<" + item.literalGroup.value + u">>" : u" " + item.literalGroup.value;
    break;
  case TypeItemForm::TypedElement:
    text += u" " + item.typeGroup.value + u"/" + item.typeGroup.source + u"/" +
            ToText(static_cast<int>(item.elementKind));
    break;
  case TypeItemForm::ColonPairElement:
    text += u" " + item.firstPartGroup.value + u":" + item.secondPartGroup.value;
    break;
  case TypeItemForm::DollarElement:
    text += u" $" + item.dollarPartGroup.value + u"$";
    break;
  case TypeItemForm::DollarPairElement:
    text += u" $" + item.firstPartGroup.value + u":" + item.dollarPartGroup.value + u"$";
    break;
  case TypeItemForm::Category:
    text += u" " + item.typeGroup.source + ToText(static_cast<int>(item.categoryKind)) + u"{";
    for (const TypeItem& child : item.children)
      text += u" " + Describe(child);
    text += u" }";
    break;
  default:
    break;
  }
  return text;
}

// Messages go to a file; fresh counters.
class TypeParserTest : public ::testing::Test {
protected:
  int Parse(const std::u16string& text, CTypeSchema& schema, int entityKind = 1) {
    // entityKind picks the family of the syntax message: 1 gives the TYPE id, 13 the PATTERN id
    // and 0 the SCRIPT id. The result is 0 on success, 1 when the text can't be scanned or parsed,
    // and -2 when its versions are refused.
    PinScanX scanner(entityKind, false, u"stream", text);
    test::CaptureOutput capture;
    return CTypeParser().Parse(scanner, schema);
  }
  int Errors() const { return TheMessageState().ErrorCount; }
  int LastId() const { return TheMessageState().CurrentMessageId; }
  std::u16string LastLine() const { return MessageParameterValue(ERRSTR_ENTITYLINENUMBER); }

  test::StateGuard state_;
};

TEST_F(TypeParserTest, ItemsByForm) {
  struct Case {
    std::u16string items;
    std::vector<std::u16string> expected;
  } cases[] = {
      {u"'PERSON' name::IDENTIFIER :age::INTEGER \"weight=\" weight::ZOP:FLOAT ::WHITESPACES <<'END'>>",
       {u"3 'PERSON'", u"4 name IDENTIFIER/IDENTIFIER/6", u"4 age INTEGER/INTEGER/3", u"2 \"weight=\"",
        u"4 weight FLOAT/ZOP:FLOAT/4", u"4 WHITESPACE/WHITESPACES/7", u"3 <<'END'>>"}},
      {u"a::STRING :b::ZOP:STRING ::STRING c::BOOL ::ZOP:BOOL",
       {u"4 a STRING/STRING/2", u"4 b STRING/ZOP:STRING/2", u"4 STRING/STRING/2",
        u"4 c BOOL/BOOL/5", u"4 BOOL/ZOP:BOOL/5"}},
      {u"p::Lib:Name q::$Key$ r::$Lib:Key$ ::Sub",
       {u"5 p Lib:Name", u"6 q $Key$", u"7 r $Lib:Key$", u"4 Sub/Sub/33"}},
      // After a sub-type name ':' is a qualifier.
      {u"cell::Cell :width::INTEGER", {u"5 cell Cell:width", u"4 INTEGER/INTEGER/3"}},
      {u"x::Sub y::Sub", {u"4 x Sub/Sub/33", u"4 y Sub/Sub/33"}},
      {u"n::NESTED{ o::OPTION{ ::STREAM{ l::LINE{ v::INTEGER } } } '.' }",
       {u"8 n NESTED18{ 8 o OPTION24{ 8 STREAM23{ 8 l LINE25{ 4 v INTEGER/INTEGER/3 } } } 3 '.' }"}},
      {u"::LIST{ ::CHOICE{ 'a' } ::PERMUTATION{ } ::DISTANCE{ } ::ADDON{ } }",
       {u"8 LIST19{ 8 CHOICE20{ 3 'a' } 8 PERMUTATION21{ } 8 DISTANCE22{ } 8 ADDON17{ } }"}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CTypeSchema schema;
    ASSERT_EQ(Parse(TypeText(u"::T = ::SEQUENCE{ " + c.items + u" }"), schema), 0);
    ASSERT_EQ(schema.GetDeclarations().size(), 1u);
    const TypeItem& root = *schema.GetDeclarations()[0].rootItem;
    EXPECT_EQ(root.categoryKind, VariableKind::Sequence);
    std::vector<std::u16string> described;
    for (const TypeItem& child : root.children)
      described.push_back(Describe(child));
    EXPECT_EQ(described, c.expected);
  }
}

// Where a token stands: the index of what in the text plus at, what appearing once.
std::size_t Anchor(const std::u16string& text, const std::u16string& what, std::size_t at) {
  // Searching from both ends proves that the anchor occurs once, so an expected position can't
  // silently mean another occurrence after the text is edited.
  const std::size_t found = text.find(what);
  EXPECT_NE(found, std::u16string::npos) << "anchor";
  EXPECT_EQ(found, text.rfind(what)) << "anchor not unique";
  return found + at;
}

// Where a search backwards from offset for source lands.
std::size_t Landing(const std::u16string& text, std::int32_t offset, const std::u16string& source) {
  // The search starts where source would end at index offset. In "x::INTEGER" with offset 9 that
  // is 9 + 1 - 7 = 3, the word itself; with offset 10 it steps back from 4 to 3. A source longer
  // than offset + 1 characters can't fit, and without this check the unsigned subtraction would
  // wrap.
  if (offset < 0 || source.empty() || source.size() > static_cast<std::size_t>(offset) + 1)
    return std::u16string::npos;
  return text.rfind(source, static_cast<std::size_t>(offset) + 1 - source.size());
}

TEST_F(TypeParserTest, LinesAndOffsets) {
  const std::u16string text = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n"
                            u"$TYPE\n"
                            u"::Person = ::SEQUENCE\n"
                            u"{ 'PERSON' name::IDENTIFIER :age::INTEGER\n"
                            u"  \"weight=\" weight::ZOP:FLOAT ::WHITESPACES <<'END'>>\n"
                            u"  home::Address\n"
                            u"  n::NESTED{ x::INTEGER\n"
                            u"  } p::Lib:Name q::$Key$ r::$Lib:Key$ }\n"
                            u"::Address = ::LIST{ street::STRING }\n"
                            u"$\n"
                            u"$END ZOP VERSION=\"1.0.0\"$\n";
  CTypeSchema schema;
  ASSERT_EQ(Parse(text, schema), 0);
  const auto& declarations = schema.GetDeclarations();
  ASSERT_EQ(declarations.size(), 2u);
  EXPECT_EQ(declarations[0].name, u"Person");
  EXPECT_EQ(declarations[0].declaredName, u"Person");
  EXPECT_EQ(declarations[0].line, 3);
  // An offset is where reading stood when the name was taken, which may be behind the name, so the
  // test looks back from it instead of comparing it directly.
  EXPECT_EQ(Landing(text, declarations[0].offset, u"Person"), Anchor(text, u"::Person", 2));
  EXPECT_EQ(declarations[1].name, u"Address");
  EXPECT_EQ(declarations[1].line, 9);
  EXPECT_EQ(Landing(text, declarations[1].offset, u"Address"), Anchor(text, u"::Address =", 2));

  const TypeItem& root = *declarations[0].rootItem;
  EXPECT_EQ(root.line, 3); // its category word's, not its brace's
  EXPECT_EQ(Landing(text, root.offset, root.sourceText), Anchor(text, u"SEQUENCE", 0));

  struct Expected {
    int line;
    // item is a stretch of text that occurs once, and itemAt is the index, counted from its start,
    // of the item's sourceText: 6 in name::IDENTIFIER skips the name and two colons. For p::Lib, 7
    // goes past the anchor and the colon after it, to Name.
    std::u16string item;
    std::size_t itemAt;
    std::u16string name; // empty: no name
    std::size_t nameAt;
  } expected[] = {
      {4, u"'PERSON'", 0, u"", 0},
      {4, u"name::IDENTIFIER", 6, u"name::", 0},
      {4, u":age::INTEGER", 6, u":age::", 1}, // a word ends the item: its own line
      {5, u"\"weight=\"", 0, u"", 0},
      {5, u"weight::ZOP:FLOAT", 8, u"weight::", 0},
      {5, u"::WHITESPACES", 2, u"", 0},
      {5, u"<<'END'>>", 2, u"", 0},
      {7, u"home::Address", 6, u"home::", 0}, // a name ends it: the next token's line
      {8, u"n::NESTED", 3, u"n::NESTED", 0},
      {8, u"p::Lib:Name", 7, u"p::Lib", 0},
      {8, u"q::$Key$", 4, u"q::$Key$", 0},
      {8, u"r::$Lib:Key$", 8, u"r::$Lib", 0},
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
      EXPECT_EQ(item.nameGroup.source, u"");
    } else {
      EXPECT_EQ(Landing(text, item.nameGroup.offset, item.nameGroup.source), Anchor(text, e.name, e.nameAt));
    }
  }
  const TypeItem& nested = root.children[8];
  ASSERT_EQ(nested.children.size(), 1u);
  EXPECT_EQ(nested.children[0].line, 7);
  EXPECT_EQ(Landing(text, nested.children[0].offset, u"INTEGER"), Anchor(text, u"x::INTEGER", 3));
  // Both qualifiers.
  EXPECT_EQ(Landing(text, root.children[9].firstPartGroup.offset, u"Lib"), Anchor(text, u"p::Lib", 3));
  EXPECT_EQ(Landing(text, root.children[11].firstPartGroup.offset, u"Lib"), Anchor(text, u"$Lib:", 1));
}

TEST_F(TypeParserTest, FirstProblemEndsTheParse) {
  const std::u16string point = u"::Point = ::sequence{ x::INTEGER }";
  struct Case {
    // END is a keyword and can't name an item, and 2nd is scanned as the character 2 followed by
    // the name nd.
    std::u16string text;
    int entityKind;
    int id;
    int line;
  } cases[] = {
      {TypeText(point), 1, msg::ERR_DECL_TYPE_SYNTAX_1, 3},
      {TypeText(point), 13, msg::ERR_DECL_PATTERN_SYNTAX_1, 3},
      {TypeText(point), 0, msg::ERR_DECL_SCRIPT_SYNTAX_1, 3},
      {TypeText(u"::T = ::SEQUENCE{ 2nd::INTEGER }"), 1, msg::ERR_DECL_TYPE_SYNTAX_1, 3},
      {TypeText(u"::T = ::SEQUENCE{ END::INTEGER }"), 1, msg::ERR_DECL_TYPE_SYNTAX_1, 3},
      {TypeText(u"::T = ::SEQUENCE{ x::INTEGER }") + u"x", 1, msg::ERR_DECL_TYPE_SYNTAX_1, 6},
      // The dollar comment takes the block's '$'; the footer's then closes the block.
      {TypeText(u"::T = ::SEQUENCE{ x::INTEGER }\n$/* end */"), 1, msg::ERR_DECL_TYPE_SYNTAX_1, 6},
      {u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::SEQUENCE{ x::INTEGER }\n$\n", 1, msg::ERR_DECL_TYPE_SYNTAX_1, 5},
      // The scanner's own message, nothing after it.
      {TypeText(u"::T = ::SEQUENCE{ 'open }"), 1, msg::ERR_DECL_TYPE_LIT_1, 3},
      {TypeText(u"::T = ::SEQUENCE{ x::INTEGER } $/* open"), 1, msg::ERR_DECL_PATTERN_COMM_1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const int errors = Errors();
    CTypeSchema schema;
    // Scanner and parser failures both end as 1, and the error count rises by exactly one, so a
    // scanner message isn't followed by a syntax error for the same place.
    EXPECT_EQ(Parse(c.text, schema, c.entityKind), 1);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(LastId(), c.id);
    EXPECT_EQ(LastLine(), ToText(c.line));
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
    std::u16string items = u"v::INTEGER";
    // Built from the inside out: each turn wraps the items so far in one more category, so c0 ends
    // up innermost.
    for (int i = 0; i < c.levels; ++i)
      items = (c.named ? u"c" + ToText(i) : std::u16string()) + u"::SEQUENCE{ " + items + u" }";
    const int errors = Errors();
    CTypeSchema schema;
    ASSERT_EQ(Parse(TypeText(u"::T = ::SEQUENCE{ " + items + u" }"), schema), c.result);
    if (c.result != 0) {
      EXPECT_EQ(Errors(), errors + 1);
      EXPECT_EQ(LastId(), msg::ERR_EXEC_ENVIRON_FATAL_1);
      EXPECT_EQ(MessageParameterValue(ERRSTR_FATAL_REASON), u"Parser stack overflow");
      continue;
    }
    const TypeItem* item = schema.GetDeclarations()[0].rootItem.get();
    // One step more than the levels: the first goes from the root into the outermost level and the
    // last from the innermost level to v. With 27 levels that makes 28 steps.
    for (int i = 0; i <= c.levels; ++i) {
      ASSERT_EQ(item->children.size(), 1u);
      item = &item->children[0];
    }
    EXPECT_EQ(item->nameGroup.value, u"v");
  }
}

TEST_F(TypeParserTest, Versions) {
  struct Case {
    // Leading zeros are accepted, as in 01.00.000, and so is 0.0.0. Header and footer must also
    // agree as text: 1.0.0 with 01.0.0 is refused although the numbers are equal, and so is 1.0.0
    // with 0.0.0 although each passes when paired with itself.
    std::u16string header, footer;
    int result;
  } cases[] = {
      {u"1.0.0", u"1.0.0", 0},   {u"0.0.0", u"0.0.0", 0}, {u"01.00.000", u"01.00.000", 0},
      {u"1..0.0", u"1..0.0", 0}, {u"0.9.0", u"0.9.0", -2}, {u"1.0.1", u"1.0.1", -2},
      {u"1.0", u"1.0", -2},      {u"2.0.0", u"2.0.0", -2}, {u"1.0.0", u"0.0.0", -2},
      {u"1.0.0", u"01.0.0", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const int errors = Errors();
    CTypeSchema schema;
    EXPECT_EQ(Parse(TypeText(u"", c.header, c.footer), schema), c.result);
    EXPECT_TRUE(schema.GetDeclarations().empty());
    EXPECT_EQ(Errors(), errors + (c.result != 0 ? 1 : 0));
    if (c.result != 0) {
      EXPECT_EQ(LastId(), msg::ERR_DECL_TYPE_HEADER_9);
      // The version message points at the header line even when the footer is the part that
      // differs.
      EXPECT_EQ(LastLine(), u"1");
    }
  }
}

TEST_F(TypeParserTest, FileLoad) {
  test::TempDir dir;
  test::WriteBytes(dir / "shape.zdt",
                   "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Shape = ::SEQUENCE{ x::INTEGER }\n"
                   "::Point = ::SEQUENCE{ }\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
  const std::u16string path = dir.utf16("shape.zdt");
  std::unique_ptr<CTypeSchema> schema;
  test::CaptureOutput capture;
  ASSERT_TRUE(CTypeParser().ParseTypeFile(schema, path));
  ASSERT_TRUE(schema);
  EXPECT_EQ(schema->GetEntityKind(), EntityKind::Type);
  EXPECT_EQ(schema->GetFilePath(), path);
  EXPECT_EQ(schema->GetFileName(), u"shape.zdt");
  EXPECT_EQ(schema->GetFolder(), dir.utf16() + u"/");
  EXPECT_EQ(schema->GetStreamName(), u"");
  ASSERT_EQ(schema->GetDeclarations().size(), 2u);
  EXPECT_EQ(schema->GetDeclarations()[1].name, u"Point");
}

TEST_F(TypeParserTest, StreamLoad) {
  CVREntity caller;
  std::unique_ptr<CTypeSchema> schema;
  test::CaptureOutput capture;
  const std::u16string text = TypeText(u"::Shape = ::SEQUENCE{ x::INTEGER }");
  ASSERT_TRUE(CTypeParser().ParseTypeStream(13, text, schema, caller, u"ShapeText"));
  ASSERT_TRUE(schema);
  // The schema's kind is Unknown here although 13 was passed in. A stream has no file, so its name
  // serves as the folder too, and path and file name stay empty.
  EXPECT_EQ(schema->GetEntityKind(), EntityKind::Unknown);
  EXPECT_EQ(schema->GetStreamName(), u"ShapeText");
  EXPECT_EQ(schema->GetFolder(), u"ShapeText");
  EXPECT_EQ(schema->GetFilePath(), u"");
  EXPECT_EQ(schema->GetFileName(), u"");
  EXPECT_EQ(schema->GetDeclarations().size(), 1u);
}

// Whatever the failure, no schema comes back.
TEST_F(TypeParserTest, FailedLoadsLeaveNoSchema) {
  struct Case {
    std::u16string text;
    // An empty text has no line of its own to report, so the message takes its family from the
    // caller's kind and its line, 12, from the caller. Once there is text, the TYPE id and the
    // line within the stream are used, even with a MainScript caller.
    EntityKind callerKind;
    int id;
    int line;
  } cases[] = {
      {u"", EntityKind::MainScript, msg::ERR_DECL_SCRIPT_HEADER_1, 12},
      {u"", EntityKind::Pattern, msg::ERR_DECL_PATTERN_HEADER_1, 12},
      {TypeText(u"", u"2.0.0", u"2.0.0"), EntityKind::MainScript, msg::ERR_DECL_TYPE_HEADER_9, 1},
      {TypeText(u"::T = ::SEQUENCE{ x::INTEGER y }"), EntityKind::MainScript, msg::ERR_DECL_TYPE_SYNTAX_1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CVREntity caller;
    caller.SetEntityKind(c.callerKind);
    caller.SetStreamOrigin(u"Caller");
    caller.SetCurrentLine(12);
    // Starts out holding a schema, so that the null check proves a failed load drops it.
    auto schema = std::make_unique<CTypeSchema>();
    const int errors = Errors();
    {
      test::CaptureOutput capture;
      EXPECT_FALSE(CTypeParser().ParseTypeStream(1, c.text, schema, caller, u"Stream"));
    }
    EXPECT_EQ(schema, nullptr);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(LastId(), c.id);
    EXPECT_EQ(LastLine(), ToText(c.line));
  }

  test::TempDir dir;
  test::WriteBytes(dir / "bad.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::Sequence{ }\n$\n"
                                    "$END ZOP VERSION=\"1.0.0\"$\n");
  // One file can be read but breaks at the mixed-case Sequence, which is only a name to the
  // scanner; the other doesn't exist.
  for (const char* name : {"bad.zdt", "missing.zdt"}) {
    SCOPED_TRACE(name);
    auto schema = std::make_unique<CTypeSchema>();
    test::CaptureOutput capture;
    EXPECT_FALSE(CTypeParser().ParseTypeFile(schema, dir.utf16(name)));
    EXPECT_EQ(schema, nullptr);
  }
}

} // namespace
} // namespace zop
