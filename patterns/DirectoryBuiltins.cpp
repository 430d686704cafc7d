#include "patterns/DirectoryBuiltins.h"

#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "patterns/BuiltinCommands.h"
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

bool ComposeDirectoryFile(const BuiltinCall& call, BuiltinResult& result) {
  result.text.clear();
  std::wstring directoryValue;
  std::wstring fileName;
  if (!CollectDirectoryOperands(CommandKind::cmd_directory_method_file, result.keyword, result.secondKeyword,
                                result.arguments, call.run, directoryValue, fileName))
    return false;
  return ComposeDirectoryFilePaths(directoryValue, fileName, result.text);
}

bool CollectDirectoryOperands(CommandKind kind, const std::wstring& objectName, const std::wstring& objectKindName,
                              const std::vector<PatternOperand>& operands, ExecutionContext& run,
                              std::wstring& directoryValue, std::wstring& argument) {
  CPatternSchema& schema = run.schema;
  directoryValue.clear();
  argument.clear();
  if (!OperandCountFits(kind, operands.size())) {
    ReportParameterCountMismatch(schema, schema.GetSourceLocation());
    return false;
  }

  std::wstring command(GetCommandKeyword(kind));
  if (kind == CommandKind::cmd_static_make_directory) {
    const CVariable* directory = operands[0].variable;
    if (!directory || directory->GetKind() != VariableKind::Directory) {
      ReportRefusedOperand(schema, operands[0], L"ZOP:DIRECTORY", command);
      return false;
    }
    if (!ArgumentText(operands[1], argument)) {
      ReportRefusedOperand(schema, operands[1], L"STREAM", command);
      return false;
    }
    directoryValue = directory->GetValue();
    return true;
  }

  std::wstring name = objectName;
  int cache = -1;
  CVariable* directory = nullptr;
  if (!schema.LookupVariable(name, cache, directory, false, objectKindName) || !directory)
    return false;
  command = objectName + L":" + command;
  if (!operands.empty() && !ArgumentText(operands[0], argument)) {
    ReportRefusedOperand(schema, operands[0], L"STREAM", command);
    return false;
  }
  if (kind == CommandKind::cmd_directory_method_set_path) {
    auto* folder = dynamic_cast<CVariableZOPDirectory*>(directory);
    if (!folder) {
      ReportRefusedOperand(schema, *directory, L"ZOP:DIRECTORY", command);
      return false;
    }
    folder->SetFolderPath(argument);
    if (!folder->Prepare(schema))
      return false;
  }
  directoryValue = directory->GetValue();
  return true;
}

} // namespace zop
