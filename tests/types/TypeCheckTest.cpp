/*
 * Builds declarations as item trees, adds them to a schema, runs its check and compares the
 * result, the root name handed back, the console messages and the dump with expected values. The
 * fixture holds one schema, one MAIN entity and one root name that its helpers share. Tests of
 * imports first place types in MAIN's variable table and then pass MAIN to the check, which looks
 * there for names the schema lacks. Console text is read through a call that also empties it, so
 * it has to be fetched at the right moment and kept if it is needed twice.
 */
#include "tests/support/Text.h"
#include "tests/types/TypeItemBuilder.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/TypeCheck.h"
#include "types/TypeSchema.h"
#include "variables/TypeVariables.h"
#include "variables/Variable.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using namespace test;

using Declarations = std::vector<TypeDeclarationEntry>;

TypeItem Int(const std::u16string& name) { return Typed(name, u"INTEGER"); }

// The messages of a console text, each from its "ERROR: " or "WARNING: " on.
std::vector<std::string> SplitMessages(const std::string& text) {
  // Text before the first prefix is dropped, and a text without a prefix gives an empty list,
  // which is how the tests recognise a silent check.
  std::vector<std::string> messages;
  std::size_t at = 0;
  while (true) {
    const std::size_t error = text.find("ERROR: ", at);
    const std::size_t warning = text.find("WARNING: ", at);
    // npos is the largest size_t, so the minimum is the nearer of the two hits, and it is npos
    // only when neither prefix is left.
    const std::size_t start = std::min(error, warning);
    if (start == std::string::npos)
      return messages;
    // Searching from start + 1 steps over the prefix just found. For "ERROR: aWARNING: b", start
    // is 0 and end is 8, giving "ERROR: a"; the next round starts at 8, finds no further prefix
    // and takes the rest.
    const std::size_t end = std::min(text.find("ERROR: ", start + 1), text.find("WARNING: ", start + 1));
    messages.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    // One past the start is enough: the next search lands where end was, and since start grows in
    // each round the loop ends.
    at = start + 1;
  }
}

// GoogleTest builds a new fixture object per test, so state carries over only within one test,
// where the table below has to clear it by hand.
class TypeCheck : public MessageFixture {
protected:
  // Appends without clearing, in the order given. The order matters: the tests put the intended
  // root first and read declarations back by index.
  void Declare(const Declarations& declarations) {
    for (const TypeDeclarationEntry& entry : declarations)
      schema.AddDeclaration(entry);
  }

  // MAIN declares a ZOP:TYPE variable of type typeName whose schema holds declarations.
  CTypeSchema& MainDeclares(const std::u16string& typeName, const Declarations& declarations) {
    // Held by shared pointer because the variable keeps this very object: tests compare the
    // returned reference by address with the schema's recorded sources, and use it after this
    // function has returned.
    auto held = std::make_shared<CTypeSchema>();
    held->SetName(typeName);
    for (const TypeDeclarationEntry& entry : declarations)
      held->AddDeclaration(entry);
    auto variable = std::make_unique<CVariableZOPType>(typeName);
    variable->SetTypeSchema(held);
    VariableTable& table = main.GetVariables();
    // The table takes over the variable, and with it the schema, so both last as long as MAIN's
    // table keeps the entry.
    table.Add(table.MakeQualifiedKey(typeName), std::move(variable));
    return *held;
  }

  // The first Output() throws away whatever was printed earlier, such as warnings from the check,
  // so that only the dump is returned.
  std::string Dump() {
    Output();
    schema.Dump();
    return Output();
  }

  // Declared before schema and therefore destroyed after it, while schema can hold plain pointers
  // to type schemas that MAIN's variables own.
  CVREntity main;
  CTypeSchema schema;
  // Filled by the check as an output argument; it is cleared between table cases so that a name
  // from the case before cannot pass for a new one.
  std::u16string rootName;
};

// The number of messages must match exactly, while each text only has to occur within its message.
// The dump is compared only where ok is true, so failing cases leave it empty.
struct CheckCase {
  const char* what;
  Declarations declarations;
  bool ok;
  std::vector<std::string> messages; // a piece of each message, in order
  std::string dump;                  // after a successful check
  std::u16string root;                 // the name handed back
};

