// One parsed MAIN, PATTERN or SCRIPT entity. For now it resolves the main script and
// prepares the run files; parsing and interpreting come later.
#pragma once

#include "foundation/MainSchema.h"
#include "foundation/MessageLocation.h"

#include <string>

namespace zop {

class CPatternSchema : public CMainSchema {
public:
  CPatternSchema();
  ~CPatternSchema() override;

  MessageLocation GetSourceLocation() override;
  bool ResolveMainScriptPath(const std::wstring& path, std::wstring& resolved) override;
  bool RunGeneration(const std::wstring& resolvedPath) override;
};

// Creates a folder and every missing parent; true when it exists as a folder afterwards.
bool CreateDirectories(const std::wstring& path);

// Makes the main schemas of a run for the start-up code.
class CPatternSchemaFactory : public CMainSchemaFactory {
public:
  std::unique_ptr<CMainSchema> CreateSchema() override;
  void InitPatternKeywords() override;
};

} // namespace zop
