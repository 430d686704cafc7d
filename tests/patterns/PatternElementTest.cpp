/*
 * Checks that pattern elements behave as values: it nests an operand inside an embedded command
 * inside another operand, copies the whole element, changes the copy at several depths and expects
 * the source to stay as it was.
 */
#include "patterns/PatternElement.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

// A copy owns its texts and vectors down to the embedded commands' arguments, and
// points at the same variables.
TEST(PatternElement, CopiesAreDeepAndShareTheBoundVariables) {
  // An address made up for the test; it is only compared, never dereferenced.
  auto* bound = reinterpret_cast<CVariable*>(std::uintptr_t{0x1000});
  PatternOperand argument;
  argument.text = u"x";
  argument.variable = bound;
  EmbeddedText embedded;
  embedded.key = u"ACTUALARGUMENT";
  embedded.commands.push_back(
      {ElementKind::cmd_kind_placeholder_identifier, CommandKind::cmd_identifier_value, u"x", -1, u"", u"", -1,
       {argument}, u""});
  // The embedded command took its copy of argument before this line, so the nesting ends there.
  argument.embeddedTexts.push_back(embedded);

  PatternElement source;
  source.streamText = u"text";
  source.arguments.push_back(argument);
  source.parameters.push_back({});
  source.parameters.back().boundVariable = bound;

  PatternElement copy = source;
  copy.streamText += u"!";
  copy.arguments[0].embeddedTexts[0].commands[0].arguments[0].text = u"y";
  copy.parameters.clear();

  EXPECT_EQ(source.streamText, u"text");
  EXPECT_EQ(source.arguments[0].embeddedTexts[0].commands[0].arguments[0].text, u"x");
  // ASSERT, because the line after next indexes the first parameter.
  ASSERT_EQ(source.parameters.size(), 1u);
  ASSERT_EQ(copy.parameters.size(), 0u);
  EXPECT_EQ(PatternElement(source).parameters[0].boundVariable, bound);
  EXPECT_EQ(copy.arguments[0].variable, bound);

  BlockPair pair{0, source, 3, copy};
  EXPECT_EQ(pair.begin.streamText, u"text");
  EXPECT_EQ(pair.end.streamText, u"text!");
  EXPECT_TRUE(BuiltinResult().texts.empty());
}

} // namespace
} // namespace zop
