#include "patterns/PatternSchema.h"

#include "foundation/TextFileRead.h"
#include "patterns/CacheSlots.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"
#include "types/TypeSchema.h"

namespace zop {
namespace {

void Report(int id, const MessageLocation& location) {
  CMessage message(id, location);
  message.Report();
}

} // namespace

CPatternSchema::CPatternSchema() { GetVariables().SetOwner(this); }

CPatternSchema::CPatternSchema(const CPatternSchema& other)
    : CVREntity(other), CHeldPatternSchema(other), loadedTypes_(other.loadedTypes_),
      commands_(other.commands_), blockTable_(other.blockTable_), blockEnds_(other.blockEnds_),
      cacheSlotCount_(other.cacheSlotCount_), macroLayout_(other.macroLayout_), program_(other.program_) {
  GetVariables().SetOwner(this);
}

std::unique_ptr<CPatternSchema> CPatternSchema::MakeRunningInstance(std::shared_ptr<const CPatternSchema> macro) {
  auto instance = std::make_unique<CPatternSchema>();
  instance->CVREntity::operator=(*macro);
  // The table starts empty: nothing of the macro's own table is shared with a call.
  instance->GetVariables().Clear();
  instance->GetVariables().SetOwner(instance.get());
  instance->loadedTypes_ = macro->loadedTypes_;
  instance->program_ = macro->program_ ? macro->program_ : std::move(macro);
  return instance;
}

// Copies share the variables of the table (the table shares ownership), never
// double-own them.
CPatternSchema& CPatternSchema::operator=(const CPatternSchema& other) {
  if (this == &other)
    return *this;
  CVREntity::operator=(other);
  GetVariables().SetOwner(this);
  loadedTypes_ = other.loadedTypes_;
  blockEnds_ = other.blockEnds_;
  commands_ = other.commands_;
  blockTable_ = other.blockTable_;
  cacheSlotCount_ = other.cacheSlotCount_;
  macroLayout_ = other.macroLayout_;
  program_ = other.program_;
  return *this;
}

void CPatternSchema::NumberCaches() { cacheSlotCount_ = NumberCacheSlots(commands_); }

CPatternSchema::~CPatternSchema() { Clear(); }

MessageLocation CPatternSchema::GetSourceLocation() {
  MessageLocation location;
  location.entityName = GetCurrentSourceName();
  location.lineNumber = GetCurrentLine();
  location.lineText = GetCurrentSourceLine(GetCurrentLine());
  location.positionMark = u"^";
  location.position = -1;
  location.entityKind = static_cast<int>(GetEntityKind());
  return location;
}

void CPatternSchema::ReportDivisionByZero() {
  Report(TwinMessage(msg::ERR_EXEC_SCRIPT_VAR_1, !IsScriptEntity()), GetSourceLocation());
}

void CPatternSchema::ReportListOutsideLoop(std::u16string variableName, std::u16string listName) {
  MessageLocation location = GetSourceLocation();
  location.name = std::move(variableName);
  location.listId = std::move(listName);
  Report(TwinMessage(msg::ERR_DECL_SCRIPT_LIST_5, !IsScriptEntity()), location);
}

std::u16string CPatternSchema::GetCurrentSourceLine(std::int32_t line) const {
  std::u16string text;
  if (GetCurrentFilePath().empty() || line == -1)
    return text;
  if (!ReadLineOfFile(line, text, GetCurrentFilePath()))
    text.clear();
  return text;
}

void CPatternSchema::Clear() {
  GetVariables().Clear();
  ClearCommands();
  ClearBlockTable();
  cacheSlotCount_ = 0;
  macroLayout_ = MacroLayout();
  loadedTypes_.clear();
}

void CPatternSchema::CopySchemaFrom(const CHeldPatternSchema& other) {
  *this = static_cast<const CPatternSchema&>(other);
}

std::shared_ptr<CHeldPatternSchema> CSchemaFactory::NewPatternSchema() {
  return std::make_shared<CPatternSchema>();
}

std::shared_ptr<CHeldTypeSchema> CSchemaFactory::NewTypeSchema() {
  return std::make_shared<CTypeSchema>();
}

} // namespace zop
