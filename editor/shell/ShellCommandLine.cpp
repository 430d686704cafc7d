#include "editor/shell/ShellCommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zop {
namespace {

// The desktop's switches. Any other argument, "/home/u/a.zopEdit" too, names a file.
constexpr std::array<std::u16string_view, 8> kSwitches = {
    u"p", u"pt", u"dde", u"automation", u"embedding", u"unregister", u"unregserver", u"restartbyrestartmanager"};

bool IsSwitch(const std::u16string& argument) {
  if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
    return false;
  if (argument[0] == u'-')
    return true;
  std::u16string name = argument.substr(1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
  return std::find(kSwitches.begin(), kSwitches.end(), name) != kSwitches.end();
}

} // namespace

ShellCommandLine ParseShellCommandLine(const std::vector<std::u16string>& arguments) {
  ShellCommandLine result;
  for (const std::u16string& argument : arguments) {
    if (argument.empty())
      continue;
    if (IsSwitch(argument))
      return {ShellCommand::Other, u""};
    if (result.command == ShellCommand::FileNew)
      result = {ShellCommand::FileOpen, argument};
  }
  return result;
}

} // namespace zop
