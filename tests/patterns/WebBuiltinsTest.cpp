// The communication built-ins through the dispatcher: which message each failure gives
// in a MAIN script and in a PATTERN macro. Downloads that work are run by zopGen itself.
#include "patterns/CommandKind.h"
#include "runtime/MessageIds.h"
#include "tests/patterns/BuiltinCallFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::Number;
using test::Text;

class WebBuiltins : public test::BuiltinCallFixture {};

TEST_F(WebBuiltins, FailuresByEntityKind) {
  const CommandKind www = CommandKind::cmd_internet_get_page_source;
  const CommandKind email = CommandKind::cmd_internet_send_email;
  // A refused scheme fails before any connection or file is made.
  const PatternOperand refused = Text(u"file:///etc/hostname");
  struct Case {
    EntityKind entity;
    CommandKind kind;
    std::vector<PatternOperand> operands;
    int id;
    std::string text;
  } cases[] = {
      {EntityKind::MainScript, www, {refused}, msg::ERR_EXEC_SCRIPT_FUNC_1, "Function call fails with error code: -1"},
      {EntityKind::MacroPattern, www, {refused}, msg::ERR_EXEC_PATTERN_FUNC_1,
       "Function call fails with error code: -1"},
      {EntityKind::MacroPattern, www, {}, msg::ERR_DECL_PATTERN_MACRO_2, ""},
      // The count is checked before the integer constant would be refused.
      {EntityKind::MacroPattern, www, {Number(u"7"), Text(u"x")}, msg::ERR_DECL_PATTERN_MACRO_2, ""},
      {EntityKind::MacroPattern, www, {Number(u"7")}, msg::ERR_DECL_PATTERN_MACRO_3, ""},
      {EntityKind::MacroPattern, email, {Text(u"a")}, msg::ERR_EXEC_SCRIPT_MACRO_9,
       "Missing further implementation for command ZOP:COMMUNICATION:EMAIL()"},
  };
  for (const Case& c : cases) {
    schema.SetEntityKind(c.entity);
    const int errors = Errors();
    EXPECT_FALSE(Run(c.kind, c.operands)) << c.id;
    EXPECT_EQ(LastId(), c.id);
    EXPECT_EQ(Errors(), errors + 1) << c.id;
    EXPECT_EQ(result.text, u"");
    const std::string output = Output();
    EXPECT_NE(output.find(c.text), std::string::npos) << output;
  }
}

} // namespace
} // namespace zop
