// Expressions in postfix order, and texts with commands embedded in them.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CVariable;

// The value of command's expression: operands resolved (run on a right side), then the
// operators applied in postfix order. variable is the last operand's variable. With
// ownValue given, a lone variable's own text may stand for the value (see ResolveOperand).
bool EvaluateExpression(const PatternElement& command, bool rightSide, CVariable*& variable, ExecutionContext& run,
                        std::u16string& value, std::vector<std::u16string>& valueList, VariableKind& kind,
                        bool acceptInstanceElement, bool* ownValue = nullptr);
// The texts of command under key with their embedded commands run, joined in text.
bool ExpandEmbeddedTexts(const PatternElement& command, std::u16string_view key, const std::vector<EmbeddedText>& texts,
                         std::u16string& text, ExecutionContext& run);
bool ExpandEmbeddedText(const PatternElement& command, const EmbeddedText& embedded, std::u16string& text,
                        ExecutionContext& run);
// Whether name is a list or instance with named members, which a placeholder in a text
// may show; reports an undeclared name.
bool IsStructuredPlaceholderVariable(CRunningBody& schema, const std::u16string& name);

} // namespace zop
