// One compiled MAIN, PATTERN or SCRIPT entity: its command array, the table that pairs
// every BEGIN with its END, the checks and passes that complete it, and the loading of
// the sources it names. As an entity it also keeps its variable table, with the lookups
// and reports of its names, and the TYPE schemas loaded into it at run time (not owned).
//
// Running it is the interpreter's work (Executor.h and the units beside it): the commands
// are read there, never written.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"
#include "patterns/PatternSchemaCondition.h"
#include "runtime/MessageLocation.h"
#include "runtime/RunState.h"
#include "types/ParseProgress.h"
#include "types/VREntity.h"
#include "variables/HeldSchema.h"
#include "variables/Variable.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zop {

class CTypeSchema;

class CVariableZOPCategoryList;

// Where a prepared macro's declaration block lies, and which texts its calls' line-end
// rule touches: all fixed once the macro is loaded.
struct MacroLayout {
  int begin = -1; // the declaration's BEGIN and END; -1 without a prepared declaration
  int end = -1;
  int prependLineEndAt = -1; // first text at or after the BEGIN: a line end put in front
  int dropLineEndAt = -1;    // last text at or before the END that ends with a line end
};

class CPatternSchema : public CVREntity, public CHeldPatternSchema {
public:
  CPatternSchema();
  // The running instance of a prepared macro for one call: the macro's names and origin,
  // a variable table of its own, and the macro's commands, read in place (never copied).
  static std::unique_ptr<CPatternSchema> MakeRunningInstance(std::shared_ptr<const CPatternSchema> macro);
  CPatternSchema(const CPatternSchema& other);
  CPatternSchema& operator=(const CPatternSchema& other);
  ~CPatternSchema() override;

  // Current source name, current line and its text, mark "^", no column, the entity
  // kind: where every message of a running schema starts.
  MessageLocation GetSourceLocation() override;
  // Line of the current source file, read anew; "" without a file or for line -1.
  std::u16string GetCurrentSourceLine(std::int32_t line) const;
  void ReportDivisionByZero() override;
  void ReportListOutsideLoop(std::u16string variableName, std::u16string listName) override;
  // LookupVariable, reporting a miss.
  CVariable* FindUsableVariable(const std::u16string& name, const std::u16string& kindName) override;
  // Releases the variables of the table and empties the commands, the block table and
  // the loaded types. The names and the origin stay.
  void Clear() override;
  void ClearCommands() {
    commands_.clear();
    program_.reset();
  }
  void ClearBlockTable() { blockTable_.clear(); }

  // Compiling. Appends a completed command from line with the file and source names; a
  // stream text right after another joins it; a script or pattern declaration makes this
  // a macro script or pattern. The new command, or null when the text was joined.
  PatternElement* AppendCommand(const PatternElement& command, std::int32_t line);
  void ReserveCommands(std::size_t count) { commands_.reserve(count); }
  // A parsed constant string may hold text, macro calls and placeholders only; at the
  // first other command ERR_DECL_SCRIPT_LIT_2 (ERR_DECL_PATTERN_LIT_2 in a pattern) and false.
  bool CheckConstantStringCommands();
  // Where a declaration message points: the command's line, and the related command's.
  DeclarationMessageLocation MakeDeclarationLocation(const PatternElement* related,
                                                     const PatternElement& command) const;

  // Block pass: pairs every BEGIN with the END that closes it, gives each BEGIN its
  // index as block id and fills table with the pairs in the order of their ENDs. At the
  // first unpaired, mismatched or duplicate block command it reports and fails.
  bool PairBlocks(std::vector<BlockPair>& table);
  // Whether the nearest COMMENT command before index is a BEGIN.
  bool IsInsideComment(std::int32_t index) const;
  // related may be null. Missing BEGIN also serves the drivers for an empty text.
  void ReportMissingBegin(const PatternElement* related, const PatternElement& command) const;
  void ReportMissingEnd(const PatternElement* related, const PatternElement& command) const;
  void ReportDuplicateHeader(const PatternElement& command) const;
  void ReportDuplicateFooter(const PatternElement& command) const;

  // The check after a parse: the block pass, the file frame of the entity kind (one
  // header with a compatible VERSION enclosing one declaration block whose parameters
  // are well formed), nothing but text and comments after the footer. name receives the
  // declared name.
  bool Check(std::u16string& name);
  // Lists the commands on standard output: keywords, texts and placeholders.
  void Dump() const;
  bool CheckAfterFooter();

