#include "patterns/DirectoryBuiltins.h"

#include "foundation/FileFacts.h"
#include "foundation/FileSearch.h"
#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "patterns/ArchiveMembers.h"
#include "patterns/BuiltinCall.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/FileSystem.h"
#include "platform/libraries/ZipArchive.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "variables/ElementaryVariables.h"

namespace zop {
namespace {

bool StartsWithSeparator(const std::u16string& path) {
  return !path.empty() && (path[0] == u'/' || path[0] == u'\\');
}

bool EndsWithSeparator(const std::u16string& path) {
  return !path.empty() && (path.back() == u'/' || path.back() == u'\\');
}

// A STREAM variable's value or a string constant's text; false for anything else.
bool ArgumentText(const PatternOperand& operand, std::u16string& text) {
  if (operand.variable) {
    if (operand.variable->GetKind() != VariableKind::Stream)
      return false;
    text = operand.variable->GetValue();
    return true;
  }
  if (operand.kind != VariableKind::ConstantString)
    return false;
  text = operand.text;
  return true;
}

// The variable a method was called on; null when the receiver names none.
const CVariable* ReceiverOf(const BuiltinCall& call) {
  return call.run.body.FindUsableVariable(std::u16string(call.receiver), std::u16string(call.receiverKind));
}

bool OperandCountFits(CommandKind kind, std::size_t count) {
  switch (kind) {
  case CommandKind::cmd_static_make_directory:
    return count == 2;
  case CommandKind::cmd_directory_method_make_directory:
    return count <= 1;
  case CommandKind::cmd_directory_method_file:
  case CommandKind::cmd_directory_method_set_path:
  case CommandKind::cmd_directory_method_filenames:
    return count == 1;
  default:
    return false;
  }
}

// The folder a directory value stands for when one is made below it: its first entry,
// so a directory of several folders makes the new one once, below the first.
bool FirstFolder(const std::u16string& directoryValue, std::u16string& folder) {
  std::vector<std::u16string> folders;
  SplitBySemicolon(folders, directoryValue);
  if (folders.empty())
    return false;
  folder = folders.front();
  return true;
}

bool IsArchiveDirectory(const CVariable* variable) {
  const auto* directory = dynamic_cast<const CVariableZOPDirectory*>(variable);
  return directory && directory->IsArchive();
}

// The folders of an archive follow from its member names, so there is nothing to make;
// the value is the folder's path below the archive. A name that no member could have
// is refused.
bool MakeArchiveFolder(CRunningBody& body, const std::u16string& directoryValue, const std::u16string& argument,
                       BuiltinResult& result) {
  std::u16string archive;
  std::u16string name = argument;
  ToForwardSlashes(name);
  if (!FirstFolder(directoryValue, archive) || ZipArchive::IsRefusedName(name)) {
    ReportDirectoryNotCreated(body, argument);
    return false;
  }
  while (!name.empty() && name.back() == u'/')
    name.pop_back();
  result.text = name.empty() ? archive : archive + u"/" + name;
  return true;
}

} // namespace

bool PrefixRootedPath(const std::u16string& prefix, std::u16string& path) {
  if (!StartsWithSeparator(path))
    return false;
  path.insert(0, prefix);
  return true;
}

MakeDirectoryResult MakeDirectory(CRunningBody& body, const std::u16string& path, const std::u16string& typedPath) {
  // The whole path, so that a directory's own folder is checked with or without a name
  // below it; the message names the typed name when the character is in it.
  char16_t bad = 0;
  if (FindInvalidNameCharacter(path, bad)) {
    MessageLocation location = body.GetSourceLocation();
    location.folderPath = typedPath.find(bad) != std::u16string::npos ? typedPath : ToForwardSlashPath(path);
    location.character = std::u16string(1, bad);
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_7, location).Report();
    return MakeDirectoryResult::InvalidName;
  }
  return MakeFolders(path) ? MakeDirectoryResult::Made : MakeDirectoryResult::NotMade;
}

void ReportDirectoryNotCreated(CRunningBody& body, const std::u16string& path) {
  MessageLocation location = body.GetSourceLocation();
  std::u16string full;
  location.folderPath = !path.empty() && path[0] == u'/' && GetFullPath(path, full) ? full : path;
  ToForwardSlashes(location.folderPath);
  CMessage(msg::ERR_EXEC_SCRIPT_FILE_6, location).Report();
}

bool MakeDirectoryCommand(const BuiltinCall& call, BuiltinResult& result) {
  result.text.clear();
  std::u16string directoryValue;
  std::u16string argument;
  if (!CollectDirectoryOperands(call.kind, call.receiver, call.receiverKind, result.arguments, call.run,
                                directoryValue, argument))
    return false;
  CRunningBody& body = call.run.body;
  const CVariable* directory =
      call.kind == CommandKind::cmd_static_make_directory ? result.arguments[0].variable : ReceiverOf(call);
  if (IsArchiveDirectory(directory))
    return MakeArchiveFolder(body, directoryValue, argument, result);
  std::u16string folder;
  if (!FirstFolder(directoryValue, folder)) {
    ReportDirectoryNotCreated(body, argument);
    return false;
  }
  std::u16string path = argument;
  bool relative = IsRelativePath(path);
  if (PrefixRootedPath(GetPathPart(folder, PathPart::Drive), path))
    relative = false;
  const std::u16string joined =
      relative ? (path.empty() ? folder : folder + (EndsWithSeparator(folder) ? u"" : u"/") + path) : path;
  std::u16string full;
  const bool haveFull = GetReportedFullPath(joined, full);
  const std::u16string& target = call.kind == CommandKind::cmd_static_make_directory || !haveFull ? joined : full;
  switch (MakeDirectory(body, target, argument)) {
  case MakeDirectoryResult::Made: break;
  case MakeDirectoryResult::InvalidName: return false;
  case MakeDirectoryResult::NotMade: ReportDirectoryNotCreated(body, target); return false;
  }
  result.text = haveFull ? full : std::u16string();
  return true;
}

