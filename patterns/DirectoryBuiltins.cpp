#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "variables/ElementaryVariables.h"

namespace zop {
namespace {

bool StartsWithSeparator(const std::wstring& path) {
  return !path.empty() && (path[0] == L'/' || path[0] == L'\\');
}

bool EndsWithSeparator(const std::wstring& path) {
  return !path.empty() && (path.back() == L'/' || path.back() == L'\\');
}

// A STREAM variable's value or a string constant's text; false for anything else.
bool ArgumentText(const PatternOperand& operand, std::wstring& text) {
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

} // namespace

bool ComposeDirectoryFilePaths(const std::wstring& directoryValue, const std::wstring& fileName,
                               std::wstring& paths) {
  paths.clear();
  std::vector<std::wstring> folders;
  SplitBySemicolon(folders, directoryValue);
  std::wstring name = fileName;
  // A name from the root ('/') takes the drive of the first folder and keeps it. A drive
  // prefix of the name means nothing here: "h:x" lies in the folder like "hx".
  bool absolute = !name.empty() && name[0] == L'\\';
  bool ok = true;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    std::wstring folder = folders[i];
    if (IsRelativePath(folder)) {
      std::wstring full;
      ok = GetReportedFullPath(folder, full);
      folder = ok ? full : std::wstring();
    }
    if (!absolute && StartsWithSeparator(name)) {
      name = GetPathPart(folder, PathPart::Drive) + name;
      absolute = true;
    }
    std::wstring path = absolute ? name : folder + (EndsWithSeparator(folder) ? L"" : L"/") + name;
    ToForwardSlashes(path);
    if (i > 0)
      paths += L';';
    paths += path;
  }
  return ok;
}

bool CPatternSchema::ExecuteDirectoryFile(const std::vector<PatternOperand>& operands, const std::wstring& objectName,
                                          const std::wstring& objectKindName, ExecutionContext& run,
                                          BuiltinResult& result) {
  result.text.clear();
  std::wstring directoryValue;
  std::wstring fileName;
  if (!CollectDirectoryOperands(CommandKind::cmd_directory_method_file, objectName, objectKindName, operands,
                                run, directoryValue, fileName))
    return false;
  return ComposeDirectoryFilePaths(directoryValue, fileName, result.text);
}

bool CPatternSchema::CollectDirectoryOperands(CommandKind kind, const std::wstring& objectName,
                                              const std::wstring& objectKindName,
                                              const std::vector<PatternOperand>& operands, ExecutionContext&,
                                              std::wstring& directoryValue, std::wstring& argument) {
  directoryValue.clear();
  argument.clear();
  if (!OperandCountFits(kind, operands.size())) {
    ReportParameterCountMismatch(GetSourceLocation());
    return false;
  }

  std::wstring command(GetCommandKeyword(kind));
  if (kind == CommandKind::cmd_static_make_directory) {
    const CVariable* directory = operands[0].variable;
    if (!directory || directory->GetKind() != VariableKind::Directory) {
      ReportRefusedOperand(operands[0], L"ZOP:DIRECTORY", command);
      return false;
    }
    if (!ArgumentText(operands[1], argument)) {
      ReportRefusedOperand(operands[1], L"STREAM", command);
      return false;
    }
    directoryValue = directory->GetValue();
    return true;
  }

  std::wstring name = objectName;
  int cache = -1;
  CVariable* directory = nullptr;
  if (!LookupVariable(name, cache, directory, false, objectKindName) || !directory)
    return false;
  command = objectName + L":" + command;
  if (!operands.empty() && !ArgumentText(operands[0], argument)) {
    ReportRefusedOperand(operands[0], L"STREAM", command);
    return false;
  }
  if (kind == CommandKind::cmd_directory_method_set_path) {
    auto* folder = dynamic_cast<CVariableZOPDirectory*>(directory);
    if (!folder) {
      ReportRefusedOperand(*directory, L"ZOP:DIRECTORY", command);
      return false;
    }
    folder->SetFolderPath(argument);
    if (!folder->Prepare(*this))
      return false;
  }
  directoryValue = directory->GetValue();
  return true;
}

void CPatternSchema::ReportParameterCountMismatch(MessageLocation location) {
  CMessage message(Twin(msg::ERR_DECL_SCRIPT_MACRO_2), std::move(location));
  message.Report();
}

void CPatternSchema::ReportParameterTypeMismatch(MessageLocation location) {
  CMessage message(Twin(msg::ERR_DECL_SCRIPT_MACRO_3), std::move(location));
  message.Report();
}

void CPatternSchema::ReportRefusedOperand(const PatternOperand& operand, const std::wstring& acceptedType,
                                          const std::wstring& command) {
  if (operand.variable) {
    ReportRefusedOperand(*operand.variable, acceptedType, command);
    return;
  }
  // A literal is named by the kind it binds as, as in a macro call.
  MessageLocation location = GetSourceLocation();
  location.type = GetVariableKindName(BoundKind(operand.kind));
  location.name = operand.text;
  location.secondType = acceptedType;
  location.secondName = command;
  ReportParameterTypeMismatch(std::move(location));
}

void CPatternSchema::ReportRefusedOperand(const CVariable& variable, const std::wstring& acceptedType,
                                          const std::wstring& command) {
  MessageLocation location = GetSourceLocation();
  location.type = variable.GetKindName();
  location.name = variable.GetName();
  location.secondType = acceptedType;
  location.secondName = command;
  ReportParameterTypeMismatch(std::move(location));
}

} // namespace zop
