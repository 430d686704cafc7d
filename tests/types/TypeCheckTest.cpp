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

TypeItem Int(const std::wstring& name) { return Typed(name, L"INTEGER"); }

// The messages of a console text, each from its "ERROR: " or "WARNING: " on.
std::vector<std::string> SplitMessages(const std::string& text) {
  std::vector<std::string> messages;
  std::size_t at = 0;
  while (true) {
    const std::size_t error = text.find("ERROR: ", at);
    const std::size_t warning = text.find("WARNING: ", at);
    const std::size_t start = std::min(error, warning);
    if (start == std::string::npos)
      return messages;
    const std::size_t end = std::min(text.find("ERROR: ", start + 1), text.find("WARNING: ", start + 1));
    messages.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    at = start + 1;
  }
}

class TypeCheck : public MessageFixture {
protected:
  void Declare(const Declarations& declarations) {
    for (const TypeDeclarationEntry& entry : declarations)
      schema.AddDeclaration(entry);
  }

  // MAIN declares a ZOP:TYPE variable of type typeName whose schema holds declarations.
  CTypeSchema& MainDeclares(const std::wstring& typeName, const Declarations& declarations) {
    auto held = std::make_shared<CTypeSchema>();
    held->SetName(typeName);
    for (const TypeDeclarationEntry& entry : declarations)
      held->AddDeclaration(entry);
    auto variable = std::make_unique<CVariableZOPType>(typeName);
    variable->SetTypeSchema(held);
    VariableTable& table = main.GetVariables();
    table.Add(table.MakeQualifiedKey(typeName), std::move(variable));
    return *held;
  }

  std::string Dump() {
    Output();
    schema.Dump();
    return Output();
  }

  CVREntity main;
  CTypeSchema schema;
  std::wstring rootName;
};

struct CheckCase {
  const char* what;
  Declarations declarations;
  bool ok;
  std::vector<std::string> messages; // a piece of each message, in order
  std::string dump;                  // after a successful check
  std::wstring root;                 // the name handed back
};

