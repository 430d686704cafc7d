// One compiled MAIN, PATTERN or SCRIPT entity: its command array, the table that pairs
// every BEGIN with its END, the text replacements a macro body defers, a few per-run
// values and the TYPE schemas loaded into it at run time (not owned). As the main schema
// of a run it also resolves the main script and prepares the run files.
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
#include <unordered_map>
#include <vector>

namespace zop {

class CTypeSchema;

class CVariableZOPCategoryList;

// What an assignment hands to the file, stream and directory forms once both sides are
// resolved.
struct FileOperandInputs {
  CVariable* leftVariable = nullptr;
  VariableKind leftKind = VariableKind::Unknown;
  VariableKind leftContentKind = VariableKind::Unknown;
  CVariableZOPCategoryList* leftList = nullptr;
  std::wstring leftText; // for FILE on the left: the path
  Operator op = Operator::None;
  CVariable* rightVariable = nullptr;
  VariableKind rightKind = VariableKind::Unknown;
  VariableKind rightContentKind = VariableKind::Unknown;
  CVariableZOPCategoryList* rightList = nullptr;
  // The right side's value (for FILE on the right: the search path). Not owned: it may
  // be a large stream's own text, which is not copied.
  const std::wstring* rightValue = nullptr;
  const std::wstring& RightText() const {
    static const std::wstring kNone;
    return rightValue ? *rightValue : kNone;
  }
};

class CPatternSchema : public CVREntity, public CHeldPatternSchema {
public:
  CPatternSchema();
  CPatternSchema(const CPatternSchema& other);
  CPatternSchema& operator=(const CPatternSchema& other);
  ~CPatternSchema() override;

  // Current source name, current line and its text, mark "^", no column, the entity
  // kind: where every message of a running schema starts.
  MessageLocation GetSourceLocation() override;
  // Line of the current source file, read anew; "" without a file or for line -1.
  std::wstring GetCurrentSourceLine(std::int32_t line) const;
  void ReportDivisionByZero() override;
  void ReportListOutsideLoop(std::wstring variableName, std::wstring listName) override;
  // Releases the variables of the table and empties the commands, the block table and
  // the loaded types. Name, per-run values and replacements stay.
  void Clear() override;
  void ClearCommands() { commands_.clear(); }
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
  bool Check(std::wstring& name);
  // Lists the commands on standard output: keywords, texts and placeholders.
  void Dump() const;
  bool CheckAfterFooter();

  // Loading a TYPE source at run time: progress line before, the new schema named
  // after its source; target receives the kind name ("Type") on success.
  bool LoadTypeFile(std::unique_ptr<CTypeSchema>& schema, ParseTarget& target, const std::wstring& path);
  bool LoadTypeText(const std::wstring& text, std::unique_ptr<CTypeSchema>& schema, ParseTarget& target,
                    const std::wstring& streamName);
  // The text a user input or output built-in shows for variable: its value, an
  // instance's root value, or a list member's value at the loop that walks the list.
  // False after reporting a list member outside such a loop or a missing member.
  bool GetUserIoVariableText(CVariable& variable, const LoopStack& loops, std::wstring& text);

  // Loading MAIN, PATTERN and SCRIPT sources: progress line, parse, the new schema named
  // after its source, then the pass over its embedded texts. On a failed pass the new
  // schema stays in schema for the caller. target receives the kind name on success.
  bool LoadPatternFile(int entityKind, std::unique_ptr<CPatternSchema>& schema, ParseTarget& target,
                       const std::wstring& path);
  bool LoadPatternText(int entityKind, const std::wstring& text, std::unique_ptr<CPatternSchema>& schema,
                       ParseTarget& target, const std::wstring& streamName);

  // The pass over a freshly parsed schema: every text embedded in an escaped literal is
  // parsed as a constant string into embedded commands. Run on the loading schema, which
  // chooses the message family; false after reporting.
  bool ResolveEmbeddedTexts(CPatternSchema& parsed) const;
  bool ResolveTermEmbeddedTexts(CPatternSchema& parsed) const;
  bool ResolveTermArgumentTexts(CPatternSchema& parsed) const;
  void ReportEmbeddedPlaceholderError(const CPatternSchema& parsed, std::int32_t line) const;

