#include "patterns/PatternSchema.h"

#include "foundation/FileFacts.h"
#include "foundation/FullPath.h"
#include "foundation/Message.h"
#include "foundation/PathUtils.h"
#include "foundation/RunFiles.h"
#include "foundation/RunState.h"
#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileReporter.h"
#include "platform/FileSystem.h"
#include "types/TypeSchema.h"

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

CPatternSchema::CPatternSchema() { GetVariables().SetOwner(this); }

CPatternSchema::CPatternSchema(const CPatternSchema& other)
    : CVREntity(other), CHeldPatternSchema(other), CMainSchema(other), loadedTypes_(other.loadedTypes_),
      generatedGuidCount_(other.generatedGuidCount_),
      placeholderWroteText_(other.placeholderWroteText_), runName_(other.runName_),
      replacements_(other.replacements_), commands_(other.commands_), blockTable_(other.blockTable_) {
  GetVariables().SetOwner(this);
}

// Copies share the variables of the table (the table shares ownership), never
// double-own them.
CPatternSchema& CPatternSchema::operator=(const CPatternSchema& other) {
  if (this == &other)
    return *this;
  CVREntity::operator=(other);
  GetVariables().SetOwner(this);
  loadedTypes_ = other.loadedTypes_;
  generatedGuidCount_ = other.generatedGuidCount_;
  placeholderWroteText_ = other.placeholderWroteText_;
  runName_ = other.runName_;
  replacements_ = other.replacements_;
  commands_ = other.commands_;
  blockTable_ = other.blockTable_;
  return *this;
}

CPatternSchema::~CPatternSchema() { Clear(); }

MessageLocation CPatternSchema::GetSourceLocation() {
  MessageLocation location;
  location.entityName = GetCurrentSourceName();
  location.lineNumber = GetCurrentLine();
  location.lineText = GetCurrentSourceLine(GetCurrentLine());
  location.positionMark = L"^";
  location.position = -1;
  location.entityKind = static_cast<int>(GetEntityKind());
  return location;
}

void CPatternSchema::ReportDivisionByZero() {
  Report(IsScriptEntity() ? -700101 : -900101, GetSourceLocation());
}

void CPatternSchema::ReportListOutsideLoop(std::wstring variableName, std::wstring listName) {
  MessageLocation location = GetSourceLocation();
  location.name = std::move(variableName);
  location.listId = std::move(listName);
  Report(IsScriptEntity() ? -600505 : -800505, location);
}

std::wstring CPatternSchema::GetCurrentSourceLine(std::int32_t line) const {
  std::wstring text;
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
  loadedTypes_.clear();
}

void CPatternSchema::CopySchemaFrom(const CHeldPatternSchema& other) {
  *this = static_cast<const CPatternSchema&>(other);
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
  if (!access.readable && access.writable)
    return false; // nothing to say about a file that can only be written
  // In record mode the editor may start a run on a script it has not saved yet.
  if (GetFileSizeOf(resolved) == 0 && !TheOutputState().recordMode) {
    ReportFileError(kMsgFileEmpty, resolved);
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

  // Parse and check the main script; interpreting it comes later. Messages about the
  // load are the main script's.
  SetEntityKind(EntityKind::MainScript);
  SetMainScriptFolder(GetPathPart(resolvedPath, PathPart::DriveAndFolder));
  ParseTarget target;
  std::unique_ptr<CPatternSchema> main;
  if (!LoadPatternFile(static_cast<int>(EntityKind::MainScript), main, target, resolvedPath))
    return false;
  std::wstring name;
  if (!main->Check(name))
    return false;
  ReportParseProgress(target);
  return true;
}

std::shared_ptr<CHeldPatternSchema> CSchemaFactory::NewPatternSchema() {
  return std::make_shared<CPatternSchema>();
}

std::shared_ptr<CHeldTypeSchema> CSchemaFactory::NewTypeSchema() {
  return std::make_shared<CTypeSchema>();
}

std::unique_ptr<CMainSchema> CPatternSchemaFactory::CreateSchema() {
  return std::make_unique<CPatternSchema>();
}

void CPatternSchemaFactory::InitPatternKeywords() {}

} // namespace zop
