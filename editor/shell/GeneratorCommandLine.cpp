#include "editor/shell/GeneratorCommandLine.h"

#include <cstdio>

namespace zop {
namespace {

std::u16string WithSlashes(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'\\')
      c = u'/';
  return text;
}

bool DescribesFile(RunKind kind) {
  const int value = static_cast<int>(kind);
  return value >= static_cast<int>(RunKind::NewFile) && value <= static_cast<int>(RunKind::RobotTemplate);
}

} // namespace

std::u16string QuoteText(const std::u16string& text) { return u"\"" + text + u"\""; }

std::u16string FormatRunHandle(unsigned serial) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", serial);
  return std::u16string(digits, digits + 8);
}

std::u16string BuildGeneratorCommandLine(const std::u16string& programFolder, const GeneratorRun& run,
                                         const std::u16string& handle) {
  std::u16string line = QuoteText(programFolder + u"zopGen");
  if (DescribesFile(run.runKind)) {
    std::u16string script = run.templateScript;
    if (run.runKind == RunKind::NewFile)
      script = programFolder + u"_1/_1.zop";
    else if (run.runKind == RunKind::NewEmptyProject)
      script = programFolder + u"_0/_0.zop";
    line += u' ' + QuoteText(WithSlashes(script));
    line += u" FILE_PATH=" + QuoteText(run.drive + WithSlashes(run.folder));
    line += u" FILE_NAME=" + QuoteText(run.name);
    line += u" FILE_EXT=" + QuoteText(run.extension);
  } else {
    line += u' ' + QuoteText(run.script);
  }
  if (!run.extraArguments.empty())
    line += u' ' + run.extraArguments;
  line += u" -zop_overwrite=yes -zop_handle_generation=" + handle;
  if (DescribesFile(run.runKind))
    line += u" -zop_hidden=no";
  return line;
}

} // namespace zop
