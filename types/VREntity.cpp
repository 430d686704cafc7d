/*
 * Keeps the origin, names and id of a source unit, copies such units, and turns file failures into
 * located messages. The reporting methods start from the virtual GetSourceLocation, so a derived
 * entity decides where a message points, then add the file name and cause and hand the result to
 * Report. CheckFileAccess sorts a failed read open into one cause and leaves most of them to
 * ReportFileError, which adds a second message for a missing folder. Copying forces the source's
 * lazily made id into being and sets the owner of the variable table apart from its contents.
 */
#include "types/VREntity.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/TextFileRead.h"
#include "foundation/Uuid.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "variables/Variable.h"

#include <cerrno>
#include <cstring>

namespace zop {
namespace {

void Report(int id, const MessageLocation& location) {
  CMessage message(id, location);
  message.Report();
}

// Gate of ReportFileError: an id outside this list is dropped there without a message. The ids
// ending in 3, 4 and 5 are not in it, so the methods below send those straight through Report.
bool IsReportedFileError(int id) {
  switch (id) {
  case msg::ERR_EXEC_SCRIPT_FILE_1:
  case msg::ERR_EXEC_SCRIPT_FILE_8:
  case msg::ERR_EXEC_SCRIPT_FILE_10:
  case msg::ERR_EXEC_SCRIPT_FILE_11:
  case msg::ERR_EXEC_SCRIPT_FILE_12:
  case msg::ERR_EXEC_SCRIPT_FILE_15:
    return true;
  default:
    return false;
  }
}

// A file name as file messages show it: without drive, in forward-slash form.
std::u16string ShownFileName(int id, const std::u16string& fileName) {
  // Ids 10 and 15 keep the drive, the others lose it: for id 15, C:\data\in.txt is shown as
  // C:/data/in.txt.
  std::u16string shown =
      id == msg::ERR_EXEC_SCRIPT_FILE_10 || id == msg::ERR_EXEC_SCRIPT_FILE_15 ? fileName : GetPathPart(fileName, PathPart::PathWithoutDrive);
  ToForwardSlashes(shown);
  return shown;
}

} // namespace

// An empty uniqueId_ means that no id has been made yet. The field is mutable so that this const
// method can fill it; later calls return the same text.
const std::u16string& CEntityOrigin::GetUniqueId() const {
  // Made on first use: a macro call's entity is made per call, and few ever ask.
  if (uniqueId_.empty())
    uniqueId_ = NewUuidText();
  return uniqueId_;
}

// Written by hand because of the id: GetUniqueId makes the source's id before it is copied. A
// plain copy of a still empty id would let source and copy each make a different one later. A new
// field must be added here and in operator=.
CEntityOrigin::CEntityOrigin(const CEntityOrigin& other)
    : entityKind_(other.entityKind_), mainNames_(other.mainNames_), scriptNames_(other.scriptNames_),
      patternNames_(other.patternNames_), filePath_(other.filePath_), fileName_(other.fileName_),
      streamName_(other.streamName_), sourceFile_(other.sourceFile_), sourceEncoding_(other.sourceEncoding_),
      sourceByteOrderMark_(other.sourceByteOrderMark_), uniqueId_(other.GetUniqueId()), name_(other.name_),
      instanceName_(other.instanceName_), dataStreamName_(other.dataStreamName_),
      dataFilePath_(other.dataFilePath_), dataFileName_(other.dataFileName_), folder_(other.folder_) {}

CEntityOrigin& CEntityOrigin::operator=(const CEntityOrigin& other) {
  if (this == &other)
    return *this;
  entityKind_ = other.entityKind_;
  mainNames_ = other.mainNames_;
  scriptNames_ = other.scriptNames_;
  patternNames_ = other.patternNames_;
  filePath_ = other.filePath_;
  fileName_ = other.fileName_;
  streamName_ = other.streamName_;
  sourceFile_ = other.sourceFile_;
  sourceEncoding_ = other.sourceEncoding_;
  sourceByteOrderMark_ = other.sourceByteOrderMark_;
  // The id this object had is replaced, and a reference obtained earlier from GetUniqueId now
  // shows the new text.
  uniqueId_ = other.GetUniqueId();
  name_ = other.name_;
  instanceName_ = other.instanceName_;
  dataStreamName_ = other.dataStreamName_;
  dataFilePath_ = other.dataFilePath_;
  dataFileName_ = other.dataFileName_;
  folder_ = other.folder_;
  return *this;
}

CVREntity::CVREntity() = default;

CVREntity::~CVREntity() = default;

// The element name index is copied as plain pointers. They stay right for the copy because both
// tables share the same variables.
CVREntity::CVREntity(const CVREntity& other)
    : CEntityOrigin(other), CVariableOwner(other), CTextFileReporter(other), elementNames_(other.elementNames_),
      variables_(other.variables_), currentFilePath_(other.currentFilePath_),
      currentFileName_(other.currentFileName_), currentStreamName_(other.currentStreamName_),
      currentLine_(other.currentLine_) {
  // The table must name the new entity as its owner, not the one it was copied from.
  variables_.SetOwner(this);
}

CVREntity& CVREntity::operator=(const CVREntity& other) {
  if (this == &other)
    return *this;
  CEntityOrigin::operator=(other);
  // Remembered before the table is assigned, so that the target keeps its own owner whatever the
  // assignment brings along.
  CVariableOwner* owner = variables_.GetOwner();
  elementNames_ = other.elementNames_;
  variables_ = other.variables_;
  variables_.SetOwner(owner);
  currentFilePath_ = other.currentFilePath_;
  currentFileName_ = other.currentFileName_;
  currentStreamName_ = other.currentStreamName_;
  currentLine_ = other.currentLine_;
  return *this;
}

std::u16string CVREntity::GetCurrentSourceName() const {
  return currentFilePath_.empty() ? currentStreamName_ : currentFilePath_;
}

// Reads the file anew at each call, so the file must still exist when a message wants the line;
// KeepSourceFile holds a scratch copy for that.
std::u16string CEntityOrigin::GetSourceLine(int line) const {
  std::u16string text;
  if (filePath_.empty() || line == -1)
    return text;
  ReadLineOfFile(line, text, filePath_);
  return text;
}

// For C:/zop/main.txt the name is main.txt and the folder C:/zop/. Clearing the stream name leaves
// one origin set.
void CEntityOrigin::SetFileOrigin(const std::u16string& path) {
  filePath_ = path;
  fileName_ = GetPathPart(path, PathPart::FileName);
  streamName_.clear();
  folder_ = GetPathPart(path, PathPart::DriveAndFolder);
}

void CEntityOrigin::SetStreamOrigin(const std::u16string& streamName) {
  // With the path empty, GetSourceName falls back to the stream name and GetSourceLine gives an
  // empty text.
  filePath_.clear();
  fileName_.clear();
  streamName_ = streamName;
  folder_ = streamName;
}

void CVREntity::SetCurrentSource(const std::u16string& filePath, const std::u16string& fileName,
                                 const std::u16string& streamName) {
  currentFilePath_ = filePath;
  currentFileName_ = fileName;
  currentStreamName_ = streamName;
}

void CEntityOrigin::SetDataSource(const std::u16string& streamName, const std::u16string& filePath,
                                  const std::u16string& fileName) {
  dataStreamName_ = streamName;
  dataFilePath_ = filePath;
  dataFileName_ = fileName;
}

void CEntityOrigin::SetMainNames(std::u16string full, std::u16string shortName) {
  mainNames_ = {std::move(full), std::move(shortName)};
}

void CEntityOrigin::SetScriptNames(std::u16string full, std::u16string shortName) {
  scriptNames_ = {std::move(full), std::move(shortName)};
}

void CEntityOrigin::SetPatternNames(std::u16string full, std::u16string shortName) {
  patternNames_ = {std::move(full), std::move(shortName)};
}

void CVREntity::ReportFileError(int id, const std::u16string& fileName, int error) {
  MessageLocation location = GetSourceLocation();
  location.fileName = ShownFileName(id, fileName);
  if (!IsReportedFileError(id))
    return;
  // With error 0 the reason stays as GetSourceLocation gave it.
  if (error != 0)
    location.reason = SystemErrorText(error);
  Report(id, location);
  if (id != msg::ERR_EXEC_SCRIPT_FILE_1)
    return;
  std::u16string folder = GetFolderOfPath(fileName);
  ToForwardSlashes(folder);
  bool isFolder = false;
  // The second message goes out only if nothing exists at the folder's path; isFolder is not
  // looked at. It reuses the location, so file name and reason are still in it.
  if (PathExists(folder, isFolder))
    return;
  location.folderPath = folder;
  location.path = folder;
  Report(msg::ERR_EXEC_SCRIPT_FILE_5, location);
}

// The tests run from the most telling cause to the least, and the first that fits ends the check.
void CVREntity::CheckFileAccess(const std::u16string& path, int error) {
  // A folder, device, pipe or socket: what it is says more than the error of its open.
  if (const std::u16string kind = NotRegularFileReason(path); !kind.empty()) {
    // Built here and not through ReportFileError, because the reason is a ready text and not an
    // error number.
    MessageLocation location = GetSourceLocation();
    location.fileName = ShownFileName(msg::ERR_EXEC_SCRIPT_FILE_15, path);
    location.reason = kind;
    Report(msg::ERR_EXEC_SCRIPT_FILE_15, location);
    return;
  }
  // The system refused the file (a folder on its way that may not be searched, no read
  // permission): its reason says more than the file's bits.
  if (error != 0 && error != ENOENT && error != ENOTDIR) {
    ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_15, path, error);
    return;
  }
  // Reached only with error 0, ENOENT or ENOTDIR, so the file's own state has to supply the cause.
  FileAccessInfo access = QueryFileAccess(path);
  if (!access.exists) {
    ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_1, path);
    return;
  }
  if (!access.readable) {
    // A file that can be written but not read gets no message.
    if (!access.writable)
      ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_15, path);
    return;
  }
  if (access.hasInvalidCharacter) {
    MessageLocation location = GetSourceLocation();
    location.fileName = ShownFileName(msg::ERR_EXEC_SCRIPT_FILE_4, path);
    location.character = std::u16string(1, access.invalidCharacter);
    Report(msg::ERR_EXEC_SCRIPT_FILE_4, location);
    return;
  }
  // Readable by its bits, yet it could not be opened: a file the system refuses.
  ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_15, path);
}

