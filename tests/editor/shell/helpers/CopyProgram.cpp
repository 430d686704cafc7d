// Copies a file with CopyFileWithMessages under a file-size limit, so that writing the
// target fails part-way: CopyProgram <source> <target> <limit in bytes>. Each box text is
// printed on a line of its own; the exit code is 0 when the copy succeeded, else 1.
#include "editor/shell/FileMessages.h"
#include "platform/Utf8.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

class PrintingSink : public zop::MessageSink {
public:
  zop::MessageBoxResult ShowMessage(const std::u16string& text, zop::MessageBoxType) override {
    std::printf("%s\n", zop::Utf16ToUtf8(text).c_str());
    return zop::MessageBoxResult::Ok;
  }
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 4)
    return 2;
  // A write beyond the limit fails with EFBIG instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
  const struct rlimit sizeLimit {limit, limit};
  if (::setrlimit(RLIMIT_FSIZE, &sizeLimit) != 0)
    return 2;
  PrintingSink sink;
  const zop::FileMessageContext context{sink, zop::CLanguageTexts::BuiltIn()};
  const bool copied = zop::CopyFileWithMessages(zop::Utf8ToUtf16(argv[1]), zop::Utf8ToUtf16(argv[2]), context);
  std::fflush(stdout);
  return copied ? 0 : 1;
}
