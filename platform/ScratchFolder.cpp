#include "platform/ScratchFolder.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Utf8.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/types.h>
#include <unistd.h>

namespace zop {
namespace {

// The scratch folder belongs to the process, not to any one run object: the exit hook
// must find it even when the run ends through exit(1) deep inside a command.
struct ScratchState {
  std::string folder;     // native path; empty when none is made
  pid_t owner = 0;        // the process that made it
  unsigned long next = 0; // counter for fresh names
  bool hookRegistered = false;
};

ScratchState& State() {
  static ScratchState state;
  return state;
}

void RemoveAtExit() { RemoveScratchFolder(); }

std::string BaseFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string folder = base && *base ? base : "/tmp";
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return folder;
}

} // namespace

ScratchPath GetScratchFolder() {
  ScratchState& state = State();
  if (!state.folder.empty() && state.owner == ::getpid())
    return {true, Utf8ToUtf16(state.folder), 0};
  std::string pattern = BaseFolder() + "/zopgen-XXXXXX";
  if (!::mkdtemp(pattern.data()))
    return {false, {}, errno};
  state.folder = std::move(pattern);
  state.owner = ::getpid();
  RegisterInterruptedScratchFolder(state.folder.c_str());
  if (!state.hookRegistered) {
    // Registered after State()'s static was made, so it runs before that is destroyed.
    std::atexit(&RemoveAtExit);
    state.hookRegistered = true;
  }
  return {true, Utf8ToUtf16(state.folder), 0};
}

ScratchPath NewScratchFilePath(std::u16string_view name) {
  ScratchPath folder = GetScratchFolder();
  if (!folder.ok)
    return folder;
  std::u16string leaf(name);
  for (char16_t& c : leaf)
    if (c == u'/' || c == u'\\')
      c = u'_';
  const std::string number = std::to_string(++State().next);
  folder.path += u'/';
  folder.path.append(number.begin(), number.end());
  if (!leaf.empty())
    folder.path += u'-' + leaf;
  return folder;
}

ScratchFile::~ScratchFile() {
  std::error_code ignored;
  std::filesystem::remove(ToNativePath(path_), ignored);
}

void RemoveScratchFolder() {
  ScratchState& state = State();
  if (state.folder.empty() || state.owner != ::getpid())
    return;
  // remove_all deletes symbolic links themselves, never what they name.
  ForgetInterruptedScratchFolder();
  std::error_code ignored;
  std::filesystem::remove_all(state.folder, ignored);
  state.folder.clear();
}

} // namespace zop
