// Runs a shell command line and collects its standard output and exit code. The shell
// stays zopGen's parent because the command is followed by "exit $?".
#pragma once

#include "platform/Utf8.h"
#include "tests/support/ChildProcess.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace zop::test {

using ProgramResult = ChildResult;

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Put before a program on a shell command line: a run that hangs is ended after a
// generous limit (exit code 124), so that it fails its test instead of blocking the suite.
inline const std::string kEndHungRun = "timeout -k 10 300 ";

#ifdef ZOPGEN_PATH
// The zopGen under test, symbolic links resolved.
inline std::string ZopGenPath() {
  char resolved[PATH_MAX];
  return ::realpath(ZOPGEN_PATH, resolved) ? resolved : ZOPGEN_PATH;
}
#endif

// The symbols of all errors and warnings in console output, in the order shown.
inline std::vector<std::string> Messages(const std::string& output) {
  std::vector<std::string> symbols;
  for (std::size_t at = 0; (at = output.find("\n", at)) != std::string::npos; ++at) {
    for (const std::string prefix : {"ERROR: ", "WARNING: "})
      if (output.compare(at + 1, prefix.size(), prefix) == 0) {
        const std::size_t start = at + 1 + prefix.size();
        symbols.push_back(output.substr(start, output.find('\n', start) - start));
      }
  }
  return symbols;
}

inline ProgramResult RunShell(const std::string& command) {
  return RunInChild([&] {
    std::string line = command + "; exit $?";
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    return 127;
  });
}

// One message record of the editor stream, decoded.
struct Record {
  std::vector<std::u16string> fields; // the 13 lines between the begin marker and the text
  std::u16string text;
  int count = 0;
};

inline std::u16string DecodeUtf16Le(const std::string& bytes) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return text;
}

// Cuts records out of a decoded stream; false when anything does not parse.
inline bool ParseRecords(const std::u16string& stream, std::vector<Record>& records) {
  const std::u16string begin = u"{32E9F395-0C38-4D07-BEC8-A83188D521E5}\r\n";
  const std::u16string end = u"{1203C036-2A94-4AC5-9C46-341ABF1D3904}\r\n";
  std::size_t at = 0;
  while (at < stream.size()) {
    if (stream.compare(at, begin.size(), begin) != 0)
      return false;
    at += begin.size();
    Record record;
    for (int line = 0; line < 13; ++line) {
      std::size_t crlf = stream.find(u"\r\n", at);
      if (crlf == std::u16string::npos)
        return false;
      record.fields.push_back(stream.substr(at, crlf - at));
      at = crlf + 2;
    }
    record.count = std::stoi(Utf16ToUtf8(record.fields[12]));
    record.fields.pop_back();
    // The count is taken before each LF became CR LF.
    for (int units = 0; units < record.count; ++units) {
      if (at >= stream.size())
        return false;
      if (stream.compare(at, 2, u"\r\n") == 0) {
        record.text += u'\n';
        at += 2;
      } else {
        record.text += stream[at++];
      }
    }
    if (stream.compare(at, end.size(), end) != 0)
      return false;
    at += end.size();
    records.push_back(std::move(record));
  }
  return true;
}

} // namespace zop::test
