/*
 * Gives a running body its variable lookups, its declarations and the messages located at its
 * current line. Lookups go through the table's FindVariable, which flags an ambiguous name apart
 * from a plain miss; the wrappers differ in which outcomes they report and whether they rewrite
 * the caller's name. A declaration resolves the type name to a kind, looks for a variable already
 * using the name, creates the object and enters it in the table last. Where a main body is passed
 * in, TYPE names and macro variables are looked up in its table, while messages still point at the
 * body doing the asking.
 */
#include "patterns/RunningBody.h"

#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"
#include "variables/CategoryVariables.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/PatternVariables.h"
#include "variables/TypeVariables.h"

#include <string_view>
#include <unordered_set>

namespace zop {
// program_ points at an empty schema rather than at nothing, so Program() can return a reference
// without a check.
CRunningBody::CRunningBody() : program_(std::make_shared<const CPatternSchema>()) { GetVariables().SetOwner(this); }

// program must not be null, since TakeOrigin reads it at once. It is read through the member
// because the parameter has already been moved from.
CRunningBody::CRunningBody(std::shared_ptr<const CPatternSchema> program) : program_(std::move(program)) {
  // The program's names and origin; the table starts empty.
  TakeOrigin(*program_);
  GetVariables().SetOwner(this);
}

// Inside a destructor the virtual call runs this class's Clear, not an override in a derived
// class.
CRunningBody::~CRunningBody() { Clear(); }

// Reads the source line from the file again on every call, so build a location when a message is
// due rather than on each command.
MessageLocation CRunningBody::GetSourceLocation() {
  MessageLocation location;
  location.entityName = GetCurrentSourceName();
  location.lineNumber = GetCurrentLine();
  location.lineText = GetCurrentSourceLine(GetCurrentLine());
  location.positionMark = u"^";
  location.position = -1;
  location.entityKind = static_cast<int>(GetEntityKind());
  return location;
}

std::u16string CRunningBody::GetCurrentSourceLine(std::int32_t line) const {
  std::u16string text;
  if (GetCurrentFilePath().empty() || line == -1)
    return text;
  // After a failed read the text is emptied, so a message shows no line rather than whatever the
  // read left behind.
  if (!ReadLineOfFile(line, text, GetCurrentFilePath()))
    text.clear();
  return text;
}

void CRunningBody::ReportDivisionByZero() {
  CMessage(Twin(msg::ERR_EXEC_SCRIPT_VAR_1), GetSourceLocation()).Report();
}

void CRunningBody::ReportListOutsideLoop(std::u16string variableName, std::u16string listName) {
  MessageLocation location = GetSourceLocation();
  location.name = std::move(variableName);
  location.listId = std::move(listName);
  CMessage(Twin(msg::ERR_DECL_SCRIPT_LIST_5), location).Report();
}

// Variable pointers handed out by lookups and declarations must not be used after this. The loaded
// schemas are not owned, so emptying that map deletes none of them.
void CRunningBody::Clear() {
  GetVariables().Clear();
  loadedTypes_.clear();
}


// Names turned into variables of the body (or of the main script), and the reports that
// point at the running command.
CVariable* FindMainVariable(CRunningBody* main, const std::u16string& name, int& cache) {
  if (!main)
    return nullptr;
  // The flag is dropped here: the caller gets whatever FindVariable returns and cannot tell an
  // ambiguous name from a miss.
  bool ambiguous = false;
  return main->GetVariables().FindVariable(cache, ambiguous, name);
}

// A name without a qualifier gives three empty members. A qualified name that main lacks still
// gives receiver and method, with a null variable. Both views point into the caller's text, which
// must outlive the result.
ReceiverMethod FindReceiverMethod(CRunningBody* main, std::u16string_view name, int& cache) {
  const QualifiedName split = SplitQualifier(name);
  if (!split.qualified)
    return {};
  return {FindMainVariable(main, std::u16string(split.name), cache), split.qualifier, split.name};
}

int CRunningBody::Twin(int scriptId) const { return TwinMessage(scriptId, !IsScriptEntity()); }

void CRunningBody::ReportWithName(int scriptId, const std::u16string& name) {
  MessageLocation location = GetSourceLocation();
  location.name = name;
  CMessage message(Twin(scriptId), location);
  message.Report();
}

void CRunningBody::ReportDeclaration(int scriptId, const std::u16string& name, const std::u16string& typeName,
                                     std::int32_t relatedLine) {
  MessageLocation location = GetSourceLocation();
  location.name = name;
  location.type = typeName;
  location.relatedLineNumber = relatedLine;
  CMessage message(Twin(scriptId), location);
  message.Report();
}

// Reports nothing itself. The name is replaced by the full one as soon as a variable is found,
// even when its kind then differs and the result is null.
CVariable* CRunningBody::FindVariableOfKind(std::u16string& name, int& cache, const std::u16string& kindName) {
  bool ambiguous = false;
  CVariable* variable = GetVariables().FindVariable(cache, ambiguous, name);
  if (!variable || ambiguous)
    return nullptr;
  name = variable->GetName();
  return variable->GetKindName() == kindName ? variable : nullptr;
}

// On an ambiguous name this returns false without a message of its own and may leave variable set,
// so callers must test the result and not the pointer.
bool CRunningBody::ResolveVariable(std::u16string& name, int& cache, CVariable*& variable) {
  bool ambiguous = false;
  variable = GetVariables().FindVariable(cache, ambiguous, name);
  if (!variable) {
    ReportUndeclaredVariable(name);
    return false;
  }
  if (ambiguous)
    return false;
  name = variable->GetName();
  return true;
}

// Succeeds only for an unambiguous variable of the wanted kind. When the kind differs, variable
// stays set and name already holds the full name, which LookupMainVariable relies on to tell a
// wrong kind from a miss.
bool CRunningBody::LookupVariable(std::u16string& name, int& cache, CVariable*& variable, bool quiet,
                                    const std::u16string& kindName) {
  bool ambiguous = false;
  variable = GetVariables().FindVariable(cache, ambiguous, name);
  if (variable) {
    if (ambiguous)
      return false;
    name = variable->GetName();
    if (variable->GetKindName() == kindName)
      return true;
  } else if (ambiguous || quiet) {
    // An ambiguous name without a variable ends here silently, even when quiet is false.
    return false;
  }
  if (!quiet) {
    MessageLocation location = GetSourceLocation();
    // The looked-up name goes into the type field, not the name field. After a kind mismatch it is
    // the variable's full name.
    location.type = name;
    CMessage message(Twin(msg::ERR_DECL_SCRIPT_VAR_3), location);
    message.Report();
  }
  return false;
}

CVariable* CRunningBody::FindUsableVariable(const std::u16string& name, const std::u16string& kindName) {
  std::u16string found = name;
  // The lookup starts with no remembered slot and works on a copy, because LookupVariable rewrites
  // the name it is given.
  int cache = -1;
  CVariable* variable = nullptr;
  // A failed lookup can leave variable pointing at one of another kind, so the pointer is passed
  // on only after success.
  return LookupVariable(found, cache, variable, false, kindName) ? variable : nullptr;
}

bool CRunningBody::LookupMainVariable(CRunningBody* main, std::u16string& name, int& cache, CVariable*& variable,
                                        const std::u16string& kindName) {
  // Cleared first because a null main skips the lookup, and the test below reads this pointer.
  variable = nullptr;
  // The lookup in main is quiet so that the message below is located at this body's current line
  // instead of main's.
  bool found = main && main->LookupVariable(name, cache, variable, true, kindName);
  // Only a lookup that found no variable is reported here. One of another kind returns false with
  // variable set and no message.
  if (!found && !variable) {
    MessageLocation location = GetSourceLocation();
    location.type = name;
    CMessage message(Twin(msg::ERR_DECL_SCRIPT_VAR_3), location);
    message.Report();
  }
  return found;
}

void CRunningBody::ReportUndeclaredVariable(const std::u16string& name) { ReportWithName(msg::ERR_DECL_SCRIPT_VAR_5, name); }

void CRunningBody::ReportMissingImplementation(const std::u16string& commandText) {
  MessageLocation location = GetSourceLocation();
  location.commandText = commandText;
  // The id is used as it stands, without Twin, so script and pattern bodies report the same one.
  CMessage message(msg::ERR_EXEC_SCRIPT_MACRO_9, location);
  message.Report();
}

// Declaring variables in the body: type names to kinds, the class of each kind, and the
// rules for a name that is already in use.
namespace {

// Gives null for a kind without a variable class, which CreateVariable turns into a fatal report.
// typeName matters only to a type instance.
std::unique_ptr<CVariable> NewVariableOfKind(VariableKind kind, const std::u16string& name,
                                             const std::u16string& typeName) {
  switch (kind) {
  case VariableKind::Stream: return std::make_unique<CVariableZOPStream>(name);
  case VariableKind::String: return std::make_unique<CVariableZOPString>(name);
  case VariableKind::Integer: return std::make_unique<CVariableZOPInteger>(name);
  case VariableKind::Float: return std::make_unique<CVariableZOPFloat>(name);
  case VariableKind::Bool: return std::make_unique<CVariableZOPBool>(name);
  case VariableKind::Identifier: return std::make_unique<CVariableZOPIdentifier>(name);
  case VariableKind::WhiteSpaces: return std::make_unique<CVariableZOPWhiteSpace>(name);
  case VariableKind::RecursionId: return std::make_unique<CVariableZOPRecursionIdentifier>(name);
  case VariableKind::Sequence: return std::make_unique<CVariableZOPCategorySequence>(name);
  case VariableKind::AddOn: return std::make_unique<CVariableZOPCategoryAddOn>(name);
  case VariableKind::Nested: return std::make_unique<CVariableZOPCategoryNested>(name);
  case VariableKind::List: return std::make_unique<CVariableZOPCategoryList>(name);
  case VariableKind::Choice: return std::make_unique<CVariableZOPCategoryChoice>(name);
  case VariableKind::Permutation: return std::make_unique<CVariableZOPCategoryPermutation>(name);
  case VariableKind::Distance: return std::make_unique<CVariableZOPCategoryDistance>(name);
  case VariableKind::CategoryStream: return std::make_unique<CVariableZOPCategoryStream>(name);
  case VariableKind::Option: return std::make_unique<CVariableZOPCategoryOption>(name);
  case VariableKind::Line: return std::make_unique<CVariableZOPCategoryLine>(name);
  case VariableKind::Recursion: return std::make_unique<CVariableZOPCategoryRecursion>(name);
  case VariableKind::Directory: return std::make_unique<CVariableZOPDirectory>(name);
  case VariableKind::Type: return std::make_unique<CVariableZOPType>(name);
  case VariableKind::Pattern: return std::make_unique<CVariableZOPPattern>(name);
  case VariableKind::TypeInstance: return std::make_unique<CVariableZOPTypeInstance>(name, typeName);
  case VariableKind::Script: return std::make_unique<CVariableZOPScript>(name);
  case VariableKind::Static: return std::make_unique<CVariableZOPStaticMacro>(name);
  default: return nullptr;
  }
}

// A built-in kind name, else a TYPE of the main script (an exact key, no shortcut).
bool ResolveDeclaredKind(CRunningBody* main, int& typeCache, VariableKind& kind, CVariable*& typeVariable,
                         const std::u16string& typeName) {
  typeVariable = nullptr;
  // Both outputs are reset first, so a built-in kind leaves typeVariable null. Built-in names are
  // tried before main's types and therefore win over a TYPE of the same name.
  kind = VariableKind::Unknown;
  if (std::optional<VariableKind> builtin = FindKindByName(typeName)) {
    kind = *builtin;
    return true;
  }
  if (!main)
    return false;
  CachedIndex cached = main->GetVariables().CacheOfSlot(typeCache);
  if (!main->GetVariables().FindTypeVariable(cached, kind, typeVariable, typeName))
    return false;
  // The caller's slot is updated only after a successful lookup; a miss leaves it as it was.
  typeCache = cached.slot;
  return true;
}


} // namespace

// Unknown means the failure has already been reported, so callers just stop.
VariableKind CRunningBody::ResolveVariableKind(CRunningBody* main, int& typeCache, CVariable*& typeVariable, const std::u16string& name,
                                                 const std::u16string& typeName) {
  VariableKind kind = VariableKind::Unknown;
  if (ResolveDeclaredKind(main, typeCache, kind, typeVariable, typeName))
    return kind;
  ReportDeclaration(msg::ERR_DECL_SCRIPT_VAR_3, name, typeName);
  return VariableKind::Unknown;
}

std::unique_ptr<CVariable> CRunningBody::CreateVariable(VariableKind kind, const std::u16string& name,
                                                          const std::u16string& typeName) {
  std::unique_ptr<CVariable> variable = NewVariableOfKind(kind, name, typeName);
  if (!variable) {
    MessageLocation location = GetSourceLocation();
    location.commandText = u"Failure To Create Variable: " + name + u"::" + typeName;
    CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, location);
    message.Report();
    return nullptr;
  }
  variable->CreateValue();
  variable->SetOwner(*this);
  return variable;
}