  // One binary operator (110 to 122) on two values with their kinds: categories count
  // as STREAM, the pair's common kind is taken, the left kind chooses the operator.
  // Comparisons set truth, the others write result. False after
  // ERR_DECL_SCRIPT_VAR_9/ERR_DECL_PATTERN_VAR_9 (or a division by zero), and always once the run
  // has counted an error.
  bool EvaluateBinaryOperator(const std::wstring& left, VariableKind leftKind, Operator op, const std::wstring& right,
                              VariableKind rightKind, std::wstring& result, bool& truth);
  bool ApplyIntegerOperator(const std::wstring& left, Operator op, const std::wstring& right, VariableKind rightKind,
                            std::wstring& result, bool& truth);
  bool ApplyFloatOperator(const std::wstring& left, Operator op, const std::wstring& right, VariableKind rightKind,
                          std::wstring& result, bool& truth);


  // ---- Executing commands. Every operation returns false after the failure has been
  // reported (or, where stated, silently); a false travels up to the start of the run.

  // Runs commands first..last; a BEGIN runs its whole block.
  bool ExecuteCommandRange(int first, int last, ExecutionContext& run);
  // Index of the END paired with the BEGIN at index; -1 after reporting ERR_EXEC_ENVIRON_FATAL_1.
  int FindBlockEnd(int index);
  bool ExecuteBlock(int begin, int end, ExecutionContext& run);
  bool ExecuteCommand(int index, ExecutionContext& run);
  bool ExecutePlaceholderCommand(int index, ExecutionContext& run);
  bool ExecuteStreamCommand(int index, ExecutionContext& run);
  bool ExecuteLiteralMacro(int index, ExecutionContext& run);
  // A built-in called like a macro: the arguments bound, the dispatcher run.
  bool CallBuiltinAsMacro(const PatternElement& command, CommandKind kind, const std::wstring& keyword,
                          const std::wstring& secondKeyword, std::vector<PatternOperand> arguments,
                          std::wstring& resultText, std::vector<std::wstring>& resultList, ExecutionContext& run);
  // Declares every keyword of the command table as a ZOP:STATIC variable.
  bool DeclareBuiltinCommands();
  // The block table as END index per BEGIN block id; built once after the check.
  void IndexBlockEnds();

  // Main interpretation.
  // Runs the checked main script as the run's main schema.
  bool InterpretMain(GenerationRun& generation, LoopStack& loops);
  bool FindDeclarationBlock(int& first, int& last) const;
  // Once after the check of a main script: the declaration named as the main script's,
  // the blank rest of its line taken out of the text after it.
  void PrepareAsMain();

  // Verbatim and declaration blocks.
  bool ExecuteVerbatimStringBlock(int begin, int end, ExecutionContext& run);
  bool ExecuteVerbatimStreamBlock(int begin, int end, ExecutionContext& run);
  bool CheckVerbatimStreamBlock(int begin, int end);
  bool ExecuteDeclarationBlock(int begin, int end, ExecutionContext& run);
  bool CheckActualParameters(CallFrame& frame);
  bool BindDeclaredParameters(ExecutionContext& run);

  // Loops: the lists of the loop at begin found and handed to its record.
  bool PrepareLoop(int begin, CPatternSchemaLoop& loop, LoopStack& loops);
  CVariableZOPCategoryList* FindLoopList(std::wstring name, std::int32_t& cache, LoopStack& loops);
  // Conditions.
  bool PrepareIfCondition(int begin, CPatternSchemaCondition& condition, ExecutionContext& run);
  // The prepared condition of the IF at begin: condition_true, _false or _error.
  ConditionResult EvaluateCondition(int begin, CPatternSchemaCondition& condition, ExecutionContext& run);
  ConditionResult EvaluateIdentifierNotEmpty(const PatternElement& command, Negation negation, ExecutionContext& run,
                                             const std::wstring& name);
  ConditionResult EvaluateMacroTerm(const PatternElement& command, Negation negation,
                                    std::vector<PatternOperand> arguments, ExecutionContext& run,
                                    const std::wstring& macroName);

