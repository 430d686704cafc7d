#include "patterns/PatternSchema.h"

#include "foundation/FileFacts.h"
#include "foundation/FullPath.h"
#include "foundation/Message.h"
#include "foundation/PathUtils.h"
#include "foundation/RunFiles.h"
#include "foundation/RunState.h"
#include "foundation/StringUtils.h"
#include "foundation/TextFileReporter.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <sys/stat.h>

namespace zop {
namespace {

void Report(int id, const MessageLocation& location) {
  CMessage message(id, location);
  message.Report();
}

bool EndsWithZop(std::wstring path) {
  MakeLower(path);
  return path.size() >= 4 && path.compare(path.size() - 4, 4, L".zop") == 0;
}

// Opens "<folder of script>/<folderName>/<script file name><suffix>" when enabled.
void OpenRunFile(const std::wstring& script, const wchar_t* folderName, const wchar_t* suffix,
                 bool (*open)(const std::wstring&)) {
  std::wstring folder = GetPathPart(script, PathPart::DriveAndFolder) + folderName;
  if (!CreateDirectories(folder))
    return;
  open(folder + L"/" + GetPathPart(script, PathPart::FileName) + suffix);
}

} // namespace

bool CreateDirectories(const std::wstring& path) {
  std::wstring folder = path;
  while (!folder.empty() && (folder.back() == L'/' || folder.back() == L'\\'))
    folder.pop_back();
  if (folder.empty())
    return true;
  FileFacts facts = StatPath(folder);
  if (facts.exists)
    return facts.isFolder;
  std::size_t separator = folder.find_last_of(L"/\\");
  if (separator != std::wstring::npos)
    CreateDirectories(folder.substr(0, separator));
  std::string native = ToNativePath(folder);
  return ::mkdir(native.c_str(), 0777) == 0 || (errno == EEXIST && StatPath(folder).isFolder);
}

CPatternSchema::CPatternSchema() = default;
CPatternSchema::~CPatternSchema() = default;

MessageLocation CPatternSchema::GetSourceLocation() {
  MessageLocation location;
  location.positionMark = L"^";
  return location;
}

bool CPatternSchema::ResolveMainScriptPath(const std::wstring& path, std::wstring& resolved) {
  resolved.clear();
  if (!EndsWithZop(path)) {
    MessageLocation location = GetSourceLocation();
    location.argument = path;
    Report(-200101, location);
    return false;
  }
  std::wstring forward = path;
  ToForwardSlashes(forward);
  if (!GetFullPath(forward, resolved)) {
    MessageLocation location = GetSourceLocation();
    location.commandText = L"MakeAbsolutePath(" + forward + L")";
    Report(-100201, location);
    return false;
  }

  FileAccessInfo access = QueryFileAccess(resolved);
  if (!access.exists) {
    MessageLocation location;
    location.fileName = GetPathPart(resolved, PathPart::FileName);
    location.path = GetPathPart(resolved, PathPart::DriveAndFolder);
    Report(-700401, location);
    std::wstring folder = GetFolderOfPath(resolved);
    ToForwardSlashes(folder);
    bool isFolder = false;
    if (!PathExists(folder, isFolder)) {
      location.folderPath = folder;
      Report(-700405, location);
    }
    return false;
  }
  if (access.hasInvalidCharacter) {
    MessageLocation location = GetSourceLocation();
    location.fileName = resolved;
    location.character = std::wstring(1, access.invalidCharacter);
    Report(-700404, location);
    return false;
  }
  // In record mode the editor may start a run on a script it has not saved yet.
  if (GetFileSizeOf(resolved) == 0 && !TheOutputState().recordMode) {
    MessageLocation location = GetSourceLocation();
    location.fileName = resolved;
    Report(kMsgFileEmpty, location);
    return false;
  }
  return true;
}

bool CPatternSchema::RunGeneration(const std::wstring& resolvedPath) {
  const RunState& state = TheRunState();
  if (state.LogFileSetting == kYes)
    OpenRunFile(resolvedPath, L"LogFiles", L".log.txt", &OpenLogFile);
  if (state.StatFileSetting == kYes)
    OpenRunFile(resolvedPath, L"StatFiles", L".stat.txt", &OpenStatFile);
  return true;
}

std::unique_ptr<CMainSchema> CPatternSchemaFactory::CreateSchema() {
  return std::make_unique<CPatternSchema>();
}

void CPatternSchemaFactory::InitPatternKeywords() {}

} // namespace zop
