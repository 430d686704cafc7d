#include "platform/StandardOutput.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/RunState.h"
#include "tests/support/Text.h"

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
std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  return bytes;
}

// A record as it reaches the pipe: the fourteen header lines, the text, the end marker.
std::u16string WireRecord(const std::vector<std::u16string>& header, const std::u16string& text) {
  std::u16string wire = u"{32E9F395-0C38-4D07-BEC8-A83188D521E5}\r\n";
  for (const std::u16string& line : header)
    wire += line + u"\r\n";
  return wire + text + u"{1203C036-2A94-4AC5-9C46-341ABF1D3904}\r\n";
}

const std::u16string kEmpty1 = u"{06EE4B38-6246-4278-9FEF-EEE09BAF4AEE}";
const std::u16string kEmpty2 = u"{5CF7C67C-FA04-4BCF-BB2F-883E80379108}";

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
      Capture(Sink::Pipe, true, [] { WriteConsoleColored(u"abc", kColourWhite); });
  const std::u16string expected = u"{32E9F395-0C38-4D07-BEC8-A83188D521E5}\r\n"
                                u"3\r\n16777215\r\n0\r\n0\r\n"
                                u"szMessageID\r\nszMessageHtmID\r\n"
                                u"{06EE4B38-6246-4278-9FEF-EEE09BAF4AEE}\r\n0\r\n0\r\n"
                                u"{5CF7C67C-FA04-4BCF-BB2F-883E80379108}\r\n0\r\n0\r\n"
                                u"3\r\nabc{1203C036-2A94-4AC5-9C46-341ABF1D3904}\r\n";
  EXPECT_EQ(out, Utf16Le(expected));
}

TEST_F(ConsoleOutputTest, RecordFieldsAndTexts) {
  MessageRecord error = OfKind(kRecordError);
  error.textColour = 99; // replaced by the colour argument
  error.reserved = 7;
  error.messageId = 1234;
  error.messageSymbol = u"ERR_X";
  error.helpPage = u"ZOP_Help_Fehlermeldung_ERR_X.htm";
  error.sourceFile1 = u"C:/s/main.zop";
  error.line1 = 12;
  error.column1 = -2;

  MessageRecord progress = OfKind(kRecordProgressStart);
  progress.messageId = -1;
  progress.messageSymbol = progress.helpPage = progress.sourceFile2 = u" ";
  progress.sourceFile1 = u"a\nb\rc";
  progress.line1 = 3;
  progress.column1 = progress.line2 = progress.column2 = -1;

  MessageRecord longField = OfKind(kRecordWarning);
  longField.messageSymbol = std::u16string(300, u'S');

  struct Case {
    std::u16string text;
    int colour;
    const MessageRecord* record;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"a\nb", kColourWhite, nullptr,
       WireRecord({u"3", u"16777215", u"0", u"0", u"szMessageID", u"szMessageHtmID", kEmpty1, u"0",
                   u"0", kEmpty2, u"0", u"0", u"3"},
                  u"a\r\nb")},
      {u"E", kColourLightRed, &error,
       WireRecord({u"1", u"255", u"0", u"1234", u"ERR_X", u"ZOP_Help_Fehlermeldung_ERR_X.htm",
                   u"C:/s/main.zop", u"12", u"-2", kEmpty2, u"0", u"0", u"1"},
                  u"E")},
      {u"T", kColourWhite, &progress,
       WireRecord({u"4", u"16777215", u"0", u"-1", u" ", u" ", u"a b c", u"3", u"-1", u" ", u"-1",
                   u"-1", u"1"},
                  u"T")},
      {u"\x4E2D\xD83D\xDE00", kColourYellow, &longField,
       WireRecord({u"2", u"65535", u"0", u"0", std::u16string(300, u'S'), u"szMessageHtmID", kEmpty1,
                   u"0", u"0", kEmpty2, u"0", u"0", u"3"},
                  u"\x4E2D\xD83D\xDE00")},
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
  std::u16string stream = u"old content";
  MessageRecord record = OfKind(kRecordError);
  record.textColour = 0xFFFFFF;
  record.messageId = 300;
  record.line2 = -17;
  WriteMessageRecord(u"x\ny", 3, stream, record);
  EXPECT_EQ(stream, u"{32E9F395-0C38-4D07-BEC8-A83188D521E5}\n1\n16777215\n0\n300\n"
                          u"szMessageID\nszMessageHtmID\n" +
                              kEmpty1 + u"\n0\n0\n" + kEmpty2 +
                              u"\n-17\n0\n3\nx\ny{1203C036-2A94-4AC5-9C46-341ABF1D3904}\n");
}

