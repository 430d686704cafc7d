// zopEdit's command line as the start-up reads it: no argument asks for a new file (the
// last project), one file argument opens it, a switch asks for something else.
#pragma once

#include <string>
#include <vector>

namespace zop {

enum class ShellCommand { FileNew, FileOpen, Other };

struct ShellCommandLine {
  ShellCommand command = ShellCommand::FileNew;
  std::u16string file; // the file of FileOpen, as given
};

// arguments without the program name. A switch starts with '/' or '-'.
ShellCommandLine ParseShellCommandLine(const std::vector<std::u16string>& arguments);

} // namespace zop
