#include "editor/shell/ShellTables.h"

namespace zop {

std::u16string SkeletonFileName(NodeKind kind) {
  for (const TEMPLATEFILEENTRY& entry : TemplateFileTable) {
    if (entry.kind == NodeKind::None)
      break;
    if (entry.kind == kind)
      return std::u16string(entry.fileName);
  }
  return {};
}

} // namespace zop
