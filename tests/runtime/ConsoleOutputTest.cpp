#include "platform/StandardOutput.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/RunState.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

enum class Sink { Pipe, Terminal };

// Runs body with standard output on a pipe or on a raw pty, in record or console mode,
// and returns the bytes that came out.
std::string Capture(Sink sink, bool records, const std::function<void()>& body) {
  int readEnd = -1;
  int writeEnd = -1;
  if (sink == Sink::Terminal) {
    if (::openpty(&readEnd, &writeEnd, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty failed");
    termios mode{};
    ::tcgetattr(writeEnd, &mode);
    ::cfmakeraw(&mode); // bytes arrive as written
    ::tcsetattr(writeEnd, TCSANOW, &mode);
  } else {
    int ends[2];
    if (::pipe(ends) != 0)
      throw std::runtime_error("pipe failed");
    readEnd = ends[0];
    writeEnd = ends[1];
  }
  std::string captured;
  std::thread reader([&] {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
      if (n > 0)
        captured.append(buffer, static_cast<std::size_t>(n));
      else if (!(n < 0 && errno == EINTR))
        break; // end of the pipe, or EIO once the pty's other side is closed
    }
  });

  std::fflush(stdout);
  const int savedStdout = ::dup(STDOUT_FILENO);
  ::dup2(writeEnd, STDOUT_FILENO);
  ::close(writeEnd);
  SetConsoleOutputMode(records);
  body();
  std::fflush(stdout);
  ::dup2(savedStdout, STDOUT_FILENO);
  ::close(savedStdout);
  reader.join();
  ::close(readEnd);
  return captured;
}

// Wide text as UTF-16LE bytes, unit by unit, nothing translated.
std::string Utf16Le(const std::wstring& text) {
  std::string bytes;
  for (wchar_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  return bytes;
}

// A record as it reaches the pipe: the fourteen header lines, the text, the end marker.
std::wstring WireRecord(const std::vector<std::wstring>& header, const std::wstring& text) {
  std::wstring wire = L"{32E9F395-0C38-4D07-BEC8-A83188D521E5}\r\n";
  for (const std::wstring& line : header)
    wire += line + L"\r\n";
  return wire + text + L"{1203C036-2A94-4AC5-9C46-341ABF1D3904}\r\n";
}

const std::wstring kEmpty1 = L"{06EE4B38-6246-4278-9FEF-EEE09BAF4AEE}";
const std::wstring kEmpty2 = L"{5CF7C67C-FA04-4BCF-BB2F-883E80379108}";

MessageRecord OfKind(int kind) {
  MessageRecord record;
  record.kind = kind;
  return record;
}

class ConsoleOutputTest : public testing::Test {
protected:
  void SetUp() override {
    savedOutput_ = TheOutputState();
    savedMessages_ = TheMessageState();
    savedRecords_ = StandardOutputUsesRecords();
    TheOutputState() = OutputState{};
  }
  void TearDown() override {
    TheOutputState() = savedOutput_;
    TheMessageState() = savedMessages_;
    SetStandardOutputMode(savedRecords_);
  }

private:
  OutputState savedOutput_;
  MessageState savedMessages_;
  bool savedRecords_ = false;
};

TEST_F(ConsoleOutputTest, PlainTextRecordBytes) {
  const std::string out =
      Capture(Sink::Pipe, true, [] { WriteConsoleColored(L"abc", kColourWhite); });
  const std::wstring expected = L"{32E9F395-0C38-4D07-BEC8-A83188D521E5}\r\n"
                                L"3\r\n16777215\r\n0\r\n0\r\n"
                                L"szMessageID\r\nszMessageHtmID\r\n"
                                L"{06EE4B38-6246-4278-9FEF-EEE09BAF4AEE}\r\n0\r\n0\r\n"
                                L"{5CF7C67C-FA04-4BCF-BB2F-883E80379108}\r\n0\r\n0\r\n"
                                L"3\r\nabc{1203C036-2A94-4AC5-9C46-341ABF1D3904}\r\n";
  EXPECT_EQ(out, Utf16Le(expected));
}

TEST_F(ConsoleOutputTest, RecordFieldsAndTexts) {
  MessageRecord error = OfKind(kRecordError);
  error.textColour = 99; // replaced by the colour argument
  error.reserved = 7;
  error.messageId = 1234;
  error.messageSymbol = L"ERR_X";
  error.helpPage = L"ZOP_Help_Fehlermeldung_ERR_X.htm";
  error.sourceFile1 = L"C:/s/main.zop";
  error.line1 = 12;
  error.column1 = -2;

  MessageRecord progress = OfKind(kRecordProgressStart);
  progress.messageId = -1;
  progress.messageSymbol = progress.helpPage = progress.sourceFile2 = L" ";
  progress.sourceFile1 = L"a\nb\rc";
  progress.line1 = 3;
  progress.column1 = progress.line2 = progress.column2 = -1;

  MessageRecord longField = OfKind(kRecordWarning);
  longField.messageSymbol = std::wstring(300, L'S');

  struct Case {
    std::wstring text;
    int colour;
    const MessageRecord* record;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"a\nb", kColourWhite, nullptr,
       WireRecord({L"3", L"16777215", L"0", L"0", L"szMessageID", L"szMessageHtmID", kEmpty1, L"0",
                   L"0", kEmpty2, L"0", L"0", L"3"},
                  L"a\r\nb")},
      {L"E", kColourLightRed, &error,
       WireRecord({L"1", L"255", L"0", L"1234", L"ERR_X", L"ZOP_Help_Fehlermeldung_ERR_X.htm",
                   L"C:/s/main.zop", L"12", L"-2", kEmpty2, L"0", L"0", L"1"},
                  L"E")},
      {L"T", kColourWhite, &progress,
       WireRecord({L"4", L"16777215", L"0", L"-1", L" ", L" ", L"a b c", L"3", L"-1", L" ", L"-1",
                   L"-1", L"1"},
                  L"T")},
      {L"\x4E2D\xD83D\xDE00", kColourYellow, &longField,
       WireRecord({L"2", L"65535", L"0", L"0", std::wstring(300, L'S'), L"szMessageHtmID", kEmpty1,
                   L"0", L"0", kEmpty2, L"0", L"0", L"3"},
                  L"\x4E2D\xD83D\xDE00")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.colour);
    const std::string out = Capture(Sink::Pipe, true, [&] {
      WriteConsoleColored(c.text.data(), c.text.size(), c.colour, c.record, kNoCommandKind);
    });
    EXPECT_EQ(out, Utf16Le(c.expected));
  }
  // Records bypass the progress line.
  EXPECT_FALSE(TheOutputState().progressActive);
}

TEST_F(ConsoleOutputTest, WriteMessageRecordReplacesStreamContent) {
  std::wostringstream stream;
  stream << L"old content" << std::hex;
  MessageRecord record = OfKind(kRecordError);
  record.textColour = 0xFFFFFF;
  record.messageId = 300;
  record.line2 = -17;
  WriteMessageRecord(L"x\ny", 3, stream, record);
  EXPECT_EQ(stream.str(), L"{32E9F395-0C38-4D07-BEC8-A83188D521E5}\n1\n16777215\n0\n300\n"
                          L"szMessageID\nszMessageHtmID\n" +
                              kEmpty1 + L"\n0\n0\n" + kEmpty2 +
                              L"\n-17\n0\n3\nx\ny{1203C036-2A94-4AC5-9C46-341ABF1D3904}\n");
}

TEST_F(ConsoleOutputTest, EmptyTextsWriteNothing) {
  const MessageRecord start = OfKind(kRecordProgressStart);
  for (bool records : {false, true}) {
    SCOPED_TRACE(records ? "records" : "console");
    std::wostringstream empty;
    const std::string out = Capture(Sink::Pipe, records, [&] {
      WriteConsoleColored(L"", kColourWhite);
      WriteConsoleColored(L"", kColourWhite, &start);
      FlushStreamToConsole(empty, kColourWhite, nullptr, kNoCommandKind);
    });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(TheOutputState().progressActive);
  }
}

TEST_F(ConsoleOutputTest, FlushStreamKeepsContent) {
  std::wostringstream stream;
  stream << L"one " << 2;
  const std::string out = Capture(Sink::Pipe, false, [&] {
    FlushStreamToConsole(stream, kColourWhite, nullptr, kNoCommandKind);
    FlushStreamToConsole(stream, kColourWhite, nullptr, kNoCommandKind);
  });
  EXPECT_EQ(out, "one 2one 2");
  EXPECT_EQ(stream.str(), L"one 2");
}

TEST_F(ConsoleOutputTest, ConsoleIntoPipeIsPlainUtf8) {
  const MessageRecord error = OfKind(kRecordError);
  const MessageRecord warning = OfKind(kRecordWarning);
  const std::string out = Capture(Sink::Pipe, false, [&] {
    WriteConsoleColored(L"error \x4E2D\n", kColourLightRed, &error);
    WriteConsoleColored(L"warning\n", kColourYellow, &warning);
    WriteConsoleColored(L"plain\xE9\n", kColourWhite);
  });
  EXPECT_EQ(out, "error \xE4\xB8\xAD\nwarning\nplain\xC3\xA9\n");
}

TEST_F(ConsoleOutputTest, ColoursOnTerminal) {
  struct Case {
    int colour;
    int kind;
    const char* expected;
  };
  const Case cases[] = {
      {kColourLightRed, kRecordError, "\x1b[91mE\x1b[0m"},
      {kColourYellow, kRecordWarning, "\x1b[93mE\x1b[0m"},
      {kColourWhite, kRecordPlainText, "\x1b[97mE\x1b[0m"},
      {kColourLightGreen, kRecordPlainText, "\x1b[92mE\x1b[0m"},
      {kColourLightCyan, kRecordPlainText, "\x1b[96mE\x1b[0m"},
      {0, kRecordPlainText, "\x1b[30mE\x1b[0m"},
      {1, kRecordPlainText, "\x1b[34mE\x1b[0m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.colour);
    const MessageRecord record = OfKind(c.kind);
    const std::string out = Capture(Sink::Terminal, false, [&] {
      EXPECT_TRUE(TheOutputState().terminal);
      WriteConsoleColored(L"E", c.colour, &record);
    });
    EXPECT_EQ(out, c.expected);
  }
}

// Control characters from input files reach a terminal in a visible form only; a pipe
// and the records get the text as it is.
TEST_F(ConsoleOutputTest, ControlCharactersShownOnTerminalOnly) {
  const std::wstring text = L"a\x1b]2;title\x07\tb\r\n\x9b" L"1m\x7f\x85\xa0\x01";
  const MessageRecord error = OfKind(kRecordError);
  const std::string terminal =
      Capture(Sink::Terminal, false, [&] { WriteConsoleColored(text, kColourLightRed, &error); });
  EXPECT_EQ(terminal, "\x1b[91ma\\x1B]2;title\\x07\tb\r\n\\x9B1m\x7f\\x85\xc2\xa0\\x01\x1b[0m");
  const std::string uncoloured = Capture(Sink::Terminal, false, [&] { WriteConsoleColored(L"\x1b", 16); });
  EXPECT_EQ(uncoloured, "\\x1B");

  const std::string pipe = Capture(Sink::Pipe, false, [&] { WriteConsoleColored(text, kColourLightRed, &error); });
  EXPECT_EQ(pipe, "a\x1b]2;title\x07\tb\r\n\xc2\x9b" "1m\x7f\xc2\x85\xc2\xa0\x01");
  const std::string records = Capture(Sink::Pipe, true, [&] { WriteConsoleColored(text, kColourWhite); });
  EXPECT_NE(records.find(Utf16Le(L"a\x1b]2;title\x07\tb")), std::string::npos);
}

TEST_F(ConsoleOutputTest, ProgressLineSwallowsPlainTextsUntilEnded) {
  struct Case {
    const char* name;
    int kind;
    int commandKind;
    const char* printed;
  };
  const Case enders[] = {
      {"prompt", kRecordInputPrompt, kNoCommandKind, "E"},
      {"error", kRecordError, kNoCommandKind, "E"},
      {"warning", kRecordWarning, kNoCommandKind, "E"},
      {"user output", kRecordPlainText, kCommandUserOutput, "E"},
      {"progress end", kRecordProgressEnd, kNoCommandKind, "\nE\n"},
  };
  const MessageRecord start = OfKind(kRecordProgressStart);
  for (const Case& c : enders) {
    SCOPED_TRACE(c.name);
    TheOutputState() = OutputState{};
    const MessageRecord ender = OfKind(c.kind);
    const std::string out = Capture(Sink::Pipe, false, [&] {
      WriteConsoleColored(L"P", kColourWhite, &start);
      WriteConsoleColored(L"swallowed", kColourWhite);
      WriteConsoleColored(L"swallowed", kColourLightCyan);
      WriteConsoleColored(L"E", kColourWhite, &ender, c.commandKind);
      WriteConsoleColored(L"after", kColourWhite);
    });
    EXPECT_EQ(out, std::string("\nP\n") + c.printed + "after");
    EXPECT_FALSE(TheOutputState().progressActive);
  }
}

TEST_F(ConsoleOutputTest, ProgressCursorWalksAlongTheText) {
  const MessageRecord start = OfKind(kRecordProgressStart);
  const MessageRecord error = OfKind(kRecordError);
  auto run = [&] {
    WriteConsoleColored(L"0123456789", kColourWhite, &start);
    for (int i = 0; i < 11; ++i)
      WriteConsoleColored(L"trace\n", kColourWhite);
    WriteConsoleColored(L"E\n", kColourLightRed, &error);
    WriteConsoleColored(L"p", kColourWhite);
    // A new progress line goes on with the step index.
    WriteConsoleColored(L"abcdef", kColourWhite, &start);
  };

  EXPECT_EQ(Capture(Sink::Pipe, false, run), "\n0123456789\nE\np\nabcdef\n");

  TheOutputState() = OutputState{};
  std::string expected = "\x1b[97m\n0123456789\n\x1b[0m\x1b[A\r";
  for (int column : {1, 2, 3, 4, 5, 6, 7, 8, 9})
    expected += "\r\x1b[" + std::to_string(column) + "C";
  expected += "\r\r\x1b[1C";
  expected += "\n\x1b[91mE\n\x1b[0m\x1b[97mp\x1b[0m";
  expected += "\x1b[97m\nabcdef\n\x1b[0m\x1b[A\r\x1b[2C";
  EXPECT_EQ(Capture(Sink::Terminal, false, run), expected);
}

TEST_F(ConsoleOutputTest, SeparatorAndRunSummary) {
  TheMessageState().WarningCount = 2;
  TheMessageState().ErrorCount = 13;
  const std::string frame(78, '=');
  const std::string line = "Warnings: 2 Errors: 13" + std::string(56, ' ');
  const std::string summary = frame + "\n" + line + "\n" + frame + "\n";

  const std::string console = Capture(Sink::Pipe, false, [] {
    PrintSeparatorLine();
    PrintRunSummary();
  });
  EXPECT_EQ(console, std::string(76, '_') + "\n" + summary);

  const std::string records = Capture(Sink::Pipe, true, [] {
    PrintSeparatorLine();
    PrintRunSummary();
  });
  const std::wstring wideFrame(78, L'=');
  const std::wstring wideLine(line.begin(), line.end());
  EXPECT_EQ(records,
            Utf16Le(std::wstring(76, L'_') + L"\r\n" +
                    WireRecord({L"3", L"65535", L"0", L"0", L"szMessageID", L"szMessageHtmID",
                                kEmpty1, L"0", L"0", kEmpty2, L"0", L"0", L"237"},
                               wideFrame + L"\r\n" + wideLine + L"\r\n" + wideFrame + L"\r\n")));
}

TEST(ConsoleOutputColours, ConsoleColorToRGB) {
  const std::pair<int, std::uint32_t> cases[] = {
      {0, 0x000000},  {1, 0x0000FF},  {7, 0x0000FF},  {8, 0x0000FF},  {9, 0xFF0000},
      {10, 0x00FF00}, {11, 0xFFFF00}, {12, 0x0000FF}, {13, 0xFF00FF}, {14, 0x00FFFF},
      {15, 0xFFFFFF}, {16, 0x0000FF}, {200, 0x0000FF},
  };
  for (const auto& [colour, rgb] : cases)
    EXPECT_EQ(ConsoleColorToRGB(colour), rgb) << "colour " << colour;
}

} // namespace
} // namespace zop
