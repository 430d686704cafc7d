#include "editor/shell/InstanceMessage.h"

#include <array>

namespace zop {
namespace {

enum class ArgumentForm { None, Flag };

// One form of line: its first word, and what follows it after one blank.
struct LineForm {
  InstanceMessageKind kind;
  std::string_view word;
  ArgumentForm argument;
};

constexpr std::array<LineForm, 2> kLineForms{{
    {InstanceMessageKind::LoadMRUList, "LoadMRUList", ArgumentForm::None},
    {InstanceMessageKind::ShowStartPage, "ShowStartPage", ArgumentForm::Flag},
}};

const LineForm* FormOf(InstanceMessageKind kind) {
  for (const LineForm& form : kLineForms)
    if (form.kind == kind)
      return &form;
  return nullptr;
}

std::optional<InstanceMessage> ParseArgument(const LineForm& form, std::optional<std::string_view> argument) {
  switch (form.argument) {
  case ArgumentForm::None:
    if (argument)
      return std::nullopt;
    return InstanceMessage{form.kind, false};
  case ArgumentForm::Flag:
    if (argument == "1")
      return InstanceMessage{form.kind, true};
    if (argument == "0")
      return InstanceMessage{form.kind, false};
    return std::nullopt;
  }
  return std::nullopt;
}

} // namespace

std::string FormatInstanceLine(const InstanceMessage& message) {
  const LineForm* form = FormOf(message.kind);
  if (!form)
    return {};
  std::string line(form->word);
  if (form->argument == ArgumentForm::Flag)
    line += message.flag ? " 1" : " 0";
  return line + '\n';
}

std::optional<InstanceMessage> ParseInstanceLine(std::string_view line) {
  if (line.size() >= kInstanceLineLimit)
    return std::nullopt;
  const std::size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  std::optional<std::string_view> argument;
  if (blank != std::string_view::npos)
    argument = line.substr(blank + 1);
  for (const LineForm& form : kLineForms)
    if (form.word == word)
      return ParseArgument(form, argument);
  return std::nullopt;
}

} // namespace zop
