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
  if (!CollectDirectoryOperands(CommandKind::cmd_directory_method_file, result.keyword, result.secondKeyword,
                                result.arguments, call.run, directoryValue, fileName))
    return false;
  return ComposeDirectoryFilePaths(directoryValue, fileName, result.text);
}

bool CollectDirectoryOperands(CommandKind kind, const std::u16string& objectName, const std::u16string& objectKindName,
                              const std::vector<PatternOperand>& operands, ExecutionContext& run,
                              std::u16string& directoryValue, std::u16string& argument) {
  CPatternSchema& schema = run.schema;
  directoryValue.clear();
  argument.clear();
  if (!OperandCountFits(kind, operands.size())) {
    ReportParameterCountMismatch(schema, schema.GetSourceLocation());
    return false;
  }

  std::u16string command(GetCommandKeyword(kind));
  if (kind == CommandKind::cmd_static_make_directory) {
    const CVariable* directory = operands[0].variable;
    if (!directory || directory->GetKind() != VariableKind::Directory) {
      ReportRefusedOperand(schema, operands[0], u"ZOP:DIRECTORY", command);
      return false;
    }
    if (!ArgumentText(operands[1], argument)) {
      ReportRefusedOperand(schema, operands[1], u"STREAM", command);
      return false;
    }
    directoryValue = directory->GetValue();
    return true;
  }

  std::u16string name = objectName;
  int cache = -1;
  CVariable* directory = nullptr;
  if (!schema.LookupVariable(name, cache, directory, false, objectKindName) || !directory)
    return false;
  command = objectName + u":" + command;
  if (!operands.empty() && !ArgumentText(operands[0], argument)) {
    ReportRefusedOperand(schema, operands[0], u"STREAM", command);
    return false;
  }
  if (kind == CommandKind::cmd_directory_method_set_path) {
    auto* folder = dynamic_cast<CVariableZOPDirectory*>(directory);
    if (!folder) {
      ReportRefusedOperand(schema, *directory, u"ZOP:DIRECTORY", command);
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