  // Variable lookup (the name is replaced by the variable's full name where stated).
  CVariable* FindVariableOfKind(std::wstring& name, int& cache, const std::wstring& kindName);
  bool ResolveVariable(std::wstring& name, int& cache, CVariable*& variable);
  bool LookupVariable(std::wstring& name, int& cache, CVariable*& variable, bool quiet,
                      const std::wstring& kindName);
  // name among the ZOP:TYPE, macro and directory variables of main (none without one).
  bool LookupMainVariable(CPatternSchema* main, std::wstring& name, int& cache, CVariable*& variable,
                          const std::wstring& kindName);
  void ReportUndeclaredVariable(const std::wstring& name);
  void ReportMissingImplementation(const std::wstring& commandText);
  // The 600xxx id in a MAIN script or SCRIPT macro, the 800xxx id elsewhere.
  int Twin(int scriptId) const;
  void ReportWithName(int scriptId, const std::wstring& name);

  // Declarations.
  // A type name is a built-in kind or a TYPE of main, the run's main schema.
  VariableKind ResolveVariableKind(CPatternSchema* main, int& typeCache, CVariable*& typeVariable,
                                   const std::wstring& name, const std::wstring& typeName);
  CVariable* DeclareVariable(CPatternSchema* main, int& cache, int& typeCache, VariableKind contentKind,
                             VariableKind& kind, bool errorIfExists, const std::wstring& name,
                             const std::wstring& typeName);
  CVariable* DeclareTypedVariable(int& cache, int& typeCache, VariableKind listKind, bool enterMembers,
                                  bool anywhere, ExecutionContext& run, const std::wstring& name,
                                  const std::wstring& typeName);
  bool ExecuteDeclaration(int index, ExecutionContext& run);
  // A variable of kind for this schema (value created, owner set), not entered anywhere.
  std::unique_ptr<CVariable> CreateVariable(VariableKind kind, const std::wstring& name, const std::wstring& typeName);

  // Assignments.
  bool ExecuteDeclareAndAssign(int index, ExecutionContext& run);
  bool ExecuteAssignCommand(int index, ExecutionContext& run);
  // op stands for the command's operator: a declaration with a value assigns with "=".
  bool ExecuteAssignment(const PatternElement& command, Operator op, ExecutionContext& run);
  void ReportConstParameterAssigned(const std::wstring& name);

  // Operands and values.
  // With ownValue given, a plain variable's value is not copied into value: ownValue is
  // set and the caller reads the variable's own text.
  bool ResolveOperand(const PatternElement& command, std::wstring& name, int& cache, bool rightSide, CVariable*& variable,
                      std::vector<PatternOperand>& arguments, ExecutionContext& run, std::wstring& value,
                      std::vector<std::wstring>& valueList, VariableKind& kind, bool acceptInstanceElement,
                      bool* ownValue = nullptr);
  bool EvaluateOperand(const PatternElement& command, std::wstring name, int& cache, std::wstring& value,
                       std::vector<std::wstring>& valueList, VariableKind& kind, ExecutionContext& run, bool createElement,
                       bool acceptInstanceElement, bool adoptContentKind);
  bool SetVariableValue(CVariable& variable, LoopStack& loops, const std::wstring& value);
  bool ExecuteIdentifierPlaceholder(int index, ExecutionContext& run);
  bool ExecuteExpressionPlaceholder(int index, ExecutionContext& run);
  bool EvaluateExpression(const PatternElement& command, bool rightSide, CVariable*& variable, ExecutionContext& run,
                          std::wstring& value, std::vector<std::wstring>& valueList, VariableKind& kind,
                          bool acceptInstanceElement, bool* ownValue = nullptr);

  // Texts with embedded commands.
  bool ExpandEmbeddedTexts(const PatternElement& command, const std::wstring& key, const std::vector<EmbeddedText>& texts,
                           std::wstring& text, ExecutionContext& run);
  bool ExpandEmbeddedText(const PatternElement& command, const EmbeddedText& embedded, std::wstring& text,
                          ExecutionContext& run);
  bool IsStructuredPlaceholderVariable(const std::wstring& name);

  // Macro calls (built-ins and directory methods so far) and argument binding.
  bool CallMacro(const PatternElement& command, ExecutionContext& run);
  bool BindActualArguments(const PatternElement& command, std::vector<PatternOperand>& arguments, ExecutionContext& run,
                           bool skipOverlap);
  bool EvaluateCallOperand(const PatternElement& command, CVariable& variable, std::vector<PatternOperand> arguments,
                           std::wstring& text, std::vector<std::wstring>& list, ExecutionContext& run);

