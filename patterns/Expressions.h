// Expressions in postfix order, and texts with commands embedded in them.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/OperandResults.h"
#include "patterns/PatternElement.h"

#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CVariable;

// The value of command's expression into value: operands resolved (run on a right
// side), then the operators applied in postfix order. The result names the last
// operand's variable; with options.ownValue a lone variable's own text may stand for the
// value (see ResolveOperand).
ResolvedOperand EvaluateExpression(const PatternElement& command, ExecutionContext& run, std::u16string& value,
                                   ResolveOptions options);
// The texts of command under key with their embedded commands run, joined in text.
bool ExpandEmbeddedTexts(const PatternElement& command, std::u16string_view key, const std::vector<EmbeddedText>& texts,
                         std::u16string& text, ExecutionContext& run);
bool ExpandEmbeddedText(const PatternElement& command, const EmbeddedText& embedded, std::u16string& text,
                        ExecutionContext& run);
// Whether name is a list or instance with named members, which a placeholder in a text
// may show; reports an undeclared name.
bool IsStructuredPlaceholderVariable(CRunningBody& body, const std::u16string& name);

} // namespace zop
