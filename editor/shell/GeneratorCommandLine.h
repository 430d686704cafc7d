// zopGen's command line as the launch builds it: the program in zopEdit's own folder, the
// script the run kind chooses, the file a new-file run works on, extra arguments and the
// switches. Text only: the caller splits it by the Windows rules and starts the program.
#pragma once

#include <string>

namespace zop {

// What a run is for. Kinds 1 to 4 describe a file (FILE_PATH, FILE_NAME, FILE_EXT); any
// other value runs the script itself, as Script does.
enum class RunKind : int {
  Script = 0,
  NewFile = 1,         // zopEdit's "_1/_1.zop"
  NewEmptyProject = 2, // zopEdit's "_0/_0.zop"
  ProjectTemplate = 3,
  RobotTemplate = 4,
};

struct GeneratorRun {
  std::u16string script; // run kind 0: the script zopGen runs
  RunKind runKind = RunKind::Script;
  std::u16string templateScript; // run kinds 3 and 4
  // The file of run kinds 1 to 4: "C:", a folder ending in a separator, a bare name, an
  // extension with its dot.
  std::u16string drive, folder, name, extension;
  std::u16string extraArguments; // appended unquoted
};

// The text enclosed in '"', nothing inside escaped.
std::u16string QuoteText(const std::u16string& text);

// The run handle of the switch: eight upper-case hexadecimal digits.
std::u16string FormatRunHandle(unsigned serial);

// The whole command line; programFolder in '/' form ends in '/'.
std::u16string BuildGeneratorCommandLine(const std::u16string& programFolder, const GeneratorRun& run,
                                         const std::u16string& handle);

} // namespace zop
