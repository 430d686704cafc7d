// The scanner engine under the TYPE scanner and the MAIN, PATTERN and SCRIPT scanner.
// It holds the current token and the characters read ahead or pushed back, cuts the
// longest token that the language's matcher accepts and runs that rule's action. A
// language derives from PINX_scan, supplies Match and Action, and overrides the reading,
// writing and reporting operations it needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zop {

class PINX_scan;

inline constexpr int kNoRule = -1;

// One matcher run: the rule of the longest accepted prefix (the lower rule on equal
// length, kNoRule when none), that prefix's length and the characters pulled in all.
struct ScanMatch {
  int rule = kNoRule;
  int length = 0;
  int pulled = 0;
};

// The characters of one token as a matcher reads them: the characters read ahead or
// pushed back first, then the source.
class ScanCursor {
public:
  // The next character; -1 at the end of the source, and also once the token holds the
  // engine's capacity (Lex then reports the overflow).
  int Next();
  // The characters pulled so far form a token of rule.
  void Accept(int rule);
  int Pulled() const { return pulled_; }
  ScanMatch Result() const;

private:
  friend class PINX_scan;
  explicit ScanCursor(PINX_scan& scan) : scan_(scan) {}

  PINX_scan& scan_;
  int pulled_ = 0;
  int bestRule_ = kNoRule;
  int bestLength_ = 0;
  bool overflow_ = false;
};

class PINX_scan {
public:
  // Characters that the current token with its look-ahead may hold.
  static constexpr int kCapacity = 1049216;
  // Lex after a problem that ends the token stream.
  static constexpr int kFatal = -2;

  PINX_scan() = default;
  PINX_scan(const PINX_scan&) = delete;
  PINX_scan& operator=(const PINX_scan&) = delete;

  // The next character of the source, -1 at its end. The base decodes standard input.
  virtual int ReadChar();
  // Asked at the end of the source when no token is pending: non-zero ends scanning.
  virtual int AtEndOfInput();
  // A problem: text is the whole message; an empty text stands for id with detail. The
  // base writes "<line>: " and the message to standard error.
  virtual void PrintMessage(const std::u16string& text, int id, const std::u16string& detail);
  // A character that no rule matched. The base writes it to standard output.
  virtual void WriteChar(int c);
  // A problem after which the current token stream is unusable: PrintMessage, fatal flag.
  virtual void Error(const std::u16string& text);
  // The base writes the token text to standard output.
  virtual void EchoToken();
  virtual ~PINX_scan() = default;

  // The character behind the current token (read ahead, pushed back or new), -1 at the
  // end. It is consumed: a line feed counts on the line number.
  int Input();
  // Makes c the next character to read; a line feed is taken off the line number.
  void Unput(int c);
  // The code of the next token, 0 at the end of the source, kFatal after a problem
  // that ends scanning.
  int Lex();

  std::u16string_view TokenText() const { return token_; }
  int TokenLength() const { return static_cast<int>(token_.size()); }
  // Line feeds consumed so far, plus 1; the look-ahead does not count.
  int LineNumber() const { return lineNumber_; }
  // The last character consumed; a line feed before the first.
  int PreviousChar() const { return previousChar_; }
  bool IsFatal() const { return fatal_; }
  // The current token with its look-ahead and push-back.
  int Buffered() const { return static_cast<int>(token_.size() + lookAhead_.size()); }

  int StartCondition() const { return startCondition_; }
  void SetStartCondition(int condition) { startCondition_ = condition; }

protected:
  // Reads one token through cursor under the start condition: pulls characters while
  // some rule can still go on, calls Accept for every prefix a rule accepts, and returns
  // cursor.Result().
  virtual ScanMatch Match(ScanCursor& cursor, int startCondition) = 0;
  // The action of rule for the current token: a token code, or nothing to scan on.
  virtual std::optional<int> Action(int rule) = 0;

private:
  friend class ScanCursor;

  int NextRaw();
  int Pull();
  void ConsumeToken();

  std::u16string token_;       // the current token, or the characters of a match
  std::u16string lookAhead_;   // read ahead or pushed back; the next character last
  std::u16string inputUnits_;  // decoded from standard input, the next unit last
  int startCondition_ = 0;
  int previousChar_ = u'\n';
  int lineNumber_ = 1;
  bool fatal_ = false;
  bool endSeen_ = false;
};

} // namespace zop
