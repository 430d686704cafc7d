/*
 * Answers the path builtins of a script: one part of a path, its slashes converted, or the way
 * from one path to another. TakePathPart has EvaluatePathOperands check and evaluate the operands,
 * then hands the texts to MakeRelativePath or GetFilePathPart. The last two work on the text alone
 * and never look at the disk, so whether a component is a file or a folder is judged by its dot or
 * its trailing separator.
 */
#include "patterns/PathBuiltins.h"

#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "patterns/BuiltinOperands.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace zop {
namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Where the last component starts: after the last '/', '\' or ':' that a unit other than
// a separator follows; 0 without one. A trailing separator belongs to the component.
std::size_t LastComponentStart(const std::u16string& path) {
  // In "C:/a/b/" the 'b' at index 5 follows a '/', so the result is 5: "C:/a/" comes before it and
  // "b/" is the component. Stopping at 1 keeps i - 2 in range, also for an empty path.
  for (std::size_t i = path.size(); i > 1; --i) {
    const char16_t mark = path[i - 2];
    if ((IsSeparator(mark) || mark == u':') && !IsSeparator(path[i - 1]))
      return i - 1;
  }
  return 0;
}

} // namespace

bool EvaluatePathOperands(const PatternElement& element, CommandKind kind, const std::vector<PatternOperand>& operands,
                          ExecutionContext& run, std::array<std::u16string, 2>& paths) {
  for (std::u16string& path : paths)
    path.clear();
  const std::size_t count = kind == CommandKind::cmd_static_file_path_relative ? 2 : 1;
  if (operands.size() != count) {
    ReportParameterCountMismatch(run.body, run.body.GetSourceLocation());
    return false;
  }
  // An empty path fails just like a failed evaluation, and no message is added for it here.
  if (!EvaluateStreamOperand(element, operands[0], kind, run, paths[0]) || paths[0].empty())
    return false;
  // The count is tested first, as operands[1] exists only for the relative path.
  return count == 1 || (EvaluateTextOperand(element, operands[1], kind, run, paths[1]) && !paths[1].empty());
}

bool TakePathPart(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 2> paths;
  if (!EvaluatePathOperands(call.element, call.kind, result.arguments, call.run, paths))
    return false;
  result.text = call.kind == CommandKind::cmd_static_file_path_relative ? MakeRelativePath(paths[0], paths[1])
                                                                         : GetFilePathPart(call.kind, paths[0]);
  return true;
}

std::u16string GetFilePathPart(CommandKind kind, const std::u16string& path) {
  switch (kind) {
  case CommandKind::cmd_static_file_unix_slash: {
    std::u16string result = path;
    ToForwardSlashes(result);
    return result;
  }
  case CommandKind::cmd_static_file_dos_backslash: {
    std::u16string result = path;
    ToBackslashes(result);
    return result;
  }
  // Cuts where the last directory begins, so "C:/a/b/" gives "C:/a/" here and "b" in the next
  // case.
  case CommandKind::cmd_static_file_path_drive_dir_no_last_dir:
    return path.substr(0, LastComponentStart(path));
  case CommandKind::md_static_file_last_dir: {
    std::u16string result = path.substr(LastComponentStart(path));
    RemoveTrailingSeparator(result);
    return result;
  }
  default:
    break;
  }
  // The parts are joined below with nothing between them, so they have to carry their own
  // separators and the dot of the extension.
  PathParts parts = SplitPathParts(path);
  switch (kind) {
  case CommandKind::cmd_static_file_path_no_drive:
    return parts.folder + parts.name + parts.extension;
  case CommandKind::cmd_static_file_path_drive_and_dir:
    return parts.drive + parts.folder;
  case CommandKind::cmd_static_file_name:
    // A member of a local is not moved by a plain return, hence the explicit move.
    return std::move(parts.name);
  case CommandKind::cmd_static_file_ext:
    return std::move(parts.extension);
  case CommandKind::cmd_static_file_name_ext:
    return parts.name + parts.extension;
  case CommandKind::cmd_static_file_drive:
    return std::move(parts.drive);
  default:
    // A kind that neither switch lists gives an empty text, which TakePathPart still passes on as
    // a success.
    return {};
  }
}

// Components are compared without regard to case, but the result keeps the target's spelling. From
// "p/a/x.txt" to "p/b/y.txt" the file x.txt is dropped, "p" is shared, and the result is
// "../b/y.txt".
std::u16string MakeRelativePath(const std::u16string& base, const std::u16string& target) {
  std::u16string from = base;
  std::u16string to = target;
  ToForwardSlashes(from);
  ToForwardSlashes(to);
  std::u16string fromLower = from;
  std::u16string toLower = to;
  MakeLower(fromLower);
  MakeLower(toLower);
  if (fromLower == toLower)
    return u".";

  std::u16string targetFolder = to;
  RemoveTrailingSeparator(targetFolder);
  std::vector<PathSegment> toParts;
  std::vector<PathSegment> fromParts;
  SplitPathComponents(targetFolder, toParts);
  SplitPathComponents(from, fromParts);
  // A last component with a dot is taken for a file, and the way starts from its folder.
  if (!fromParts.empty() && fromParts.back().hasDot)
    fromParts.pop_back();

  std::size_t common = 0;
  const std::size_t shorter = std::min(fromParts.size(), toParts.size());
  while (common < shorter && fromParts[common].lower == toParts[common].lower)
    ++common;
  // With no shared start there is no relative way, so the whole target comes back with forward
  // slashes.
  if (common == 0)
    return to;

  std::u16string result;
  // The target lies at or below the base folder, so no step up is needed: from "p" to "p/b" gives
  // "./b/".
  if (common == fromParts.size())
    result = u"./";
  for (std::size_t i = common; i < fromParts.size(); ++i)
    result += u"../";
  for (std::size_t i = common; i < toParts.size(); ++i) {
    result += toParts[i].text;
    // A last component without a dot is taken for a folder and gets a closing slash; one with a
    // dot stays bare.
    if (i + 1 < toParts.size() || !toParts[i].hasDot)
      result += u'/';
  }
  return result;
}

} // namespace zop