bool SetDirectoryPath(const BuiltinCall& call, BuiltinResult& result) {
  result.text.clear();
  std::u16string directoryValue;
  std::u16string argument;
  return CollectDirectoryOperands(call.kind, call.receiver, call.receiverKind, result.arguments, call.run,
                                  directoryValue, argument);
}

bool ListDirectoryFileNames(const BuiltinCall& call, BuiltinResult& result) {
  result.text.clear();
  result.texts.clear();
  std::u16string directoryValue;
  std::u16string pattern;
  if (!CollectDirectoryOperands(call.kind, call.receiver, call.receiverKind, result.arguments, call.run,
                                directoryValue, pattern))
    return false;
  CRunningBody& body = call.run.body;
  const bool archive = IsArchiveDirectory(ReceiverOf(call));
  std::vector<std::u16string> folders;
  SplitBySemicolon(folders, directoryValue);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    std::u16string& folder = folders[i];
    // An archive lists its members relative to its root.
    if (i == 0 && archive) {
      if (!ListArchiveFileNames(body, folder, pattern, result.texts))
        return false;
      continue;
    }
    if (folder.size() > 1 && EndsWithSeparator(folder))
      folder.pop_back();
    FindFilesRecursive(result.texts, folder, pattern);
  }
  return true;
}


bool ComposeDirectoryFilePaths(const std::u16string& directoryValue, const std::u16string& fileName,
                               std::u16string& paths) {
  paths.clear();
  std::vector<std::u16string> folders;
  SplitBySemicolon(folders, directoryValue);
  std::u16string name = fileName;
  // A name from the root ('/') takes the drive of the first folder and keeps it. A drive
  // prefix of the name means nothing here: "h:x" lies in the folder like "hx".
  bool absolute = !name.empty() && name[0] == u'\\';
  bool ok = true;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    std::u16string folder = folders[i];
    if (IsRelativePath(folder)) {
      std::u16string full;
      ok = GetReportedFullPath(folder, full);
      folder = ok ? full : std::u16string();
    }
    if (!absolute && StartsWithSeparator(name)) {
      name = GetPathPart(folder, PathPart::Drive) + name;
      absolute = true;
    }
    std::u16string path = absolute ? name : folder + (EndsWithSeparator(folder) ? u"" : u"/") + name;
    ToForwardSlashes(path);
    if (i > 0)
      paths += u';';
    paths += path;
  }
  return ok;
}

bool ComposeDirectoryFile(const BuiltinCall& call, BuiltinResult& result) {
  result.text.clear();
  std::u16string directoryValue;
  std::u16string fileName;
  if (!CollectDirectoryOperands(CommandKind::cmd_directory_method_file, call.receiver, call.receiverKind,
                                result.arguments, call.run, directoryValue, fileName))
    return false;
  return ComposeDirectoryFilePaths(directoryValue, fileName, result.text);
}

bool CollectDirectoryOperands(CommandKind kind, std::u16string_view objectName, std::u16string_view objectKindName,
                              const std::vector<PatternOperand>& operands, ExecutionContext& run,
                              std::u16string& directoryValue, std::u16string& argument) {
  CRunningBody& body = run.body;
  directoryValue.clear();
  argument.clear();
  if (!OperandCountFits(kind, operands.size())) {
    ReportParameterCountMismatch(body, body.GetSourceLocation());
    return false;
  }

  std::u16string command(GetCommandKeyword(kind));
  if (kind == CommandKind::cmd_static_make_directory) {
    const CVariable* directory = operands[0].variable;
    if (!directory || directory->GetKind() != VariableKind::Directory) {
      ReportRefusedOperand(body, operands[0], u"ZOP:DIRECTORY", command);
      return false;
    }
    if (!ArgumentText(operands[1], argument)) {
      ReportRefusedOperand(body, operands[1], u"STREAM", command);
      return false;
    }
    directoryValue = directory->GetValue();
    return true;
  }

  std::u16string name(objectName);
  int cache = -1;
  CVariable* directory = nullptr;
  if (!body.LookupVariable(name, cache, directory, false, std::u16string(objectKindName)) || !directory)
    return false;
  command = std::u16string(objectName) + u":" + command;
  if (!operands.empty() && !ArgumentText(operands[0], argument)) {
    ReportRefusedOperand(body, operands[0], u"STREAM", command);
    return false;
  }
  if (kind == CommandKind::cmd_directory_method_set_path) {
    auto* folder = dynamic_cast<CVariableZOPDirectory*>(directory);
    if (!folder) {
      ReportRefusedOperand(body, *directory, u"ZOP:DIRECTORY", command);
      return false;
    }
    folder->SetFolderPath(argument);
    if (!folder->Prepare(body))
      return false;
  }
  directoryValue = directory->GetValue();
  return true;
}

} // namespace zop
