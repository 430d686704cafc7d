#include "editor/shell/InstanceMessage.h"

#include <QString>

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

constexpr std::array<LineForm, 4> kLineForms{{
    {InstanceMessageKind::LoadMRUList, "LoadMRUList", ArgumentForm::None},
    {InstanceMessageKind::ShowStartPage, "ShowStartPage", ArgumentForm::Flag},
    {InstanceMessageKind::ProjectQuery, "PROJECT?", ArgumentForm::None},
    {InstanceMessageKind::Raise, "RAISE", ArgumentForm::None},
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

std::string FormatProjectAnswer(const std::u16string& path) {
  const QByteArray utf8 = QString::fromStdU16String(path).toUtf8();
  std::string line;
  line.reserve(static_cast<std::size_t>(utf8.size()) + 1);
  for (const char c : utf8) {
    if (c == '\\')
      line += "\\\\";
    else if (c == '\n')
      line += "\\n";
    else
      line += c;
  }
  return line + '\n';
}

std::optional<std::u16string> ParseProjectAnswer(std::string_view line) {
  if (line.size() >= kProjectAnswerLimit)
    return std::nullopt;
  std::string utf8;
  utf8.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\n')
      return std::nullopt;
    if (line[i] != '\\') {
      utf8 += line[i];
      continue;
    }
    if (++i == line.size())
      return std::nullopt;
    if (line[i] == '\\')
      utf8 += '\\';
    else if (line[i] == 'n')
      utf8 += '\n';
    else
      return std::nullopt;
  }
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

} // namespace zop
