// Assignments whose operands are files, streams, loadable sources or generated patterns:
// which form takes the command, and the file operations the forms share.
#include "patterns/FileOperands.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"
#include "patterns/ArchiveMembers.h"
#include "patterns/CommandKind.h"
#include "patterns/FileCopy.h"
#include "patterns/OutputFolders.h"
#include "patterns/InstanceLoading.h"
#include "patterns/VariableSources.h"
#include "patterns/ListDeclarations.h"
#include "patterns/MacroLoading.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/InputFiles.h"
#include "patterns/OutputFiles.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

#include <memory>
#include <optional>

namespace zop {
namespace {

// Empty: the form does not take the command; otherwise the command's result.
using Outcome = std::optional<bool>;

// The lookups of the type forms, each with its cache slot in the command.
constexpr std::size_t kTypeCheckCache = 0;
constexpr std::size_t kTypeNameCache = 1;
constexpr std::size_t kVariableNameCache = 2;

// The built-in FILE as an operand of "=".
bool IsFileBuiltin(const CVariable* variable, VariableKind kind, Operator op) {
  return variable && kind == VariableKind::Static && op == Operator::cmd_operator_assign &&
         variable->GetName() == u"FILE";
}

// The entity kind a source loaded into a SCRIPT or PATTERN variable is parsed as.
EntityKind MacroEntityKind(VariableKind kind) {
  return kind == VariableKind::Script ? EntityKind::MacroScript : EntityKind::MacroPattern;
}

Outcome ReportMissing(CRunningBody& body, const std::u16string& commandText) {
  body.ReportMissingImplementation(commandText);
  return false;
}

// Whether kindName is a TYPE of the main script, which makes a variable of that kind
// name an instance of it. Only type instances bear such kind names, so the main table is
// searched for them alone.
bool IsLoadedTypeName(CRunningBody* main, std::u16string& kindName, int& cache, VariableKind leftKind) {
  return leftKind == VariableKind::TypeInstance && main &&
         main->FindVariableOfKind(kindName, cache, u"ZOP:TYPE") != nullptr;
}

bool IsLoadedInstance(CRunningBody* main, const PatternElement& command, const FileOperandInputs& in,
                      ExecutionContext& run) {
  std::u16string kindName = in.leftVariable->GetKindName();
  return IsLoadedTypeName(main, kindName, CacheCell(run, command.workCaches[kTypeCheckCache]), in.leftKind);
}

enum class InstanceTarget { Instance, LoopList, NotLoadable };

// A loaded-type instance whose root list a double loop extends or changes takes the data
// into that loop's list; a declared list outside every loop cannot take it yet.
InstanceTarget ClassifyInstanceTarget(const FileOperandInputs& in, const LoopStack& loops) {
  if (in.leftKind != VariableKind::TypeInstance || !in.leftList)
    return InstanceTarget::Instance;
  if (const CPatternSchemaLoop* loop = FindLoopForList(*in.leftList, loops)) {
    if (loop->secondList == in.leftList && (loop->loopMode == LoopMode::cmd_loop_mode_double_extend ||
                                            loop->loopMode == LoopMode::cmd_loop_mode_double_change))
      return InstanceTarget::LoopList;
  } else if (!in.leftList->GetParent() && in.leftList->GetDeclaredKind() != VariableKind::Unknown) {
    return InstanceTarget::NotLoadable;
  }
  return InstanceTarget::Instance;
}

// The file a loader reads for a FILE operand: the one found in the search path, or an
// archive member extracted to a scratch file that lives as long as this and what keeps it.
struct LoadSource {
  std::u16string path; // empty after a report
  std::shared_ptr<const ScratchFile> member;
};

LoadSource FindLoadSource(CRunningBody& body, const FileOperandInputs& in) {
  LoadSource source;
  const ArchiveOperand archive = FindArchiveOperand(body, *in.rightVariable, in.rightReceiver, in.RightText());
  if (archive.failed)
    return source;
  if (!archive.member) {
    source.path = FindFileInSearchPath(body, in.RightText());
    return source;
  }
  source.member = ExtractArchiveMember(body, *archive.member);
  if (source.member)
    source.path = source.member->path();
  return source;
}

// FILE = FILE. A member source is copied through its scratch copy; a member target takes
// the source's bytes.
bool CopyFileOrMember(CRunningBody& body, const FileOperandInputs& in, GenerationRun& run) {
  const ArchiveOperand target = FindArchiveOperand(body, *in.leftVariable, in.leftReceiver, in.leftText);
  if (target.failed)
    return false;
  const ArchiveOperand source = FindArchiveOperand(body, *in.rightVariable, in.rightReceiver, in.RightText());
  if (source.failed)
    return false;
  if (!source.member)
    return target.member ? CopyFileIntoMember(body, *target.member, in.RightText())
                         : CopyFileOperand(body, in.leftText, in.RightText(), run);
  const std::unique_ptr<ScratchFile> copy = ExtractArchiveMember(body, *source.member);
  if (!copy)
    return false;
  return target.member ? CopyFileIntoMember(body, *target.member, copy->path())
                       : CopyFileOperand(body, in.leftText, copy->path(), run);
}

// FILE on the right: its text is a search path.
Outcome LoadFromFile(CRunningBody& body, const PatternElement& command, const FileOperandInputs& in,
                     ExecutionContext& run) {
  CVariable& left = *in.leftVariable;
  if (in.leftKind == VariableKind::Script || in.leftKind == VariableKind::Pattern) {
    const LoadSource source = FindLoadSource(body, in);
    return !source.path.empty() &&
           LoadMacroFileIntoVariable(MacroEntityKind(in.leftKind), left, run, source.path, source.member);
  }
  if (in.leftKind == VariableKind::Type) {
    const LoadSource source = FindLoadSource(body, in);
    return !source.path.empty() && LoadTypeFileIntoVariable(left, run, source.path, source.member);
  }
  if (IsLoadedInstance(run.generation.mainBody, command, in, run)) {
    const InstanceTarget target = ClassifyInstanceTarget(in, run.loops);
    if (target == InstanceTarget::NotLoadable)
      return ReportMissing(body, u"");
    const LoadSource source = FindLoadSource(body, in);
    const std::u16string& path = source.path;
    if (path.empty())
      return false;
    if (target == InstanceTarget::LoopList)
      return LoadFileIntoLoopList(CacheCell(run, command.workCaches[kTypeNameCache]), *in.leftList, run, path,
                                  left.GetKindName(), left.GetName());
    return LoadFileIntoInstance(CacheCell(run, command.workCaches[kTypeNameCache]),
                                       CacheCell(run, command.workCaches[kVariableNameCache]), run, path,
                                       left.GetKindName(), left.GetName());
  }
  if (IsFileBuiltin(in.leftVariable, in.leftKind, in.op))
    return CopyFileOrMember(body, in, run.generation);
  if (in.leftKind == VariableKind::Stream) {
    const ArchiveOperand archive = FindArchiveOperand(body, *in.rightVariable, in.rightReceiver, in.RightText());
    if (archive.failed)
      return false;
    if (archive.member)
      return ReadArchiveMember(body, left, *archive.member);
    const std::u16string path = FindFileInSearchPath(body, in.RightText());
    if (path.empty())
      return false;
    left.ClearValue();
    return ReadFileIntoStream(body, left, path);
  }
  if (in.leftKind == VariableKind::Bool) { // existence test: a member, or any candidate path
    left.SetValue(FileOperandExists(body, *in.rightVariable, in.rightReceiver, in.RightText()) ? u"TRUE" : u"FALSE");
    return true;
  }
  return std::nullopt;
}

// The built-ins that yield a stream value.
bool IsStreamValueBuiltin(const FileOperandInputs& in) {
  if (!in.rightVariable || in.rightKind != VariableKind::Static || in.op != Operator::cmd_operator_assign)
    return false;
  const std::u16string& name = in.rightVariable->GetName();
  return (name == u"ZOP:STREAM:LENGTH_STREAM" && in.leftKind == VariableKind::Integer) ||
         (name == u"ZOP:STREAM:DELETE_STREAM" && in.leftKind == VariableKind::Stream);
}

// The text of a stream-like right operand; null for other operands.
const std::u16string* StreamSource(const FileOperandInputs& in) {
  if (in.op != Operator::cmd_operator_assign)
    return nullptr;
  // A list member's text is the one its loop shows, not the variable's own value.
  const bool ownValue =
      in.rightVariable && !(in.rightKind == VariableKind::Stream && in.rightVariable->GetParent());
  switch (in.rightKind) {
  case VariableKind::TypeInstance:
    return in.rightContentKind == VariableKind::Stream ? &in.RightText() : nullptr;
  case VariableKind::Stream:
  case VariableKind::CategoryStream: return ownValue ? &in.rightVariable->GetValue() : &in.RightText();
  default: return nullptr;
  }
}

bool LoopWalksList(const CVariableZOPCategoryList* list, const LoopStack& loops) {
  return list && FindLoopForList(*list, loops);
}

// A list of an elementary kind refilled from a text.
Outcome FillList(CRunningBody& body, const PatternElement& command, const FileOperandInputs& in,
                 const std::u16string& text, ExecutionContext& run) {
  if (!in.leftList)
    return ReportMissing(body, command.commandText);
  return FillListFromText(body, run.generation.mainBody, *in.leftList, in.leftContentKind, text);
}

// A stream-like right operand whose text is source.
Outcome LoadFromStream(CRunningBody& body, const PatternElement& command, const FileOperandInputs& in,
                       const std::u16string& source, ExecutionContext& run) {
  const VariableKind leftKind = in.leftKind;
  const std::u16string streamName = in.rightVariable ? in.rightVariable->GetName() : std::u16string();
  if (leftKind == VariableKind::Script || leftKind == VariableKind::Pattern)
    return LoadMacroTextIntoVariable(MacroEntityKind(leftKind), source, *in.leftVariable, run, streamName);
  if (leftKind == VariableKind::Type)
    return LoadTypeTextIntoVariable(source, *in.leftVariable, run, streamName);
  if (IsLoadedInstance(run.generation.mainBody, command, in, run)) {
    CVariable& left = *in.leftVariable;
    switch (ClassifyInstanceTarget(in, run.loops)) {
    case InstanceTarget::NotLoadable: return ReportMissing(body, u"");
    case InstanceTarget::LoopList:
      return LoadTextIntoLoopList(source, CacheCell(run, command.workCaches[kTypeNameCache]), *in.leftList, run,
                                  streamName, left.GetKindName(), left.GetName());
    case InstanceTarget::Instance: break;
    }
    return LoadTextIntoInstance(source, CacheCell(run, command.workCaches[kTypeNameCache]),
                                CacheCell(run, command.workCaches[kVariableNameCache]), run, streamName,
                                left.GetKindName(), left.GetName());
  }
  if (IsFileBuiltin(in.leftVariable, leftKind, in.op)) {
    const ArchiveOperand archive = FindArchiveOperand(body, *in.leftVariable, in.leftReceiver, in.leftText);
    if (archive.failed)
      return false;
    if (archive.member)
      return WriteArchiveMember(body, source, 0, false, *archive.member, run.generation);
    return WriteTextToFile(body, source, 0, false, in.leftText, run.generation);
  }
  if (IsElementaryKind(in.leftContentKind)) {
    if (LoopWalksList(in.leftList, run.loops))
      return std::nullopt;
    return FillList(body, command, in, source, run);
  }
  return std::nullopt;
}

// A pattern's output written in the encoding of the pattern's source (with its byte-order
// mark); only the cast ZOP:FILE is allowed.
bool WritePatternOutput(CRunningBody& body, const PatternElement& command, const FileOperandInputs& in,
                        ExecutionContext& run) {
  const std::u16string& cast = command.castTypeText;
  if (!cast.empty() && cast != u"ZOP:FILE") {
    MessageLocation location = body.GetSourceLocation();
    if (body.IsScriptEntity())
      location.secondType = cast;
    else
      location.type = u"ZOP:FILE";
    CMessage(body.Twin(msg::ERR_DECL_SCRIPT_VAR_8), location).Report();
    return false;
  }
  int encoding = 0;
  bool byteOrderMark = false;
  if (const auto* pattern = dynamic_cast<const CPatternSchema*>(in.rightVariable->GetPatternSchema())) {
    encoding = static_cast<int>(pattern->GetSourceEncoding());
    byteOrderMark = pattern->HasSourceByteOrderMark();
  }
  const ArchiveOperand archive = FindArchiveOperand(body, *in.leftVariable, in.leftReceiver, in.leftText);
  if (archive.failed)
    return false;
  if (archive.member)
    return WriteArchiveMember(body, in.RightText(), encoding, byteOrderMark, *archive.member, run.generation);
  return WriteTextToFile(body, in.RightText(), encoding, byteOrderMark, in.leftText, run.generation);
}

// Constants into lists, and a pattern's output into a file.
Outcome LoadFromConstantOrPattern(CRunningBody& body, const PatternElement& command,
                                  const FileOperandInputs& in, ExecutionContext& run) {
  const LoopStack& loops = run.loops;
  if (in.op != Operator::cmd_operator_assign)
    return std::nullopt;
  if (in.rightKind == VariableKind::ConstantString) {
    if (IsElementaryKind(in.leftContentKind) && !LoopWalksList(in.leftList, loops))
      return FillList(body, command, in, in.RightText(), run);
    return std::nullopt;
  }
  if (in.rightKind == VariableKind::Pattern && IsFileBuiltin(in.leftVariable, in.leftKind, in.op))
    return WritePatternOutput(body, command, in, run);
  return std::nullopt;
}

} // namespace

bool ExecuteFileOperand(const PatternElement& command, const FileOperandInputs& in, ExecutionContext& run,
                        bool& handled) {
  CRunningBody& body = run.body;
  handled = false;
  if (!in.leftVariable || (in.leftList && in.rightList))
    return false;
  Outcome outcome;
  if (IsFileBuiltin(in.rightVariable, in.rightKind, in.op))
    outcome = LoadFromFile(body, command, in, run);
  if (!outcome && IsStreamValueBuiltin(in))
    outcome = SetVariableValue(body, *in.leftVariable, run.loops, in.RightText());
  if (!outcome)
    if (const std::u16string* source = StreamSource(in))
      outcome = LoadFromStream(body, command, in, *source, run);
  if (!outcome)
    outcome = LoadFromConstantOrPattern(body, command, in, run);
  handled = outcome.has_value();
  return outcome.value_or(false);
}




} // namespace zop
