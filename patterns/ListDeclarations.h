// Lists declared as T[] or T[n] and lists refilled from a text: a list of a built-in
// kind is an instance of a small TYPE text written for it on the fly.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <memory>
#include <string>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CTypeSchema;
class CVariable;
class CVariableZOPCategoryList;

// The two uses of the generated TYPE text differ by a blank and a final line feed.
enum class ListTypeTextUse { Declaration, Refill };

// The TYPE text of a list named name whose elements are of the built-in kind elementType.
std::u16string MakeListTypeText(const std::u16string& name, const std::u16string& elementType, ListTypeTextUse use);

// text parsed and checked as a TYPE (named typeName when not empty); null after reporting.
std::unique_ptr<CTypeSchema> GetTypeSchemaFromStream(CRunningBody& body, CRunningBody* main,
                                                     const std::u16string& text, const std::u16string& typeName);

// name declared as a list of elementType (a built-in kind or a TYPE of the main
// script); null after reporting.
CVariable* DeclareListVariable(int& cache, int& typeCache, bool enterMembers, ExecutionContext& run,
                               const std::u16string& name, const std::u16string& elementType);

// The initial size a list declaration gives (digits, or an INTEGER variable); false after
// reporting.
bool GetDeclaredListSize(const PatternElement& command, ExecutionContext& run, int& size);

// count elements appended to the list variable stands for, each member at its kind's
// default ("0" for numbers, "FALSE" for BOOL, else empty).
void AppendDefaultListElements(CVariable& variable, int count);

// The elements of list replaced by those text holds (elements of elementKind); false
// after reporting, the list unchanged.
bool FillListFromText(CRunningBody& body, CRunningBody* main, CVariableZOPCategoryList& list,
                      VariableKind elementKind, const std::u16string& text);

// The whole instance parsed from its input; anything but white space left over is
// reported and fails the parse.
bool ParseWholeInstance(CTypeSchema& instance);

} // namespace zop
