#include "foundation/RunState.h"

namespace zop {

RunState& TheRunState() {
  static RunState state;
  return state;
}

void WriteFileStat(AccessKind kind, const std::wstring& path) {
  const FileStatHook& hook = TheRunState().fileStatHook;
  if (hook)
    hook(kind, path);
}

} // namespace zop