TEST_F(ConsoleOutputTest, EmptyTextsWriteNothing) {
  const MessageRecord start = OfKind(kRecordProgressStart);
  for (bool records : {false, true}) {
    SCOPED_TRACE(records ? "records" : "console");
    const std::u16string empty;
    const std::string out = Capture(Sink::Pipe, records, [&] {
      WriteConsoleColored(u"", kColourWhite);
      WriteConsoleColored(u"", kColourWhite, &start);
      FlushStreamToConsole(empty, kColourWhite, nullptr, kNoCommandKind);
    });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(TheOutputState().progressActive);
  }
}

TEST_F(ConsoleOutputTest, FlushStreamKeepsContent) {
  const std::u16string stream = u"one 2";
  const std::string out = Capture(Sink::Pipe, false, [&] {
    FlushStreamToConsole(stream, kColourWhite, nullptr, kNoCommandKind);
    FlushStreamToConsole(stream, kColourWhite, nullptr, kNoCommandKind);
  });
  EXPECT_EQ(out, "one 2one 2");
  EXPECT_EQ(stream, u"one 2");
}

TEST_F(ConsoleOutputTest, ConsoleIntoPipeIsPlainUtf8) {
  const MessageRecord error = OfKind(kRecordError);
  const MessageRecord warning = OfKind(kRecordWarning);
  const std::string out = Capture(Sink::Pipe, false, [&] {
    WriteConsoleColored(u"error \x4E2D\n", kColourLightRed, &error);
    WriteConsoleColored(u"warning\n", kColourYellow, &warning);
    WriteConsoleColored(u"plain\xE9\n", kColourWhite);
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
      WriteConsoleColored(u"E", c.colour, &record);
    });
    EXPECT_EQ(out, c.expected);
  }
}

// Control characters from input files reach a terminal in a visible form only; a pipe
// and the records get the text as it is.
TEST_F(ConsoleOutputTest, ControlCharactersShownOnTerminalOnly) {
  const std::u16string text = u"a\x1b]2;title\x07\tb\r\n\x9b" u"1m\x7f\x85\xa0\x01";
  const MessageRecord error = OfKind(kRecordError);
  const std::string terminal =
      Capture(Sink::Terminal, false, [&] { WriteConsoleColored(text, kColourLightRed, &error); });
  EXPECT_EQ(terminal, "\x1b[91ma\\x1B]2;title\\x07\tb\r\n\\x9B1m\x7f\\x85\xc2\xa0\\x01\x1b[0m");
  const std::string uncoloured = Capture(Sink::Terminal, false, [&] { WriteConsoleColored(u"\x1b", 16); });
  EXPECT_EQ(uncoloured, "\\x1B");

  const std::string pipe = Capture(Sink::Pipe, false, [&] { WriteConsoleColored(text, kColourLightRed, &error); });
  EXPECT_EQ(pipe, "a\x1b]2;title\x07\tb\r\n\xc2\x9b" "1m\x7f\xc2\x85\xc2\xa0\x01");
  const std::string records = Capture(Sink::Pipe, true, [&] { WriteConsoleColored(text, kColourWhite); });
  EXPECT_NE(records.find(Utf16Le(u"a\x1b]2;title\x07\tb")), std::string::npos);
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
      WriteConsoleColored(u"P", kColourWhite, &start);
      WriteConsoleColored(u"swallowed", kColourWhite);
      WriteConsoleColored(u"swallowed", kColourLightCyan);
      WriteConsoleColored(u"E", kColourWhite, &ender, c.commandKind);
      WriteConsoleColored(u"after", kColourWhite);
    });
    EXPECT_EQ(out, std::string("\nP\n") + c.printed + "after");
    EXPECT_FALSE(TheOutputState().progressActive);
  }
}

TEST_F(ConsoleOutputTest, ProgressCursorWalksAlongTheText) {
  const MessageRecord start = OfKind(kRecordProgressStart);
  const MessageRecord error = OfKind(kRecordError);
  auto run = [&] {
    WriteConsoleColored(u"0123456789", kColourWhite, &start);
    for (int i = 0; i < 11; ++i)
      WriteConsoleColored(u"trace\n", kColourWhite);
    WriteConsoleColored(u"E\n", kColourLightRed, &error);
    WriteConsoleColored(u"p", kColourWhite);
    // A new progress line goes on with the step index.
    WriteConsoleColored(u"abcdef", kColourWhite, &start);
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
  const std::u16string wideFrame(78, u'=');
  const std::u16string wideLine(line.begin(), line.end());
  EXPECT_EQ(records,
            Utf16Le(std::u16string(76, u'_') + u"\r\n" +
                    WireRecord({u"3", u"65535", u"0", u"0", u"szMessageID", u"szMessageHtmID",
                                kEmpty1, u"0", u"0", kEmpty2, u"0", u"0", u"237"},
                               wideFrame + u"\r\n" + wideLine + u"\r\n" + wideFrame + u"\r\n")));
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
