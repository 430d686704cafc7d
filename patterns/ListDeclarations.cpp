// Lists declared as T[] or T[n] and lists refilled from a text.
#include "patterns/ListDeclarations.h"

#include "foundation/CharacterTests.h"
#include "patterns/InstanceLoading.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeParser.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <algorithm>

namespace zop {
namespace {

void ReportFatal(CRunningBody& body, const std::u16string& reason) {
  MessageLocation location = body.GetSourceLocation();
  location.commandText = reason;
  CMessage(msg::ERR_EXEC_ENVIRON_FATAL_1, location).Report();
}

// Lists of categories and of the ZOP kinds have no element a text could fill.
void ReportRefusedElementKind(CRunningBody& body, const std::u16string& elementType) {
  MessageLocation location = body.GetSourceLocation();
  location.feature = elementType + u"[]";
  CMessage(body.Twin(msg::ERR_DECL_SCRIPT_ELSE_2), location).Report();
}

// Base-10 digits after leading white space and one sign; 0 without a digit.
int ReadSize(const std::u16string& text) {
  // For example, "  -12ab" gives -12: the blanks are skipped, one sign is taken and reading stops
  // at the 'a'. A second sign also stops it, so "--5" gives 0.
  std::size_t at = 0;
  while (at < text.size() && IsSpaceOrControl(text[at]))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
    negative = text[at++] == u'-';
  long long value = 0;
  // Clamping after each digit keeps the product within long long and the result within int,
  // however long the number: "99999999999" gives 2147483647.
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
    value = std::min<long long>(value * 10 + (text[at] - u'0'), 0x7FFFFFFF);
  return static_cast<int>(negative ? -value : value);
}

// The list text refills must be quoted when it holds nothing a STREAM element could
// start with.
bool IsBlankText(const std::u16string& text) {
  for (char16_t c : text)
    if (!IsSpaceOrControl(c))
      return false;
  // An empty text counts as blank too, so FillListFromText quotes it for a STREAM list.
  return true;
}

// The instance of the generated list TYPE for name, from its parsed schema.
std::unique_ptr<CTypeSchema> NewListInstance(const CTypeSchema& parsed, const std::u16string& name) {
  // The names are set before CreateInstance runs. The instance is a separate object, so callers
  // clear the parsed schema themselves; a failed instance is freed here.
  auto instance = std::make_unique<CTypeSchema>();
  instance->CopyFrom(parsed);
  instance->SetName(parsed.GetName());
  instance->SetInstanceName(name);
  if (!instance->CreateInstance(name))
    return nullptr;
  return instance;
}

} // namespace

// For name L and INTEGER the middle line is "$TYPE ::LIST_TYPE = ::LIST{L::INTEGER}$". For STREAM
// it ends in "L::STREAM{}}$" in a declaration and "L::STREAM{} }$" in a refill. The name and
// element type go in unchanged, so they must already be valid in TYPE syntax.
std::u16string MakeListTypeText(const std::u16string& name, const std::u16string& elementType, ListTypeTextUse use) {
  const bool refill = use == ListTypeTextUse::Refill;
  std::u16string text = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE ::LIST_TYPE = ::LIST{";
  text += name;
  text += u"::";
  text += elementType;
  if (elementType == u"STREAM")
    text += refill ? u"{} }$\n" : u"{}}$\n";
  else
    text += u"}$\n";
  text += u"$END ZOP VERSION=\"1.0.0\"$";
  if (refill)
    text += u"\n";
  return text;
}

std::unique_ptr<CTypeSchema> GetTypeSchemaFromStream(CRunningBody& body, CRunningBody* main,
                                                     const std::u16string& text, const std::u16string& typeName) {
  std::unique_ptr<CTypeSchema> parsed;
  // Both a false result and a null schema count as failure, so the code below can use parsed
  // without a test.
  if (!CTypeParser().ParseTypeStream(static_cast<int>(EntityKind::Unknown), text, parsed, body, u"DUMMY") || !parsed) {
    ReportFatal(body, u"GetTypeSchemaFromStream");
    return nullptr;
  }
  if (!typeName.empty())
    parsed->SetTypeName(typeName);
  // A TYPE that fails its check declares nothing.
  std::u16string rootName;
  if (!parsed->Check(rootName, main)) {
    ReportFatal(body, u"GetTypeSchemaFromStream");
    return nullptr;
  }
  return parsed;
}

CVariable* DeclareListVariable(int& cache, int& typeCache, bool enterMembers, ExecutionContext& run,
                               const std::u16string& name, const std::u16string& elementType) {
  CRunningBody& body = run.body;
  CRunningBody* main = run.generation.mainBody;
  CVariable* typeVariable = nullptr;
  // Three ways lead on from the kind: a TYPE goes to CreateInstanceOfLoadedType, an elementary
  // kind gets a generated TYPE, and other known kinds are refused.
  const VariableKind kind = body.ResolveVariableKind(main, typeCache, typeVariable, name, elementType);
  if (kind == VariableKind::Unknown)
    return nullptr;
  if (kind == VariableKind::TypeInstance)
    return CreateInstanceOfLoadedType(cache, typeCache, run, name, elementType, enterMembers, true);
  if (!IsElementaryKind(kind)) {
    ReportRefusedElementKind(body, elementType);
    return nullptr;
  }

  const std::u16string text = MakeListTypeText(name, elementType, ListTypeTextUse::Declaration);
  std::unique_ptr<CTypeSchema> parsed = GetTypeSchemaFromStream(body, main, text, elementType + u"[]");
  if (!parsed)
    return nullptr;
  std::unique_ptr<CTypeSchema> instance = NewListInstance(*parsed, name);
  parsed->Clear();
  parsed.reset();
  if (!instance)
    return nullptr;
  instance->GetInput().SetText(text, 0);
  // The reference is taken before ownership moves to the shared pointer. It is used again only
  // after the declaration succeeded and the holder has the instance.
  CTypeSchema& held = *instance;
  // errorIfExists keeps its default of true, so a name that is already declared is reported rather
  // than reused.
  CVariable* variable = DeclareInstanceVariable(
      cache, typeCache, std::shared_ptr<CTypeSchema>(std::move(instance)), run, name, elementType,
      {.contentKind = VariableKind::TypeInstance, .enterMembers = enterMembers});
  if (!variable)
    return nullptr;
  if (CVariable* root = held.GetRootVariable())
    root->SetDeclaredKind(VariableKind::List);
  // This replaces the TypeInstance content kind given above with the element kind.
  // EvaluateListOperands relies on it to recognise a generated list, so it must stay in step with
  // the test there.
  variable->SetDeclaredKind(kind);
  return variable;
}

bool GetDeclaredListSize(const PatternElement& command, ExecutionContext& run, int& size) {
  // The digits are read first and a size variable, if named, overrides them. With neither, the
  // size is 0. After a false return, size still holds the digits' value and should not be used.
  size = ReadSize(command.listSizeNumber);
  const std::u16string& sizeName = command.listSizeName;
  if (sizeName.empty())
    return true;
  int cache = -1;
  std::u16string value;
  const EvaluatedOperand operand = EvaluateOperand(command, sizeName, cache, run, value);
  if (!operand)
    return false;
  if (operand.kind != VariableKind::Integer) {
    MessageLocation location = run.body.GetSourceLocation();
    location.name = sizeName;
    CMessage(run.body.Twin(msg::ERR_DECL_SCRIPT_VAR_14), location).Report();
    return false;
  }
  // The variable's text goes through the same reader, so it is clamped too. It may be negative, in
  // which case AppendDefaultListElements adds nothing.
  size = ReadSize(value);
  return true;
}

void AppendDefaultListElements(CVariable& variable, int count) {
  // Only a list or an instance whose first entry is a list is accepted; a list member does not
  // lead to its parent here, and any other variable is left alone without a message.
  CVariableZOPCategoryList* list = AsCategoryList(&variable);
  if (!list && variable.GetKind() == VariableKind::TypeInstance)
    if (auto* instance = dynamic_cast<CTypeSchema*>(variable.GetTypeSchema()))
      if (!instance->GetInstanceEntries().empty())
        list = AsCategoryList(instance->GetInstanceEntries().front().variable);
  if (!list)
    return;
  ElementRecord defaults;
  list->MakeEmptyRecord(defaults);
  for (auto& [index, member] : defaults) {
    // Kinds not named here keep the text that MakeEmptyRecord gave them.
    switch (member.variable->GetKind()) {
    case VariableKind::Integer:
    case VariableKind::Float: member.text = u"0"; break;
    case VariableKind::Bool: member.text = u"FALSE"; break;
    default: break;
    }
  }
  for (int i = 0; i < count; ++i) {
    // The position is asked for anew in each round, because the previous one was moved into
    // SetElement and the list has since grown.
    PositionPath position;
    list->GetPositionPath(position);
    list->SetElement(std::move(position), defaults);
  }
}

bool FillListFromText(CRunningBody& body, CRunningBody* main, CVariableZOPCategoryList& list,
                      VariableKind elementKind, const std::u16string& text) {
  const std::u16string& kindName = GetVariableKindName(elementKind);
  const std::u16string& name = list.GetName();
  // The text is parsed into a temporary instance of a generated list TYPE, and list is touched
  // only once the whole text has parsed. That is what leaves it unchanged when the parse fails.
  std::unique_ptr<CTypeSchema> parsed =
      GetTypeSchemaFromStream(body, main, MakeListTypeText(name, kindName, ListTypeTextUse::Refill), kindName + u"[]");
  if (!parsed)
    return false;
  std::unique_ptr<CTypeSchema> instance = NewListInstance(*parsed, name);
  if (!instance) {
    parsed->Clear();
    return false;
  }
  // A STREAM element cannot begin with white space unless it is quoted.
  const bool quoted = kindName == u"STREAM" && IsBlankText(text);
  // Two blanks, for example, become a quoted string of two blanks. The flag goes on to
  // AssignFromTypedArray as well, so that it knows the quotes were added here.
  instance->GetInput().SetText(quoted ? u"\"" + text + u"\"" : text, 0);
  bool ok = ParseWholeInstance(*instance);
  if (ok) {
    const std::vector<InstanceEntry>& entries = instance->GetInstanceEntries();
    // parsedList belongs to the temporary instance, so its elements must be taken over before the
    // Clear below.
    CVariableZOPCategoryList* parsedList = entries.empty() ? nullptr : AsCategoryList(entries.front().variable);
    ok = parsedList && list.AssignFromTypedArray(*parsedList, quoted);
  }
  instance->Clear();
  parsed->Clear();
  return ok;
}

bool ParseWholeInstance(CTypeSchema& instance) {
  // Entry positions count from 0, so three entries give the range 0..2.
  const auto last = static_cast<std::int32_t>(instance.GetInstanceEntries().size()) - 1;
  if (!instance.ParseRange(0, last))
    return false;
  // ReportRemainder returns true when something was left over, hence the negation.
  return !instance.ReportRemainder();
}

} // namespace zop