CVariable* CRunningBody::DeclareVariable(CRunningBody* main, int& cache, int& typeCache, VariableKind contentKind,
                                           bool errorIfExists, const std::u16string& name, const std::u16string& typeName) {
  // A leading ':' marks a short label, which can be looked up but not declared. It is refused
  // before the type name is resolved, so a bad type is not reported as well.
  if (!name.empty() && name.front() == u':') {
    MessageLocation location = GetSourceLocation();
    location.commandText = u"Cannot Declare variable With Short Label " + name;
    CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, location);
    message.Report();
    return nullptr;
  }
  CVariable* typeVariable = nullptr;
  const VariableKind kind = ResolveVariableKind(main, typeCache, typeVariable, name, typeName);
  if (kind == VariableKind::Unknown)
    return nullptr;
  return DeclareVariableOfKind(cache, contentKind, kind, errorIfExists, name, typeName);
}

CRunningBody::NewVariable CRunningBody::NewDeclaredVariable(int& cache, VariableKind contentKind, VariableKind kind,
                                                             bool errorIfExists, const std::u16string& name,
                                                             const std::u16string& typeName) {
  bool ambiguous = false;
  CVariable* existing = GetVariables().FindVariable(cache, ambiguous, name);
  if (ambiguous)
    return {};
  if (existing) {
    const bool sameKind = existing->GetKind() == kind;
    // The created-now mark is cleared for a variable of the same kind even when errorIfExists then
    // refuses the declaration.
    if (sameKind)
      existing->SetCreatedNow(false);
    // With an Integer x in the table, declaring x as Integer again gives the existing variable
    // unless errorIfExists is set. Declaring it as String is always refused, naming the line of
    // the first declaration.
    if (sameKind && !errorIfExists)
      return {nullptr, existing};
    ReportDeclaration(msg::ERR_DECL_SCRIPT_VAR_2, name, typeName, existing->GetDeclarationLine());
    return {};
  }

  VariableKind createKind = kind;
  // For a type instance the two kinds change places: asked for content TypeInstance with kind
  // Sequence, this creates a TypeInstance object and records Sequence as its declared kind.
  // Otherwise contentKind is recorded as given, even when it is Unknown.
  if (contentKind == VariableKind::TypeInstance) {
    contentKind = kind;
    createKind = VariableKind::TypeInstance;
  }
  std::unique_ptr<CVariable> variable = CreateVariable(createKind, name, typeName);
  if (!variable)
    return {};
  variable->SetDeclaredKind(contentKind);
  variable->SetCreatedNow(true);
  return {std::move(variable), nullptr};
}

