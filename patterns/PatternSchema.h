// One parsed MAIN, PATTERN or SCRIPT entity. For now it resolves the main script and
// prepares the run files; parsing and interpreting come later.
#pragma once

#include "foundation/MainSchema.h"
#include "foundation/MessageLocation.h"
#include "types/VREntity.h"
#include "variables/HeldSchema.h"

#include <string>

namespace zop {

class CPatternSchema : public CVREntity, public CHeldPatternSchema, public CMainSchema {
public:
  CPatternSchema();
  CPatternSchema(const CPatternSchema& other);
  CPatternSchema& operator=(const CPatternSchema& other);
  ~CPatternSchema() override;

  // Source name, current line and its text, mark "^", no column, the entity kind.
  MessageLocation GetSourceLocation() override;
  void ReportDivisionByZero() override;
  void ReportListOutsideLoop(std::wstring variableName, std::wstring listName) override;
  // Releases the variables of the table.
  void Clear() override;

  void ClearSchema() override { Clear(); }
  void SetSchemaEntityKind(EntityKind kind) override { SetEntityKind(kind); }
  std::wstring GetSchemaName() const override { return GetName(); }
  void CopySchemaFrom(const CHeldPatternSchema& other) override;

  bool ResolveMainScriptPath(const std::wstring& path, std::wstring& resolved) override;
  bool RunGeneration(const std::wstring& resolvedPath) override;
};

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
