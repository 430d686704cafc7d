// One compiled MAIN, PATTERN or SCRIPT entity: its command array, the table that pairs
// every BEGIN with its END, the text replacements a macro body defers, a few per-run
// values and the TYPE schemas loaded into it at run time (not owned). As the main schema
// of a run it also resolves the main script and prepares the run files.
#pragma once

#include "foundation/MainSchema.h"
#include "foundation/MessageLocation.h"
#include "foundation/RunState.h"
#include "patterns/PatternElement.h"
#include "types/ParseProgress.h"
#include "types/VREntity.h"
#include "variables/HeldSchema.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zop {

class CTypeSchema;

// A value written into the output under a unique key, put in place when the macro body
// ends.
struct DeferredReplacement {
  std::wstring value;
  std::wstring key;
};

class CPatternSchema : public CVREntity, public CHeldPatternSchema, public CMainSchema {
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

  // Compiling. Appends a completed command from line: file and source names, a
  // provisional block id for a BEGIN; a stream text right after another joins it; a
  // script or pattern declaration makes this a macro script or pattern.
  void AppendCommand(const PatternElement& command, std::int32_t line, bool fromConstantString);
  // A parsed constant string may hold text, macro calls and placeholders only; at the
  // first other command -600402 (-800402 in a pattern) and false.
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
  // Comparisons set truth, the others write result. False after -600309/-800309 (or a
  // division by zero), and always once the run has counted an error.
  bool EvaluateBinaryOperator(const std::wstring& left, VariableKind leftKind, int op, const std::wstring& right,
                              VariableKind rightKind, std::wstring& result, bool& truth);
  bool ApplyIntegerOperator(const std::wstring& left, int op, const std::wstring& right, VariableKind rightKind,
                            std::wstring& result, bool& truth);
  bool ApplyFloatOperator(const std::wstring& left, int op, const std::wstring& right, VariableKind rightKind,
                          std::wstring& result, bool& truth);

  std::vector<PatternElement>& GetCommands() { return commands_; }
  const std::vector<PatternElement>& GetCommands() const { return commands_; }
  std::vector<BlockPair>& GetBlockTable() { return blockTable_; }
  const std::vector<BlockPair>& GetBlockTable() const { return blockTable_; }
  std::vector<DeferredReplacement>& GetDeferredReplacements() { return replacements_; }
  // Instance name -> TYPE schema loaded at run time; not owned.
  std::map<std::wstring, CTypeSchema*>& GetLoadedTypes() { return loadedTypes_; }

  // The name the schema runs under: its declaration's text from the declared name on.
  const std::wstring& GetRunName() const { return runName_; }
  void SetRunName(std::wstring name) { runName_ = std::move(name); }
  // The answer to the overwrite prompts: 1 to 3, or 4 to abort. One per run, shared by
  // every schema, so that macro bodies ask as the main script does.
  int GetOverwriteAnswer() const { return TheRunState().OverwriteAnswer; }
  void SetOverwriteAnswer(int answer) { TheRunState().OverwriteAnswer = answer; }
  int GetGeneratedGuidCount() const { return generatedGuidCount_; }
  void SetGeneratedGuidCount(int count) { generatedGuidCount_ = count; }
  bool PlaceholderWroteText() const { return placeholderWroteText_; }
  void SetPlaceholderWroteText(bool wrote) { placeholderWroteText_ = wrote; }

  void ClearSchema() override { Clear(); }
  void SetSchemaEntityKind(EntityKind kind) override { SetEntityKind(kind); }
  std::wstring GetSchemaName() const override { return GetName(); }
  void CopySchemaFrom(const CHeldPatternSchema& other) override;

  bool ResolveMainScriptPath(const std::wstring& path, std::wstring& resolved) override;
  bool RunGeneration(const std::wstring& resolvedPath) override;

private:
  // The one block of command; its BEGIN and END indices. False after reporting.
  bool CheckBlock(int command, std::int32_t& begin, std::int32_t& end) const;
  bool CheckDeclaredParameters(const PatternElement& declaration) const;
  // The frame of each file kind; name receives the declared name.
  bool CheckFile(int declarationCommand, std::wstring& name) const;
  bool RejectUnbuiltCommands() const;

  std::map<std::wstring, CTypeSchema*> loadedTypes_;
  int generatedGuidCount_ = 0;
  bool placeholderWroteText_ = false;
  std::wstring runName_;
  std::vector<DeferredReplacement> replacements_;
  std::vector<PatternElement> commands_;
  std::vector<BlockPair> blockTable_;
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
// Folder of the running main script, for directory values without a folder of their own.
void SetMainScriptFolder(const std::wstring& folder);

// Creates a folder and every missing parent; true when it exists as a folder afterwards.
bool CreateDirectories(const std::wstring& path);

// Makes the schemas that pattern, script and type variables hold.
class CSchemaFactory : public CHeldSchemaFactory {
public:
  std::shared_ptr<CHeldPatternSchema> NewPatternSchema() override;
  std::shared_ptr<CHeldTypeSchema> NewTypeSchema() override;
};

// Makes the main schemas of a run for the start-up code.
class CPatternSchemaFactory : public CMainSchemaFactory {
public:
  std::unique_ptr<CMainSchema> CreateSchema() override;
  void InitPatternKeywords() override;
};

} // namespace zop