// The message goes out even if NotRegularFileReason finds nothing to say, so the caller must have
// settled beforehand that the path is no regular file.
void CVREntity::RefuseNotRegularOutput(const std::u16string& path) {
  MessageLocation location = GetSourceLocation();
  location.fileName = ShownFileName(msg::ERR_EXEC_SCRIPT_FILE_10, path);
  location.reason = NotRegularFileReason(path);
  Report(msg::ERR_EXEC_SCRIPT_FILE_10, location);
}

// Opens nothing: it reports why an open failed, with exactly one message. An existing file without
// write permission is tested first, so that cause wins over an invalid character in the name.
void CVREntity::OpenOutputFile(const std::u16string& path, int error) {
  FileAccessInfo access = QueryFileAccess(path);
  MessageLocation location = GetSourceLocation();
  location.fileName = path;
  if (access.exists && !access.readable && !access.writable) {
    Report(msg::ERR_EXEC_SCRIPT_FILE_10, location);
  } else if (access.exists && access.readable && !access.writable) {
    Report(msg::ERR_EXEC_SCRIPT_FILE_3, location);
  } else if (access.hasInvalidCharacter) {
    location.character = std::u16string(1, access.invalidCharacter);
    Report(msg::ERR_EXEC_SCRIPT_FILE_4, location);
  } else {
    std::u16string shown = path;
    ToForwardSlashes(shown);
    // The last case joins path and system text, as in out/a.txt, then a comma and the text for
    // error.
    location.commandText = shown + u", " + Utf8ToUtf16(std::strerror(error));
    Report(msg::ERR_EXEC_ENVIRON_FATAL_1, location);
  }
}

void CVREntity::WriteTextLine(std::u16string text, int commandKind) {
  // The text x becomes a line break, x and a line break; console and log get the same string.
  const std::u16string line = u'\n' + text + u'\n';
  FlushStreamToConsole(line, kColourLightGreen, nullptr, commandKind);
  WriteLogLine(line);
}

void WriteColoredText(int colour, const std::u16string& text) {
  if (text.empty())
    return;
  FlushStreamToConsole(text, colour, nullptr, kNoCommandKind);
}

} // namespace zop