CVariable* CRunningBody::DeclareVariableOfKind(int& cache, VariableKind contentKind, VariableKind kind,
                                                 bool errorIfExists, const std::u16string& name,
                                                 const std::u16string& typeName) {
  NewVariable declared = NewDeclaredVariable(cache, contentKind, kind, errorIfExists, name, typeName);
  if (!declared.made)
    return declared.existing;
  // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the object
  // where it is, so the pointer stays good.
  CVariable* added = declared.made.get();
  cache = GetVariables().Add(added->GetQualifiedName(), std::move(declared.made));
  return added;
}

namespace {

// Whether no name of names answers another's lookup: by key or by shortcut (a name without
// '~' or a leading ':' matches only the same name after a key's first '@', and a name
// without '@' is no key's part after its first '@' but its own).
bool LookupsStayApart(const std::vector<std::u16string>& names) {
  // The views point into names, which stays unchanged here. {"a", "b"} passes; {"a", "a"} fails as
  // a duplicate, and {"x", "k@x"} fails because looking up "x" could be answered by "k@x".
  std::unordered_set<std::u16string_view> seen;
  for (const std::u16string& name : names) {
    if (name.empty() || name.front() == u':' || name.find_first_of(u"~@") != std::u16string::npos ||
        !seen.insert(name).second)
      return false;
  }
  return true;
}

} // namespace

