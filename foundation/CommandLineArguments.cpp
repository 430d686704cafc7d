#include "foundation/CommandLineArguments.h"

namespace zop {
namespace {

bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t'; }

} // namespace

std::vector<std::u16string> SplitWindowsArguments(std::u16string_view text) {
  std::vector<std::u16string> arguments;
  std::size_t at = 0;
  const std::size_t size = text.size();
  while (true) {
    while (at < size && IsSeparator(text[at]))
      ++at;
    if (at == size)
      return arguments;
    std::u16string argument;
    bool quoted = false;
    while (at < size && (quoted || !IsSeparator(text[at]))) {
      const char16_t c = text[at];
      if (c == u'\\') {
        std::size_t run = 0;
        while (at < size && text[at] == u'\\') {
          ++run;
          ++at;
        }
        if (at < size && text[at] == u'"') {
          argument.append(run / 2, u'\\');
          if (run % 2 == 1) {
            argument += u'"';
            ++at;
          }
        } else {
          argument.append(run, u'\\');
        }
        continue;
      }
      if (c == u'"') {
        if (quoted && at + 1 < size && text[at + 1] == u'"') {
          argument += u'"';
          at += 2;
        } else {
          quoted = !quoted;
          ++at;
        }
        continue;
      }
      argument += c;
      ++at;
    }
    arguments.push_back(std::move(argument));
  }
}

std::u16string QuoteWindowsArgument(std::u16string_view value) {
  std::u16string quoted(1, u'"');
  std::size_t backslashes = 0;
  for (const char16_t c : value) {
    if (c == u'\\') {
      ++backslashes;
      quoted += c;
      continue;
    }
    // The backslashes already written, as many again and one for the quote.
    if (c == u'"')
      quoted.append(backslashes + 1, u'\\');
    backslashes = 0;
    quoted += c;
  }
  // Doubled, so that the closing quote ends quoting.
  quoted.append(backslashes, u'\\');
  quoted += u'"';
  return quoted;
}

} // namespace zop
