#include "patterns/ArchiveMembers.h"

#include "foundation/FileFacts.h"
#include "foundation/FileSearch.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "patterns/InputFiles.h"
#include "patterns/OutputFiles.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/FileSystem.h"
#include "platform/ScratchFolder.h"
#include "platform/libraries/ZipArchive.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "variables/DirectoryVariable.h"


namespace zop {
namespace {

void ReportRefusedName(CRunningBody& body, const std::u16string& name) {
  MessageLocation location = body.GetSourceLocation();
  location.commandText = u"Archive member name " + name + u" is refused";
  CMessage(msg::ERR_EXEC_ENVIRON_FATAL_1, location).Report();
}

// The message of a failed zip operation; failedId (reading or writing) with libzip's or
// the system's reason for a failure.
bool ReportZipResult(CRunningBody& body, const ZipResult& result, const ArchiveMember& member, int failedId) {
  MessageLocation location = body.GetSourceLocation();
  switch (result.status) {
  case ZipStatus::Done: return true;
  case ZipStatus::RefusedName: ReportRefusedName(body, member.name); break;
  case ZipStatus::MissingMember:
    location.fileName = member.name;
    location.path = ToForwardSlashPath(member.archive);
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_1, location).Report();
    break;
  case ZipStatus::ReadOnly:
    location.fileName = ToForwardSlashPath(member.archive);
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_3, location).Report();
    break;
  case ZipStatus::Failed:
    location.fileName = ToForwardSlashPath(member.archive);
    location.reason = result.detail;
    CMessage(failedId, location).Report();
    break;
  }
  return false;
}

std::u16string LeafName(const std::u16string& name) {
  const std::size_t slash = name.find_last_of(u"/\\");
  return slash == std::u16string::npos ? name : name.substr(slash + 1);
}

} // namespace

ArchiveOperand FindArchiveOperand(CRunningBody& body, const CVariable& fileOperand,
                                  std::u16string_view directoryName, const std::u16string& paths) {
  ArchiveOperand operand;
  if (fileOperand.GetSecondTypeKeyword() != u"ZOP:DIRECTORY")
    return operand;
  std::u16string name(directoryName);
  int cache = -1;
  CVariable* found = nullptr;
  if (!body.LookupVariable(name, cache, found, false, u"ZOP:DIRECTORY")) {
    operand.failed = true;
    return operand;
  }
  const auto* directory = dynamic_cast<const CVariableZOPDirectory*>(found);
  if (!directory || !directory->IsArchive() || directory->GetEntries().empty())
    return operand;
  ArchiveMember member;
  member.archive = directory->GetEntries().front();
  // FILE joined the name to every entry; the first path is the one below the archive.
  std::vector<std::u16string> candidates;
  SplitBySemicolon(candidates, paths);
  std::u16string path = candidates.empty() ? std::u16string() : candidates.front();
  ToForwardSlashes(path);
  std::u16string prefix = ToForwardSlashPath(member.archive);
  if (prefix.empty() || prefix.back() != u'/')
    prefix += u'/';
  // A name from the root did not go below the archive; it stays as it is and is refused.
  member.name = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
  operand.member = std::move(member);
  return operand;
}

bool FileOperandExists(CRunningBody& body, const CVariable& fileOperand, std::u16string_view directoryName,
                       const std::u16string& paths) {
  const ArchiveOperand operand = FindArchiveOperand(body, fileOperand, directoryName, paths);
  if (!operand.member)
    return AnyPathExists(paths);
  return ZipArchive(operand.member->archive).Find(operand.member->name).result.ok();
}

std::unique_ptr<ScratchFile> ExtractArchiveMember(CRunningBody& body, const ArchiveMember& member) {
  if (ZipArchive::IsRefusedName(member.name)) {
    ReportRefusedName(body, member.name);
    return nullptr;
  }
  const ScratchPath scratch = NewScratchFilePath(LeafName(member.name));
  if (!scratch.ok) {
    body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_11, member.archive);
    return nullptr;
  }
  auto file = std::make_unique<ScratchFile>(scratch.path);
  if (!ReportZipResult(body, ZipArchive(member.archive).Extract(member.name, file->path()), member,
                       msg::ERR_EXEC_SCRIPT_FILE_11))
    return nullptr;
  return file;
}

bool ReadArchiveMember(CRunningBody& body, CVariable& stream, const ArchiveMember& member) {
  stream.ClearValue();
  const std::unique_ptr<ScratchFile> file = ExtractArchiveMember(body, member);
  return file && ReadFileIntoStream(body, stream, file->path());
}

namespace {

// A refused name or a read-only archive is reported before anything is written.
bool CheckMemberWrite(CRunningBody& body, const ArchiveMember& member) {
  if (ZipArchive::IsRefusedName(member.name)) {
    ReportRefusedName(body, member.name);
    return false;
  }
  const FileAccessInfo access = QueryFileAccess(member.archive);
  if (access.exists && !access.writable)
    return ReportZipResult(body, {ZipStatus::ReadOnly, {}}, member, msg::ERR_EXEC_SCRIPT_FILE_12);
  return true;
}

} // namespace

bool AddFileAsArchiveMember(CRunningBody& body, const std::u16string& source, const ArchiveMember& member) {
  return CheckMemberWrite(body, member) &&
         ReportZipResult(body, ZipArchive(member.archive).Add(member.name, source), member,
                         msg::ERR_EXEC_SCRIPT_FILE_12);
}

bool WriteArchiveMember(CRunningBody& body, const std::u16string& text, int encoding, bool byteOrderMark,
                        const ArchiveMember& member, GenerationRun& run) {
  if (!CheckMemberWrite(body, member))
    return false;
  const ScratchPath scratch = NewScratchFilePath(LeafName(member.name));
  if (!scratch.ok) {
    body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_12, member.archive);
    return false;
  }
  const ScratchFile file(scratch.path);
  return WriteTextToFile(body, text, encoding, byteOrderMark, file.path(), run) &&
         AddFileAsArchiveMember(body, file.path(), member);
}

bool ListArchiveFileNames(CRunningBody& body, const std::u16string& archive, const std::u16string& pattern,
                          std::vector<std::u16string>& names) {
  const ZipListing listing = ZipArchive(archive).List();
  if (!listing.result.ok())
    return ReportZipResult(body, listing.result, {archive, {}}, msg::ERR_EXEC_SCRIPT_FILE_11);
  std::u16string lowerPattern = pattern;
  MakeLower(lowerPattern);
  for (const ZipEntry& entry : listing.entries) {
    if (entry.isFolder)
      continue;
    std::u16string leaf = LeafName(entry.name);
    MakeLower(leaf);
    if (WildcardMatch(lowerPattern.c_str(), leaf.c_str()))
      names.push_back(entry.name);
  }
  return true;
}

} // namespace zop
