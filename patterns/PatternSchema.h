// One compiled MAIN, PATTERN or SCRIPT entity: its command array, the table that pairs
// every BEGIN with its END, the checks and passes that complete it, and the loading of
// the sources it names. What a run of it changes lives in its running body
// (RunningBody.h); the program itself has no variables.
//
// Running it is the interpreter's work (Executor.h and the units beside it): the commands
// are read there, never written.
#pragma once

#include "patterns/PatternElement.h"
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

// Where a declaration message of entity points: the command's line, and the related
// command's (related may be null).
DeclarationMessageLocation MakeDeclarationLocation(const CEntityOrigin& entity, const PatternElement* related,
                                                   const PatternElement& command);
// A block command without its BEGIN in entity; also a text without header for the drivers.
void ReportMissingBegin(const CEntityOrigin& entity, const PatternElement* related, const PatternElement& command);

class CPatternSchema : public CEntityOrigin, public CHeldPatternSchema {
public:
  CPatternSchema();
  CPatternSchema(const CPatternSchema& other);
  CPatternSchema& operator=(const CPatternSchema& other);
  ~CPatternSchema() override;

  // Empties the commands and the block table. The names and the origin stay.
  void Clear();
  void ClearCommands() {
    commands_.clear();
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
                                                     const PatternElement& command) const {
    return zop::MakeDeclarationLocation(*this, related, command);
  }

  // Block pass: pairs every BEGIN with the END that closes it, gives each BEGIN its
  // index as block id and fills table with the pairs in the order of their ENDs. At the
  // first unpaired, mismatched or duplicate block command it reports and fails.
  bool PairBlocks(std::vector<BlockPair>& table);
  // Whether the nearest COMMENT command before index is a BEGIN.
  bool IsInsideComment(std::int32_t index) const;
  // related may be null. Missing BEGIN also serves the drivers for an empty text.
  void ReportMissingBegin(const PatternElement* related, const PatternElement& command) const {
    zop::ReportMissingBegin(*this, related, command);
  }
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



  // The block table as END index per BEGIN block id; the check builds it once the
  // blocks are paired (a program made otherwise calls it when its table is complete).
  void IndexBlockEnds();
  // Index of the END paired with the BEGIN at index; -1 when it has none.
  int FindBlockEnd(int index) const;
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
  const MacroLayout& GetMacroLayout() const { return macroLayout_; }
  // Numbers the lookup caches of the commands, once the passes that complete them are
  // done; a run keeps one cell per number.
  void NumberCaches();
  std::int32_t GetCacheSlotCount() const { return cacheSlotCount_; }


  // The compiled program. Running reads it through the const accessors only; the
  // compiler, its passes and the loaders write through the mutable ones.
  const std::vector<PatternElement>& GetCommands() const { return commands_; }
  const std::vector<BlockPair>& GetBlockTable() const { return blockTable_; }
  std::vector<PatternElement>& MutableCommands() { return commands_; }
  std::vector<BlockPair>& MutableBlockTable() { return blockTable_; }

  void ClearSchema() override { Clear(); }
  void SetSchemaEntityKind(EntityKind kind) override { SetEntityKind(kind); }
  std::u16string GetSchemaName() const override { return GetName(); }
  void CopySchemaFrom(const CHeldPatternSchema& other) override;

private:
  // Drops the blank rest of the declaration's line from the text after the BEGIN at first.
  void DropBlankDeclarationLine(int first);

  // The one block of command; its BEGIN and END indices. False after reporting.
  bool CheckBlock(CommandKind command, std::int32_t& begin, std::int32_t& end) const;
  bool CheckDeclaredParameters(const PatternElement& declaration) const;
  // The frame of each file kind; name receives the declared name.
  bool CheckFile(CommandKind declarationCommand, std::u16string& name) const;
  bool RejectUnbuiltCommands() const;

  std::vector<PatternElement> commands_;
  std::vector<BlockPair> blockTable_;
  std::unordered_map<int, int> blockEnds_; // BEGIN block id -> END index
  std::int32_t cacheSlotCount_ = 0;
  MacroLayout macroLayout_;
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

// A line end removed with every blank and control character before it, right to left.
std::u16string StripBlanksBeforeLineEnds(std::u16string text);

// Makes the schemas that pattern, script and type variables hold.
class CSchemaFactory : public CHeldSchemaFactory {
public:
  std::shared_ptr<CHeldPatternSchema> NewPatternSchema() override;
  std::shared_ptr<CHeldTypeSchema> NewTypeSchema() override;
};

} // namespace zop