TEST_F(TypeCheck, Table) {
  const TypeItem root = Sequence(L"", {Int(L"a")});
  const std::string rootDump = "\n\nT = \n    ::SEQUENCE\n        a::INTEGER\n\n";
  const CheckCase cases[] = {
      {"no declarations", {}, false, {}, "", L""},
      {"a name declared three times",
       {Declaration(L"T", Sequence(L"", {Typed(L"a", L"A")}), 3), Declaration(L"A", root, 4),
        Declaration(L"A", root, 5), Declaration(L"A", root, 6)},
       false,
       {"Variable name A already in use\nPrevious declaration in line 4\n\n\n^\nAt line 5 of Type",
        "Variable name A already in use\nPrevious declaration in line 5\n\n\n^\nAt line 6 of Type"},
       "",
       L""},
      {"undeclared", {Declaration(L"T", Sequence(L"", {Int(L"a"), Typed(L"x", L"B")}))}, false,
       {"Type ::B for element x is not declared"}, "", L""},
      {"unused sub-type, never the root",
       {Declaration(L"T", root), Declaration(L"U", Sequence(L"", {Int(L"b")}), 7)}, true,
       {"WARNING: WARN_DECL_TYPE_ELSE_4\nSubtype ::U declared, but never used\n\n\n^\nAt line 7 of Type"},
       rootDump, L"T"},
      {"chain declared before its links",
       {Declaration(L"T", Sequence(L"", {Typed(L"b", L"B")})),
        Declaration(L"B", Sequence(L"", {Typed(L"c", L"C"), Literal(L"'!'")})),
        Declaration(L"C", Sequence(L"", {Typed(L"d", L"D")})), Declaration(L"D", Sequence(L"", {Int(L"v")}))},
       true,
       {},
       "\n\nT = \n    ::SEQUENCE\n"
       "        b::SEQUENCE - B\n\n"
       "            c::SEQUENCE - C\n\n"
       "                d::SEQUENCE - D\n\n"
       "                    v::INTEGER\n"
       "            '!'\n\n",
       L"T"},
      {"reference back to the root",
       {Declaration(L"Expr", Choice(L"", {Int(L"num"), Sequence(L"group", {Literal(L"'('"), Typed(L"inner", L"Expr"),
                                                                          Literal(L"')'")})}))},
       true,
       {},
       "\n\nExpr = \n    ::CHOICE\n        num::INTEGER\n        group::SEQUENCE\n"
       "            '('\n            inner::Expr\n            ')'\n\n",
       L"Expr"},
      {"recursion through a sub-type",
       {Declaration(L"T", Sequence(L"", {Typed(L"x", L"U")})),
        Declaration(L"U", Sequence(L"", {Literal(L"'('"), Option(L"o", {Typed(L"y", L"U")}), Literal(L"')'")}))},
       true,
       {},
       "\n\nT = \n    ::SEQUENCE\n        x::U\n            '('\n            o::OPTION\n"
       "                y::U\n            ')'\n\n",
       L"T"},
      // The walk starts at the root's items: the sub-type is the one met twice.
      {"root reached again through a sub-type",
       {Declaration(L"T", Sequence(L"", {Typed(L"a", L"A")})), Declaration(L"A", Sequence(L"", {Typed(L"t", L"T")}))},
       true,
       {},
       "\n\nT = \n    ::SEQUENCE\n        a::A\n            t::SEQUENCE - T\n\n                a::A\n\n",
       L"T"},
      {"choice alternatives reusing a name",
       {Declaration(L"T", Sequence(L"", {Choice(L"c", {Sequence(L"", {Literal(L"'a'"), Int(L"x")}),
                                                       Sequence(L"", {Literal(L"'b'"), Typed(L"x", L"STRING")})})}))},
       false,
       {"Element name x already in use for this structure category"},
       "",
       L"T"},
      {"reference form left to the instance",
       {Declaration(L"T", Sequence(L"", {Reference(TypeItemForm::ColonPairElement, L"cell", L"Cell", L"width", L"")}))},
       false,
       {"Feature \"::Cell:width\" not available"},
       "",
       L"T"},
      // Cycles that the root does not reach end the check.
      {"cycle the root does not reach",
       {Declaration(L"T", root), Declaration(L"U", Sequence(L"", {Typed(L"v", L"V")})),
        Declaration(L"V", Sequence(L"", {Typed(L"u", L"U")}))},
       true,
       {"Subtype ::U declared", "Subtype ::V declared"},
       rootDump,
       L"T"},
      {"unused type leading into such a cycle",
       {Declaration(L"T", root), Declaration(L"W", Sequence(L"", {Typed(L"u", L"U")})),
        Declaration(L"V", Sequence(L"", {Typed(L"u", L"U")})), Declaration(L"U", Sequence(L"", {Typed(L"v", L"V")}))},
       true,
       {"Subtype ::U declared", "Subtype ::V declared", "Subtype ::W declared"},
       rootDump,
       L"T"},
      {"unused type referencing itself",
       {Declaration(L"T", root), Declaration(L"S", Sequence(L"", {Typed(L"s", L"S")}))}, true,
       {"Subtype ::S declared"}, rootDump, L"T"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    schema.Clear();
    rootName.clear();
    const int errors = Errors();
    Declare(c.declarations);
    EXPECT_EQ(schema.Check(rootName), c.ok);
    EXPECT_EQ(rootName, c.root);
    const std::vector<std::string> messages = SplitMessages(Output());
    ASSERT_EQ(messages.size(), c.messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i)
      EXPECT_NE(messages[i].find(c.messages[i]), std::string::npos) << messages[i];
    if (!c.ok)
      continue;
    EXPECT_EQ(Errors(), errors);
    EXPECT_EQ(schema.GetDeclarations().size(), 1u);
    EXPECT_EQ(schema.GetAllDeclarations().size(), c.declarations.size() > 1 ? c.declarations.size() : 0u);
    EXPECT_EQ(Dump(), c.dump);
  }
}

TEST_F(TypeCheck, RecursionsInTheInstance) {
  Declare({Declaration(L"T", Sequence(L"", {Typed(L"x", L"U"), Typed(L"t", L"T")})),
           Declaration(L"U", Sequence(L"", {Option(L"o", {Typed(L"y", L"U")})}))});
  ASSERT_TRUE(schema.Check(rootName));
  const TypeItem& x = schema.GetDeclarations()[0].rootItem->children[0];
  const TypeItem& t = schema.GetDeclarations()[0].rootItem->children[1];
  ASSERT_EQ(x.categoryKind, VariableKind::Recursion);
  EXPECT_EQ(x.boundVariable->GetKind(), VariableKind::Recursion);
  EXPECT_EQ(x.boundVariable->GetValue(), L"U");
  EXPECT_EQ(x.children[0].children[0].boundVariable->GetKind(), VariableKind::RecursionId);
  EXPECT_EQ(t.boundVariable->GetKind(), VariableKind::RecursionId);
  // The sub-type's own declaration is left as it was.
  EXPECT_TRUE(schema.GetAllDeclarations()[1].rootItem->children[0].children[0].IsSubtypeReference());
}

TEST_F(TypeCheck, ImportsEveryTypeMainDeclares) {
  // A is sorted first and MAIN does not know it: B is imported all the same.
  CTypeSchema& b = MainDeclares(L"B", {Declaration(L"B", Sequence(L"", {Int(L"i")}))});
  Declare({Declaration(L"R", Sequence(L"", {Typed(L"b", L"B"), Typed(L"a", L"A")}))});

  EXPECT_FALSE(schema.Check(rootName, &main));
  const std::vector<std::string> messages = SplitMessages(Output());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Type ::A for element a is not declared"), std::string::npos) << messages[0];
  ASSERT_EQ(schema.GetDeclarations().size(), 2u);
  EXPECT_EQ(schema.GetDeclarations()[1].name, L"B");
  EXPECT_EQ(schema.GetSourceSchemas(), std::vector<CTypeSchema*>{&b});
}

TEST_F(TypeCheck, ImportedDeclarationsAreCopiesCheckedLikeOwnOnes) {
  CTypeSchema& b = MainDeclares(L"Lib:B", {Declaration(L"B", Sequence(L"", {Typed(L"c", L"C")})),
                                           Declaration(L"C", Sequence(L"", {Int(L"i")})),
                                           Declaration(L"D", Sequence(L"", {Int(L"j")}), 9)});
  Declare({Declaration(L"R", Sequence(L"", {Typed(L"b", L"B")}))});

  ASSERT_TRUE(schema.Check(rootName, &main));
  const std::vector<std::string> messages = SplitMessages(Output());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Subtype ::D declared, but never used"), std::string::npos) << messages[0];
  EXPECT_EQ(schema.GetSourceSchemas(), (std::vector<CTypeSchema*>{&b, &b, &b}));
  EXPECT_EQ(Dump(), "\n\nR = \n    ::SEQUENCE\n        b::SEQUENCE - B\n\n            c::SEQUENCE - C\n\n"
                    "                i::INTEGER\n\n");
  EXPECT_TRUE(b.GetDeclarations()[0].rootItem->children[0].IsSubtypeReference());
}

// A type MAIN checked before comes as its check left it: its references to itself stay
// recursion identifiers, nothing of it becomes a RECURSION, and no declaration it inlined
// is asked for again.
TEST_F(TypeCheck, CheckedTypesComeAsTheyAre) {
  CTypeSchema& expr = MainDeclares(
      L"E", {Declaration(L"E", Choice(L"", {Int(L"num"), Sequence(L"g", {Literal(L"'('"), Typed(L"inner", L"E"),
                                                                           Literal(L"')'")})}))});
  CTypeSchema& outer = MainDeclares(L"O", {Declaration(L"O", Sequence(L"", {Typed(L"p", L"P")})),
                                           Declaration(L"P", Sequence(L"", {Typed(L"q", L"P")}))});
  std::wstring name;
  ASSERT_TRUE(expr.Check(name));
  ASSERT_TRUE(outer.Check(name));
  Declare({Declaration(L"R", Sequence(L"", {Typed(L"e", L"E"), Typed(L"o", L"O")}))});

  ASSERT_TRUE(schema.Check(rootName, &main)) << Output();
  EXPECT_TRUE(SplitMessages(Output()).empty());
  const TypeItem& e = schema.GetDeclarations()[0].rootItem->children[0];
  EXPECT_EQ(e.categoryKind, VariableKind::Choice);
  EXPECT_EQ(e.originTypeName, L"E");
  const TypeItem& inner = e.children[1].children[1];
  ASSERT_TRUE(inner.IsSubtypeReference());
  EXPECT_EQ(inner.boundVariable->GetKind(), VariableKind::RecursionId);
  const TypeItem& p = schema.GetDeclarations()[0].rootItem->children[1].children[0];
  EXPECT_EQ(p.categoryKind, VariableKind::Recursion);
  EXPECT_TRUE(p.children[0].IsSubtypeReference());
}

} // namespace
} // namespace zop