  // Loading a TYPE source at run time: progress line before, the new schema named
  // after its source; target receives the kind name ("Type") on success.
  bool LoadTypeFile(std::unique_ptr<CTypeSchema>& schema, ParseTarget& target, const std::u16string& path);
  bool LoadTypeText(const std::u16string& text, std::unique_ptr<CTypeSchema>& schema, ParseTarget& target,
                    const std::u16string& streamName);

  // Loading MAIN, PATTERN and SCRIPT sources: progress line, parse, the new schema named
  // after its source, then the pass over its embedded texts. On a failed pass the new
  // schema stays in schema for the caller. target receives the kind name on success.
  bool LoadPatternFile(int entityKind, std::unique_ptr<CPatternSchema>& schema, ParseTarget& target,
                       const std::u16string& path);
  bool LoadPatternText(int entityKind, const std::u16string& text, std::unique_ptr<CPatternSchema>& schema,
                       ParseTarget& target, const std::u16string& streamName);

  // The pass over a freshly parsed schema: every text embedded in an escaped literal is
  // parsed as a constant string into embedded commands. Run on the loading schema, which
  // chooses the message family; false after reporting.
  bool ResolveEmbeddedTexts(CPatternSchema& parsed) const;
  bool ResolveTermEmbeddedTexts(CPatternSchema& parsed) const;
  bool ResolveTermArgumentTexts(CPatternSchema& parsed) const;
  void ReportEmbeddedPlaceholderError(const CPatternSchema& parsed, std::int32_t line) const;


  // The block table as END index per BEGIN block id; built once after the check.
  void IndexBlockEnds();
  // Index of the END paired with the BEGIN at index; -1 after reporting ERR_EXEC_ENVIRON_FATAL_1.
  int FindBlockEnd(int index);
  // The declaration block's BEGIN and END; false without one.
  bool FindDeclarationBlock(int& first, int& last) const;
  // Once after the check of a main script: the declaration named as the main script's,
  // the blank rest of its line taken out of the text after it.
  void PrepareAsMain();
  // Once after a PATTERN or SCRIPT source is parsed: the check (declaredName receives the
  // declared name) and what every call of the macro would otherwise redo: blanks before
  // line ends taken out of the texts, the declaration block and its blank first line, the
  // texts of the line-end rule. False after reporting.
  bool PrepareMacro(std::u16string& declaredName);
  const MacroLayout& GetMacroLayout() const { return Program().macroLayout_; }
  // Numbers the lookup caches of the commands, once the passes that complete them are
  // done; a run keeps one cell per number.
  void NumberCaches();
  std::int32_t GetCacheSlotCount() const { return Program().cacheSlotCount_; }

  // Variable lookup (the name is replaced by the variable's full name where stated).
  CVariable* FindVariableOfKind(std::u16string& name, int& cache, const std::u16string& kindName);
  bool ResolveVariable(std::u16string& name, int& cache, CVariable*& variable);
  bool LookupVariable(std::u16string& name, int& cache, CVariable*& variable, bool quiet,
                      const std::u16string& kindName);
  // name among the ZOP:TYPE, macro and directory variables of main (none without one).
  bool LookupMainVariable(CPatternSchema* main, std::u16string& name, int& cache, CVariable*& variable,
                          const std::u16string& kindName);
  void ReportUndeclaredVariable(const std::u16string& name);
  void ReportMissingImplementation(const std::u16string& commandText);
  // The 600xxx id in a MAIN script or SCRIPT macro, the 800xxx id elsewhere.
  int Twin(int scriptId) const;
  void ReportWithName(int scriptId, const std::u16string& name);

  // Declarations.
  // A type name is a built-in kind or a TYPE of main, the run's main schema.
  VariableKind ResolveVariableKind(CPatternSchema* main, int& typeCache, CVariable*& typeVariable,
                                   const std::u16string& name, const std::u16string& typeName);
  CVariable* DeclareVariable(CPatternSchema* main, int& cache, int& typeCache, VariableKind contentKind,
                             bool errorIfExists, const std::u16string& name, const std::u16string& typeName);
  // As DeclareVariable, with the kind already known.
  CVariable* DeclareVariableOfKind(int& cache, VariableKind contentKind, VariableKind kind, bool errorIfExists,
                                   const std::u16string& name, const std::u16string& typeName);
  // A variable of kind for this schema (value created, owner set), not entered anywhere.
  std::unique_ptr<CVariable> CreateVariable(VariableKind kind, const std::u16string& name, const std::u16string& typeName);

