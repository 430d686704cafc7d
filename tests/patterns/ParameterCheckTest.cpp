#include "runtime/MessageIds.h"
#include "tests/patterns/MacroCallFixture.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::MessageSymbols;
using test::Symbols;

// An instance of a LIST type given to a parameter of another type passes when the
// list's first member is of that elementary kind: a text kind for STRING, INTEGER for
// INTEGER; other kinds (IDENTIFIER) never.
class ListArgumentKinds : public test::MacroCallFixture {
protected:
  ListArgumentKinds() {
    LoadType("Nums", "::LIST{ v::INTEGER }");
    LoadType("Words", "::LIST{ w::STRING }");
    LoadType("Names", "::LIST{ n::IDENTIFIER }");
    EXPECT_NE(LoadInstance(u"nums", u"Nums", "1 2\n"), nullptr);
    EXPECT_NE(LoadInstance(u"words", u"Words", "\"a\" \"b\"\n"), nullptr);
    EXPECT_NE(LoadInstance(u"names", u"Names", "Ann Bob\n"), nullptr);
    if (!HasFailure())
      Output();
  }
};

TEST_F(ListArgumentKinds, FirstMemberDecides) {
  const struct {
    const char16_t* actual;
    const char16_t* header;
    bool passes;
  } cases[] = {
      {u"nums", u"P(#x::INTEGER)", true},    {u"nums", u"P(#x::STRING)", false},
      {u"words", u"P(#x::STRING)", true},    {u"words", u"P(#x::INTEGER)", false},
      {u"names", u"P(#x::Names)", true},     {u"names", u"P(#x::IDENTIFIER)", false},
      {u"names", u"P(#x::STRING)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(test::Utf8(c.actual) + " to " + test::Utf8(c.header));
    LoadMacro(EntityKind::MacroScript, c.header, u"");
    EXPECT_EQ(Call({Name(c.actual)}), c.passes);
    const std::string output = Output();
    EXPECT_EQ(MessageSymbols(output), c.passes ? std::vector<std::string>{} : Symbols({msg::ERR_DECL_SCRIPT_MACRO_3}))
        << output;
    TheMessageState().ErrorCount = 0;
  }
}

} // namespace
} // namespace zop