// One schema serves the whole table, so this also shows that a cleared schema can be filled and
// checked again, even after a failed check.
TEST_F(TypeCheck, Table) {
  // Shared by the cases whose subject is the other declarations: the root stays the same, so their
  // dump must equal rootDump whatever unused types stand beside it.
  const TypeItem root = Sequence(u"", {Int(u"a")});
  const std::string rootDump = "\n\nT = \n    ::SEQUENCE\n        a::INTEGER\n\n";
  const CheckCase cases[] = {
      {"no declarations", {}, false, {}, "", u""},
      {"a name declared three times",
       {Declaration(u"T", Sequence(u"", {Typed(u"a", u"A")}), 3), Declaration(u"A", root, 4),
        Declaration(u"A", root, 5), Declaration(u"A", root, 6)},
       false,
       {"Variable name A already in use\nPrevious declaration in line 4\n\n\n^\nAt line 5 of Type",
        "Variable name A already in use\nPrevious declaration in line 5\n\n\n^\nAt line 6 of Type"},
       "",
       u""},
      {"undeclared", {Declaration(u"T", Sequence(u"", {Int(u"a"), Typed(u"x", u"B")}))}, false,
       {"Type ::B for element x is not declared"}, "", u""},
      {"unused sub-type, never the root",
       {Declaration(u"T", root), Declaration(u"U", Sequence(u"", {Int(u"b")}), 7)}, true,
       {"WARNING: WARN_DECL_TYPE_ELSE_4\nSubtype ::U declared, but never used\n\n\n^\nAt line 7 of Type"},
       rootDump, u"T"},
      {"chain declared before its links",
       {Declaration(u"T", Sequence(u"", {Typed(u"b", u"B")})),
        Declaration(u"B", Sequence(u"", {Typed(u"c", u"C"), Literal(u"'!'")})),
        Declaration(u"C", Sequence(u"", {Typed(u"d", u"D")})), Declaration(u"D", Sequence(u"", {Int(u"v")}))},
       true,
       {},
       "\n\nT = \n    ::SEQUENCE\n"
       "        b::SEQUENCE - B\n\n"
       "            c::SEQUENCE - C\n\n"
       "                d::SEQUENCE - D\n\n"
       "                    v::INTEGER\n"
       "            '!'\n\n",
       u"T"},
      {"reference back to the root",
       {Declaration(u"Expr", Choice(u"", {Int(u"num"), Sequence(u"group", {Literal(u"'('"), Typed(u"inner", u"Expr"),
                                                                          Literal(u"')'")})}))},
       true,
       {},
       "\n\nExpr = \n    ::CHOICE\n        num::INTEGER\n        group::SEQUENCE\n"
       "            '('\n            inner::Expr\n            ')'\n\n",
       u"Expr"},
      {"recursion through a sub-type",
       {Declaration(u"T", Sequence(u"", {Typed(u"x", u"U")})),
        Declaration(u"U", Sequence(u"", {Literal(u"'('"), Option(u"o", {Typed(u"y", u"U")}), Literal(u"')'")}))},
       true,
       {},
       "\n\nT = \n    ::SEQUENCE\n        x::U\n            '('\n            o::OPTION\n"
       "                y::U\n            ')'\n\n",
       u"T"},
      // The walk starts at the root's items: the sub-type is the one met twice.
      {"root reached again through a sub-type",
       {Declaration(u"T", Sequence(u"", {Typed(u"a", u"A")})), Declaration(u"A", Sequence(u"", {Typed(u"t", u"T")}))},
       true,
       {},
       "\n\nT = \n    ::SEQUENCE\n        a::A\n            t::SEQUENCE - T\n\n                a::A\n\n",
       u"T"},
      {"choice alternatives reusing a name",
       {Declaration(u"T", Sequence(u"", {Choice(u"c", {Sequence(u"", {Literal(u"'a'"), Int(u"x")}),
                                                       Sequence(u"", {Literal(u"'b'"), Typed(u"x", u"STRING")})})}))},
       false,
       {"Element name x already in use for this structure category"},
       "",
       u"T"},
      {"reference form left to the instance",
       {Declaration(u"T", Sequence(u"", {Reference(TypeItemForm::ColonPairElement, u"cell", u"Cell", u"width", u"")}))},
       false,
       {"Feature \"::Cell:width\" not available"},
       "",
       u"T"},
      // Cycles that the root does not reach end the check.
      {"cycle the root does not reach",
       {Declaration(u"T", root), Declaration(u"U", Sequence(u"", {Typed(u"v", u"V")})),
        Declaration(u"V", Sequence(u"", {Typed(u"u", u"U")}))},
       true,
       {"Subtype ::U declared", "Subtype ::V declared"},
       rootDump,
       u"T"},
      {"unused type leading into such a cycle",
       {Declaration(u"T", root), Declaration(u"W", Sequence(u"", {Typed(u"u", u"U")})),
        Declaration(u"V", Sequence(u"", {Typed(u"u", u"U")})), Declaration(u"U", Sequence(u"", {Typed(u"v", u"V")}))},
       true,
       {"Subtype ::U declared", "Subtype ::V declared", "Subtype ::W declared"},
       rootDump,
       u"T"},
      {"unused type referencing itself",
       {Declaration(u"T", root), Declaration(u"S", Sequence(u"", {Typed(u"s", u"S")}))}, true,
       {"Subtype ::S declared"}, rootDump, u"T"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    schema.Clear();
    rootName.clear();
    // The error count runs on across the cases, so a successful check is compared with the count
    // before it instead of with zero.
    const int errors = Errors();
    Declare(c.declarations);
    EXPECT_EQ(schema.Check(rootName), c.ok);
    EXPECT_EQ(rootName, c.root);
    // Fetched once and kept, since a second read would come back without these messages.
    const std::vector<std::string> messages = SplitMessages(Output());
    // Has to be an ASSERT: the loop below indexes both lists with the same i, and a shorter
    // expected list would be read past its end. A mismatch ends the whole table, not just this
    // case.
    ASSERT_EQ(messages.size(), c.messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i)
      EXPECT_NE(messages[i].find(c.messages[i]), std::string::npos) << messages[i];
    if (!c.ok)
      continue;
    // Reached by successful cases only, some of which print warnings; those must not raise the
    // error count.
    EXPECT_EQ(Errors(), errors);
    EXPECT_EQ(schema.GetDeclarations().size(), 1u);
    // A successful check leaves just the root among the declarations, and the full list is filled
    // only when there was more than one. The chain of T, B, C and D gives 1 and 4; the lone Expr
    // gives 1 and 0.
    EXPECT_EQ(schema.GetAllDeclarations().size(), c.declarations.size() > 1 ? c.declarations.size() : 0u);
    EXPECT_EQ(Dump(), c.dump);
  }
}

// U refers to itself, so its use in x turns into a recursion that contains U's items, while y
// inside it and t, which leads back to the root, become recursion identifiers instead of being
// expanded without end.
TEST_F(TypeCheck, RecursionsInTheInstance) {
  Declare({Declaration(u"T", Sequence(u"", {Typed(u"x", u"U"), Typed(u"t", u"T")})),
           Declaration(u"U", Sequence(u"", {Option(u"o", {Typed(u"y", u"U")})}))});
  ASSERT_TRUE(schema.Check(rootName));
  // Taken only after the check, because the check replaces references inside the root's tree with
  // the items of the sub-types.
  const TypeItem& x = schema.GetDeclarations()[0].rootItem->children[0];
  const TypeItem& t = schema.GetDeclarations()[0].rootItem->children[1];
  ASSERT_EQ(x.categoryKind, VariableKind::Recursion);
  EXPECT_EQ(x.boundVariable->GetKind(), VariableKind::Recursion);
  EXPECT_EQ(x.boundVariable->GetValue(), u"U");
  // The path runs from x through the option o to y, the place where U is met for the second time.
  EXPECT_EQ(x.children[0].children[0].boundVariable->GetKind(), VariableKind::RecursionId);
  EXPECT_EQ(t.boundVariable->GetKind(), VariableKind::RecursionId);
  // The sub-type's own declaration is left as it was.
  EXPECT_TRUE(schema.GetAllDeclarations()[1].rootItem->children[0].children[0].IsSubtypeReference());
}

TEST_F(TypeCheck, ImportsEveryTypeMainDeclares) {
  // A is sorted first and MAIN does not know it: B is imported all the same.
  CTypeSchema& b = MainDeclares(u"B", {Declaration(u"B", Sequence(u"", {Int(u"i")}))});
  Declare({Declaration(u"R", Sequence(u"", {Typed(u"b", u"B"), Typed(u"a", u"A")}))});

  // The check fails over A, yet the expectations below find B among the declarations: one missing
  // name does not stop the import of the others.
  EXPECT_FALSE(schema.Check(rootName, &main));
  const std::vector<std::string> messages = SplitMessages(Output());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Type ::A for element a is not declared"), std::string::npos) << messages[0];
  // After this failure the list still holds R and the imported B, unlike after a successful check,
  // where only the root remains.
  ASSERT_EQ(schema.GetDeclarations().size(), 2u);
  EXPECT_EQ(schema.GetDeclarations()[1].name, u"B");
  EXPECT_EQ(schema.GetSourceSchemas(), std::vector<CTypeSchema*>{&b});
}

TEST_F(TypeCheck, ImportedDeclarationsAreCopiesCheckedLikeOwnOnes) {
  CTypeSchema& b = MainDeclares(u"Lib:B", {Declaration(u"B", Sequence(u"", {Typed(u"c", u"C")})),
                                           Declaration(u"C", Sequence(u"", {Int(u"i")})),
                                           Declaration(u"D", Sequence(u"", {Int(u"j")}), 9)});
  // R asks for B although MAIN's variable is named Lib:B, so the name of the variable need not
  // equal the name referred to. C is never asked for by R itself; it is needed by the imported B.
  Declare({Declaration(u"R", Sequence(u"", {Typed(u"b", u"B")}))});

  ASSERT_TRUE(schema.Check(rootName, &main));
  const std::vector<std::string> messages = SplitMessages(Output());
  // D produces the only message, which shows that the whole schema came along with B, including a
  // declaration nobody refers to.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Subtype ::D declared, but never used"), std::string::npos) << messages[0];
  // One source is recorded per imported declaration, so the same schema appears three times, for
  // B, C and D.
  EXPECT_EQ(schema.GetSourceSchemas(), (std::vector<CTypeSchema*>{&b, &b, &b}));
  EXPECT_EQ(Dump(), "\n\nR = \n    ::SEQUENCE\n        b::SEQUENCE - B\n\n            c::SEQUENCE - C\n\n"
                    "                i::INTEGER\n\n");
  // Inlining C into R's tree must not reach MAIN's own tree, where c is still a plain reference.
  EXPECT_TRUE(b.GetDeclarations()[0].rootItem->children[0].IsSubtypeReference());
}

// A type MAIN checked before comes as its check left it: its references to itself stay
// recursion identifiers, nothing of it becomes a RECURSION, and no declaration it inlined
// is asked for again.
TEST_F(TypeCheck, CheckedTypesComeAsTheyAre) {
  CTypeSchema& expr = MainDeclares(
      u"E", {Declaration(u"E", Choice(u"", {Int(u"num"), Sequence(u"g", {Literal(u"'('"), Typed(u"inner", u"E"),
                                                                           Literal(u"')'")})}))});
  CTypeSchema& outer = MainDeclares(u"O", {Declaration(u"O", Sequence(u"", {Typed(u"p", u"P")})),
                                           Declaration(u"P", Sequence(u"", {Typed(u"q", u"P")}))});
  std::u16string name;
  // Both types have to be checked before schema imports them, since the test is about what an
  // earlier check leaves behind. The name is only a place for the result and is overwritten by the
  // second call.
  ASSERT_TRUE(expr.Check(name));
  ASSERT_TRUE(outer.Check(name));
  Declare({Declaration(u"R", Sequence(u"", {Typed(u"e", u"E"), Typed(u"o", u"O")}))});

  // The streamed Output() is evaluated only if the assertion fails, so on success the text is
  // still there for the next line.
  ASSERT_TRUE(schema.Check(rootName, &main)) << Output();
  EXPECT_TRUE(SplitMessages(Output()).empty());
  const TypeItem& e = schema.GetDeclarations()[0].rootItem->children[0];
  EXPECT_EQ(e.categoryKind, VariableKind::Choice);
  EXPECT_EQ(e.originTypeName, u"E");
  // Index 1 of the choice is the group g, and index 1 within g is inner, standing between the two
  // parenthesis literals.
  const TypeItem& inner = e.children[1].children[1];
  ASSERT_TRUE(inner.IsSubtypeReference());
  EXPECT_EQ(inner.boundVariable->GetKind(), VariableKind::RecursionId);
  // Here p is a recursion because P refers to itself; that was settled when O was checked, and the
  // import keeps it.
  const TypeItem& p = schema.GetDeclarations()[0].rootItem->children[1].children[0];
  EXPECT_EQ(p.categoryKind, VariableKind::Recursion);
  EXPECT_TRUE(p.children[0].IsSubtypeReference());
}

} // namespace
} // namespace zop