std::vector<CVariable*> CRunningBody::DeclareNewVariables(const std::vector<std::u16string>& names,
                                                          const std::u16string& typeName) {
  std::vector<CVariable*> declared;
  declared.reserve(names.size());
  // Here each variable must be in the table before the next name is looked up, so that a clash
  // inside the list is found and reported like any other.
  if (!LookupsStayApart(names)) {
    for (const std::u16string& name : names) {
      int cache = -1;
      int typeCache = -1;
      CVariable* variable = DeclareVariable(nullptr, cache, typeCache, VariableKind::Unknown, true, name, typeName);
      if (!variable)
        break;
      declared.push_back(variable);
    }
    return declared;
  }
  std::vector<std::unique_ptr<CVariable>> made;
  made.reserve(names.size());
  for (const std::u16string& name : names) {
    int typeCache = -1;
    CVariable* typeVariable = nullptr;
    const VariableKind kind = ResolveVariableKind(nullptr, typeCache, typeVariable, name, typeName);
    if (kind == VariableKind::Unknown)
      break;
    int cache = -1;
    // Inside this loop declared is the single new variable and hides the result vector of the same
    // name.
    NewVariable declared = NewDeclaredVariable(cache, VariableKind::Unknown, kind, true, name, typeName);
    // Breaks rather than returns, so the variables already made are still entered, as in the loop
    // above. With names a, b, c and b already in the table, a is entered and returned, b is
    // reported and c is not tried.
    if (!declared.made)
      break;
    made.push_back(std::move(declared.made));
  }
  for (std::unique_ptr<CVariable>& variable : made) {
    // The pointer and the key are both taken before the move, because variable may be empty
    // afterwards.
    declared.push_back(variable.get());
    const std::u16string key = variable->GetQualifiedName();
    GetVariables().Add(key, std::move(variable));
  }
  return declared;
}

} // namespace zop
