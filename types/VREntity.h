// CEntityOrigin: what every declared unit of source (main script, PATTERN and SCRIPT
// macros, TYPE declarations and type instances) knows of itself: its origin and names, its
// unique id and kind. A compiled MAIN, PATTERN or SCRIPT program is one and no more.
// CVREntity adds what a unit that holds variables changes: the table of its variables, the
// current line and source, and the reports that only it knows how to locate (a running
// body, a TYPE schema).
#pragma once

#include "foundation/TextFileBase.h"
#include "foundation/TextFileReporter.h"
#include "platform/ScratchFolder.h"
#include "runtime/MessageLocation.h"
#include "runtime/TextFileMessages.h"
#include "variables/VariableOwner.h"
#include "variables/VariableTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zop {

class CVariable;

class CEntityOrigin {
public:
  // The full and the short name of a main script, script macro or pattern macro.
  struct MacroNames {
    std::u16string full;
    std::u16string shortName;
  };

  CEntityOrigin() = default;
  virtual ~CEntityOrigin() = default;
  // Copies every field, the unique id included.
  CEntityOrigin(const CEntityOrigin& other);
  CEntityOrigin& operator=(const CEntityOrigin& other);

  std::u16string GetFilePath() const { return filePath_; }
  std::u16string GetStreamName() const { return streamName_; }
  EntityKind GetEntityKind() const { return entityKind_; }
  std::u16string GetName() const { return name_; }
  std::u16string GetInstanceName() const { return instanceName_; }
  std::u16string GetFileName() const { return fileName_; }
  std::u16string GetSourceName() const { return filePath_.empty() ? streamName_ : filePath_; }
  std::u16string GetDataStreamName() const { return dataStreamName_; }
  std::u16string GetDataFilePath() const { return dataFilePath_; }
  std::u16string GetDataFileName() const { return dataFileName_; }
  // Copies share it.
  const std::u16string& GetUniqueId() const;
  const std::u16string& GetFolder() const { return folder_; }
  bool IsScriptEntity() const { return IsScriptEntityKind(entityKind_); }
  // Line `line` of the entity's file; "" for a stream or line -1.
  std::u16string GetSourceLine(int line) const;

  void SetEntityKind(EntityKind kind) { entityKind_ = kind; }
  void SetName(const std::u16string& name) { name_ = name; }
  void SetInstanceName(const std::u16string& name) { instanceName_ = name; }
  // A file origin: path, name with extension and folder (forward slashes, trailing '/').
  void SetFileOrigin(const std::u16string& path);
  // The three origin texts as they are, the folder left alone.
  void SetOriginTexts(const std::u16string& filePath, const std::u16string& fileName,
                      const std::u16string& streamName) {
    filePath_ = filePath;
    fileName_ = fileName;
    streamName_ = streamName;
  }
  // A stream origin: the stream name also stands for the folder.
  void SetStreamOrigin(const std::u16string& streamName);
  // The scratch copy of an archive member the entity was read from: it lives as long as
  // the entity and its copies, so that messages show its lines as they do a file's.
  void KeepSourceFile(std::shared_ptr<const ScratchFile> file) { sourceFile_ = std::move(file); }
  void SetSourceEncoding(TextEncoding encoding, bool byteOrderMark) {
    sourceEncoding_ = encoding;
    sourceByteOrderMark_ = byteOrderMark;
  }
  TextEncoding GetSourceEncoding() const { return sourceEncoding_; }
  bool HasSourceByteOrderMark() const { return sourceByteOrderMark_; }
  void SetDataSource(const std::u16string& streamName, const std::u16string& filePath,
                     const std::u16string& fileName);

  void SetMainNames(std::u16string full, std::u16string shortName);
  void SetScriptNames(std::u16string full, std::u16string shortName);
  void SetPatternNames(std::u16string full, std::u16string shortName);
  const MacroNames& GetMainNames() const { return mainNames_; }
  const MacroNames& GetScriptNames() const { return scriptNames_; }
  const MacroNames& GetPatternNames() const { return patternNames_; }

private:
  EntityKind entityKind_ = EntityKind::Unknown;
  MacroNames mainNames_;
  MacroNames scriptNames_;
  MacroNames patternNames_;
  std::u16string filePath_;
  std::u16string fileName_;
  std::u16string streamName_;
  std::shared_ptr<const ScratchFile> sourceFile_;
  TextEncoding sourceEncoding_ = TextEncoding::Ansi;
  bool sourceByteOrderMark_ = false;
  mutable std::u16string uniqueId_;
  std::u16string name_;
  std::u16string instanceName_;
  std::u16string dataStreamName_;
  std::u16string dataFilePath_;
  std::u16string dataFileName_;
  std::u16string folder_;
};