  // The compiled program. Running reads it through the const accessors only; the
  // compiler, its passes and the loaders write through the mutable ones.
  const std::vector<PatternElement>& GetCommands() const { return Program().commands_; }
  const std::vector<BlockPair>& GetBlockTable() const { return Program().blockTable_; }
  std::vector<PatternElement>& MutableCommands() { return commands_; }
  std::vector<BlockPair>& MutableBlockTable() { return blockTable_; }
  // Instance name -> TYPE schema loaded at run time; not owned.
  std::map<std::u16string, CTypeSchema*>& GetLoadedTypes() { return loadedTypes_; }

  void ClearSchema() override { Clear(); }
  void SetSchemaEntityKind(EntityKind kind) override { SetEntityKind(kind); }
  std::u16string GetSchemaName() const override { return GetName(); }
  void CopySchemaFrom(const CHeldPatternSchema& other) override;

private:
  // The schema whose commands run: the macro of a running instance, else this one.
  const CPatternSchema& Program() const { return program_ ? *program_ : *this; }
  // Drops the blank rest of the declaration's line from the text after the BEGIN at first.
  void DropBlankDeclarationLine(int first);

  // The one block of command; its BEGIN and END indices. False after reporting.
  bool CheckBlock(CommandKind command, std::int32_t& begin, std::int32_t& end) const;
  bool CheckDeclaredParameters(const PatternElement& declaration) const;
  // The frame of each file kind; name receives the declared name.
  bool CheckFile(CommandKind declarationCommand, std::u16string& name) const;
  bool RejectUnbuiltCommands() const;

  std::map<std::u16string, CTypeSchema*> loadedTypes_;
  std::vector<PatternElement> commands_;
  std::vector<BlockPair> blockTable_;
  std::unordered_map<int, int> blockEnds_; // BEGIN block id -> END index
  std::int32_t cacheSlotCount_ = 0;
  MacroLayout macroLayout_;
  // Set in a running instance only; the commands above stay empty then.
  std::shared_ptr<const CPatternSchema> program_;
};

// Whether an END closes a BEGIN (or two commands with one marker are the same): same
// command or element kind, and the parts their family compares.
bool CommandsMatch(const PatternElement& first, const PatternElement& second);

// Fills target for a load from path (file name, '/' path, no stream, no kind yet) and
// reports the start.
void StartFileTarget(ParseTarget& target, const std::u16string& path);

// Replaces text's embedded commands by the commands of parsed.
void FillEmbeddedCommands(const CPatternSchema& parsed, EmbeddedText& text);

// Writes the names of placeholders and expressions and the plain texts.
void DumpEmbeddedCommands(const std::vector<EmbeddedCommand>& commands);

// Empties the embedded texts of a command.
void ClearEmbeddedTexts(std::vector<EmbeddedText>& texts);
// The condition of an IF line and the lists of an ALL line: the text after the keyword
// and one character, up to the last '$'; "" without the keyword.
std::u16string ExtractConditionDefinition(const std::u16string& line);
std::u16string ExtractLoopDefinition(const std::u16string& line);

// name in the table of main, the run's main schema (nothing reported; none without one).
CVariable* FindMainVariable(CPatternSchema* main, const std::u16string& name, int& cache);
// A method called on a receiver: "dir:FILE" is main's variable FILE (the name after the
// last ':') called on "dir". No variable for a name without ':' or a method main lacks.
struct ReceiverMethod {
  CVariable* variable = nullptr;
  std::u16string_view receiver; // both view the name looked up
  std::u16string_view method;
};
ReceiverMethod FindReceiverMethod(CPatternSchema* main, std::u16string_view name, int& cache);

// Makes the schemas that pattern, script and type variables hold.
class CSchemaFactory : public CHeldSchemaFactory {
public:
  std::shared_ptr<CHeldPatternSchema> NewPatternSchema() override;
  std::shared_ptr<CHeldTypeSchema> NewTypeSchema() override;
};

} // namespace zop
