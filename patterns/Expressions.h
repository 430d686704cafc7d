// Expressions in postfix order, and texts with commands embedded in them.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CPatternSchema;
class CVariable;

bool EvaluateExpression(const PatternElement& command, bool rightSide, CVariable*& variable, ExecutionContext& run,
                        std::wstring& value, std::vector<std::wstring>& valueList, VariableKind& kind,
                        bool acceptInstanceElement, bool* ownValue = nullptr);

// Texts with embedded commands.
bool ExpandEmbeddedTexts(const PatternElement& command, const std::wstring& key, const std::vector<EmbeddedText>& texts,
                         std::wstring& text, ExecutionContext& run);

bool ExpandEmbeddedText(const PatternElement& command, const EmbeddedText& embedded, std::wstring& text,
                        ExecutionContext& run);

bool IsStructuredPlaceholderVariable(CPatternSchema& schema, const std::wstring& name);

} // namespace zop