class CVREntity : public CEntityOrigin, public CVariableOwner, public CTextFileReporter {
public:
  CVREntity();
  ~CVREntity() override;
  // Copies every field, the unique id included; the variable tables share their variables.
  CVREntity(const CVREntity& other);
  CVREntity& operator=(const CVREntity& other);
  // The origin and names of origin; an empty table, no current line or source.
  void TakeOrigin(const CEntityOrigin& origin) { CEntityOrigin::operator=(origin); }

  virtual void ReportDivisionByZero() {}
  MessageLocation GetSourceLocation() override { return MessageLocation(); }
  virtual void Clear() {}
  virtual void ReportListOutsideLoop(std::u16string variableName, std::u16string listName) {
    (void)variableName;
    (void)listName;
  }
  // Echoes an assignment's text in light green and into the run log.
  virtual void WriteTextLine(std::u16string text, int commandKind);

  // What variables need of their entity.
  std::u16string GetFilePath() const override { return CEntityOrigin::GetFilePath(); }
  std::u16string GetStreamName() const override { return CEntityOrigin::GetStreamName(); }
  std::int32_t GetCurrentLine() const override { return currentLine_; }
  EntityKind GetEntityKind() const override { return CEntityOrigin::GetEntityKind(); }

  // File reports: ERR_EXEC_SCRIPT_FILE_1 (with ERR_EXEC_SCRIPT_FILE_5 for a missing folder),
  // ERR_EXEC_SCRIPT_FILE_8, ERR_EXEC_SCRIPT_FILE_10, ERR_EXEC_SCRIPT_FILE_11,
  // ERR_EXEC_SCRIPT_FILE_12 and ERR_EXEC_SCRIPT_FILE_15; other ids report nothing. A
  // non-zero error puts the system's text for it in place of the cause the text names.
  void ReportFileError(int id, const std::u16string& fileName, int error = 0);
  // The message of the failure (FileFailureMessage), as ReportFileError reports it.
  void ReportFileFailure(TextFileFailure failure, const std::u16string& fileName, int error) override {
    ReportFileError(FileFailureMessage(failure), fileName, error);
  }
  // Why a file could not be opened for reading: ERR_EXEC_SCRIPT_FILE_1, ERR_EXEC_SCRIPT_FILE_4 or
  // ERR_EXEC_SCRIPT_FILE_15 (also for a folder). A known error other than a missing file
  // is ERR_EXEC_SCRIPT_FILE_15 with the system's reason; without one a file that can only
  // be written gets no message.
  void CheckFileAccess(const std::u16string& path, int error) override;
  void CheckFileAccess(const std::u16string& path) { CheckFileAccess(path, 0); }
  // Why a file cannot be written.
  void OpenOutputFile(const std::u16string& path, int error) override;
  // A device, pipe, socket or folder named as an output file: ERR_EXEC_SCRIPT_FILE_10
  // with what it is.
  void RefuseNotRegularOutput(const std::u16string& path);

  std::u16string GetCurrentFilePath() const { return currentFilePath_; }
  std::u16string GetCurrentFileName() const { return currentFileName_; }
  std::u16string GetCurrentStreamName() const { return currentStreamName_; }
  std::u16string GetCurrentSourceName() const;
  // The copies of the origin that messages name while the entity runs.
  void SetCurrentSource(const std::u16string& filePath, const std::u16string& fileName,
                        const std::u16string& streamName);
  void SetCurrentLine(std::int32_t line) { currentLine_ = line; }

  VariableTable& GetVariables() { return variables_; }
  const VariableTable& GetVariables() const { return variables_; }
  // Qualified element name -> the instance variable that bears it (not owned).
  std::map<std::u16string, CVariable*>& GetElementNameIndex() { return elementNames_; }

private:
  std::map<std::u16string, CVariable*> elementNames_;
  VariableTable variables_;
  std::u16string currentFilePath_;
  std::u16string currentFileName_;
  std::u16string currentStreamName_;
  std::int32_t currentLine_ = -1;
};

// Writes a non-empty text in a console colour, without record, not into the log.
void WriteColoredText(int colour, const std::u16string& text);

} // namespace zop