  // Built-in commands (kinds 54 to 107).
  bool ExecuteBuiltinCommand(const PatternElement& element, CommandKind kind, BuiltinResult& result,
                             ExecutionContext& run);
  void SwitchTrace(bool on, const PatternElement& element);
  bool ExecuteStreamReplace(const PatternElement& element, ExecutionContext& run, BuiltinResult& result);
  bool ExecuteStreamReplace2(const PatternElement& element, ExecutionContext& run, BuiltinResult& result);
  // The operands of a stream built-in of kind as texts (those beyond its count empty).
  bool EvaluateStreamOperands(const PatternElement& element, CommandKind kind,
                              const std::vector<PatternOperand>& operands, ExecutionContext& run,
                              std::array<std::wstring, 4>& texts);
  bool ExecuteDirectoryFile(const std::vector<PatternOperand>& operands, const std::wstring& objectName,
                            const std::wstring& objectKindName, ExecutionContext& run, BuiltinResult& result);
  bool CollectDirectoryOperands(CommandKind kind, const std::wstring& objectName, const std::wstring& objectKindName,
                                const std::vector<PatternOperand>& operands, ExecutionContext& run,
                                std::wstring& directoryValue, std::wstring& argument);
  void ReportParameterCountMismatch(MessageLocation location);
  void ReportParameterTypeMismatch(MessageLocation location);
  // ERR_DECL_SCRIPT_MACRO_3 naming what a built-in refused: the operand's kind and name, the kind
  // its place takes and the command.
  void ReportRefusedOperand(const PatternOperand& operand, const std::wstring& acceptedType,
                            const std::wstring& command);
  void ReportRefusedOperand(const CVariable& variable, const std::wstring& acceptedType,
                            const std::wstring& command);

  // File, stream and directory operands of assignments, and what they load.
  bool ExecuteFileOperand(const PatternElement& command, const FileOperandInputs& in, ExecutionContext& run,
                          bool& handled);
  // The one existing file a ';'-separated search path names; "" after reporting.
  std::wstring FindFileInSearchPath(const std::wstring& searchPath);
  bool ReadFileIntoStream(CVariable& stream, const std::wstring& path);
  bool WriteTextToFile(const std::wstring& text, int encoding, bool byteOrderMark, const std::wstring& path,
                       GenerationRun& run);
  bool LoadTypeFileIntoVariable(CVariable& variable, ExecutionContext& run, const std::wstring& path);
  bool LoadFileIntoInstance(int& typeCache, int& variableCache, ExecutionContext& run, const std::wstring& path,
                            const std::wstring& typeName, const std::wstring& variableName);
  bool BuildInstanceFromText(CTypeSchema& type, std::wstring text, int& typeCache, int& variableCache,
                             bool errorIfExists, ExecutionContext& run, const std::wstring& sourceName,
                             const std::wstring& typeName, const std::wstring& variableName);
  CVariable* DeclareInstanceVariable(int& variableCache, int& typeCache, std::shared_ptr<CTypeSchema> instance,
                                     VariableKind contentKind, bool errorIfExists, ExecutionContext& run, bool enterMembers,
                                     const std::wstring& name, const std::wstring& typeName);
  bool EnterInstanceVariables(CTypeSchema& instance, int first, int last, const std::wstring& oldPrefix,
                              const std::wstring& newPrefix);
  void EnterInstanceVariable(CVariable& member);
  // A declaration of a user TYPE's instance (without the list form).
  CVariable* CreateInstanceOfLoadedType(int& cache, int& typeCache, ExecutionContext& run, const std::wstring& name,
                                        const std::wstring& typeName);
  // Makes a folder path absolute and creates the folder; false after reporting.
  bool MakeAbsolutePath(std::wstring& path);

  std::vector<PatternElement>& GetCommands() { return commands_; }
  const std::vector<PatternElement>& GetCommands() const { return commands_; }
  std::vector<BlockPair>& GetBlockTable() { return blockTable_; }
  const std::vector<BlockPair>& GetBlockTable() const { return blockTable_; }
  // Numbers the lookup caches of the commands, once the passes that complete them are
  // done; a run keeps one cell per number.
  void NumberCaches();
  std::int32_t GetCacheSlotCount() const { return cacheSlotCount_; }
  // Instance name -> TYPE schema loaded at run time; not owned.
  std::map<std::wstring, CTypeSchema*>& GetLoadedTypes() { return loadedTypes_; }

