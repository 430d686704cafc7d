// What the start-up code needs of the main pattern schema. The interpreter provides it;
// the foundation never sees the interpreter itself.
#pragma once

#include "foundation/MessageLocation.h"

#include <memory>
#include <string>

namespace zop {

class CMainSchema {
public:
  virtual ~CMainSchema() = default;
  // The location of messages raised for this schema.
  virtual MessageLocation GetSourceLocation() = 0;
  // Makes the main script path absolute and checks the file; reports why not.
  virtual bool ResolveMainScriptPath(const std::wstring& path, std::wstring& resolved) = 0;
  // One whole generation run on the resolved main script.
  virtual bool RunGeneration(const std::wstring& resolvedPath) = 0;
};

class CMainSchemaFactory {
public:
  virtual ~CMainSchemaFactory() = default;
  virtual std::unique_ptr<CMainSchema> CreateSchema() = 0;
  // Prepares the template-language scanner once, before the main script is resolved.
  virtual void InitPatternKeywords() = 0;
};

} // namespace zop