  // The name the schema runs under: its declaration's text from the declared name on.
  const std::wstring& GetRunName() const { return runName_; }
  void SetRunName(std::wstring name) { runName_ = std::move(name); }

  void ClearSchema() override { Clear(); }
  void SetSchemaEntityKind(EntityKind kind) override { SetEntityKind(kind); }
  std::wstring GetSchemaName() const override { return GetName(); }
  void CopySchemaFrom(const CHeldPatternSchema& other) override;

  // Makes the main script path absolute and checks the file; reports why not.
  bool ResolveMainScriptPath(const std::wstring& path, std::wstring& resolved);
  // One whole generation run on the resolved main script: run files, then the script.
  bool RunGeneration(const std::wstring& resolvedPath);
  // Parses, checks and interprets the main script at scriptPath.
  bool GenerateMainFile(const std::wstring& scriptPath, GenerationRun& run);

private:
  // The one block of command; its BEGIN and END indices. False after reporting.
  bool CheckBlock(CommandKind command, std::int32_t& begin, std::int32_t& end) const;
  bool CheckDeclaredParameters(const PatternElement& declaration) const;
  // The frame of each file kind; name receives the declared name.
  bool CheckFile(CommandKind declarationCommand, std::wstring& name) const;
  bool RejectUnbuiltCommands() const;

  std::map<std::wstring, CTypeSchema*> loadedTypes_;
  std::wstring runName_;
  std::vector<PatternElement> commands_;
  std::vector<BlockPair> blockTable_;
  std::unordered_map<int, int> blockEnds_; // BEGIN block id -> END index
  std::int32_t cacheSlotCount_ = 0;
};

// Whether an END closes a BEGIN (or two commands with one marker are the same): same
// command or element kind, and the parts their family compares.
bool CommandsMatch(const PatternElement& first, const PatternElement& second);

// Fills target for a load from path (file name, '/' path, no stream, no kind yet) and
// reports the start.
void StartFileTarget(ParseTarget& target, const std::wstring& path);

// Replaces text's embedded commands by the commands of parsed.
void FillEmbeddedCommands(const CPatternSchema& parsed, EmbeddedText& text);

// Writes the names of placeholders and expressions and the plain texts.
void DumpEmbeddedCommands(const std::vector<EmbeddedCommand>& commands);

// Empties the embedded texts of a command.
void ClearEmbeddedTexts(std::vector<EmbeddedText>& texts);
// The condition of an IF line and the lists of an ALL line: the text after the keyword
// and one character, up to the last '$'; "" without the keyword.
std::wstring ExtractConditionDefinition(const std::wstring& line);
std::wstring ExtractLoopDefinition(const std::wstring& line);

// Creates a folder and every missing parent; true when it exists as a folder afterwards.
bool CreateDirectories(const std::wstring& path);

// The root LIST of a type instance; null when the root is something else.
CVariableZOPCategoryList* InstanceRootList(const CVariable& variable);

// name in the table of main, the run's main schema (nothing reported; none without one).
CVariable* FindMainVariable(CPatternSchema* main, const std::wstring& name, int& cache);
// The character of an escape's decimal code: leading blanks, then digits up to the first
// other character; 0 without any.
wchar_t CharacterOfCode(const std::wstring& text);
// A line end removed with every blank and control character before it, right to left.
std::wstring StripBlanksBeforeLineEnds(std::wstring text);
// Every span from begin to the next end (both included) replaced; inserted text is
// never searched again. Both delimiters empty leaves the text as it is.
void ReplaceDelimitedSpans(std::wstring& text, const std::wstring& begin, const std::wstring& end,
                           const std::wstring& replacement);
// The path of fileName in each folder of a ';'-separated directory value, forward
// slashes, joined with ';'. A relative folder is made full; false when the last such
// attempt failed (reported).
bool ComposeDirectoryFilePaths(const std::wstring& directoryValue, const std::wstring& fileName,
                               std::wstring& paths);

// Makes the schemas that pattern, script and type variables hold.
class CSchemaFactory : public CHeldSchemaFactory {
public:
  std::shared_ptr<CHeldPatternSchema> NewPatternSchema() override;
  std::shared_ptr<CHeldTypeSchema> NewTypeSchema() override;
};

} // namespace zop
