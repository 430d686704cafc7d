/*
 * Splits the characters from ReadChar, here standard input, into tokens by longest match. Lex lets
 * Match draw characters through a ScanCursor, which pulls them into token_ and remembers the best
 * accepted rule and length; what was read beyond that length goes back to lookAhead_ before Action
 * runs for the rule. Lex repeats until Action yields a token, the input ends or the cursor
 * overflows. Pulling leaves the line number alone; it moves when a token is consumed, or through
 * Input and Unput.
 */
#include "types/ScannerEngine.h"

#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "platform/StandardOutput.h"
#include "platform/Utf8.h"

#include <cstdio>
#include <string>

namespace zop {

int ScanCursor::Next() {
  if (overflow_)
    return -1;
  if (pulled_ >= PINX_scan::kCapacity) {
    overflow_ = true;
    return -1;
  }
  const int c = scan_.Pull();
  if (c >= 0)
    ++pulled_;
  return c;
}

void ScanCursor::Accept(int rule) {
  // The longest text wins, and at equal length the lower rule number: after rule 5 accepts at
  // length 3, rule 2 at length 3 replaces it, rule 7 does not.
  if (pulled_ > bestLength_ || (pulled_ == bestLength_ && rule < bestRule_)) {
    bestRule_ = rule;
    bestLength_ = pulled_;
  }
}

ScanMatch ScanCursor::Result() const { return {bestRule_, bestLength_, pulled_}; }

int PINX_scan::ReadChar() {
  if (inputUnits_.empty()) {
    // One UTF-8 sequence at a time; a stray byte decodes to a unit of its own.
    const int lead = std::getchar();
    if (lead == EOF)
      return -1;
    std::string bytes(1, static_cast<char>(lead));
    const int trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    for (int i = 0; i < trail; ++i) {
      const int next = std::getchar();
      if (next == EOF)
        break;
      if ((next & 0xC0) != 0x80) {
        std::ungetc(next, stdin);
        break;
      }
      bytes += static_cast<char>(next);
    }
    const std::u16string units = Utf8ToUtf16(bytes);
    // Stored reversed so that back() hands out the units in text order, the high half of a
    // surrogate pair first.
    inputUnits_.assign(units.rbegin(), units.rend());
  }
  const int c = inputUnits_.back();
  inputUnits_.pop_back();
  return c;
}

int PINX_scan::AtEndOfInput() { return 1; }

void PINX_scan::PrintMessage(const std::u16string& text, int id, const std::u16string& detail) {
  std::u16string line;
  if (lineNumber_ != 0)
    line = IntToText(lineNumber_) + u": ";
  line += text.empty() ? IntToText(id) + u" " + detail : text;
  line += u'\n';
  std::fputs(Utf16ToUtf8(line).c_str(), stderr);
}

void PINX_scan::WriteChar(int c) { WriteStandardOutput(std::u16string(1, static_cast<char16_t>(c))); }

void PINX_scan::Error(const std::u16string& text) {
  PrintMessage(text, 0, std::u16string());
  fatal_ = true;
}

void PINX_scan::EchoToken() { WriteStandardOutput(token_); }

// The next character: pushed back ones first, then the source; -1 from the end on.
int PINX_scan::NextRaw() {
  if (!lookAhead_.empty()) {
    int c = lookAhead_.back();
    lookAhead_.pop_back();
    return c;
  }
  if (endSeen_)
    return -1;
  int c = ReadChar();
  if (c < 0) {
    endSeen_ = true;
    return -1;
  }
  return c;
}

int PINX_scan::Pull() {
  int c = NextRaw();
  if (c >= 0)
    token_.push_back(static_cast<char16_t>(c));
  return c;
}

int PINX_scan::Input() {
  int c = NextRaw();
  if (c < 0)
    return -1;
  previousChar_ = c;
  if (c == u'\n')
    ++lineNumber_;
  return c;
}

void PINX_scan::Unput(int c) {
  if (c < 0) // the end stays the end
    return;
  if (Buffered() >= kCapacity) {
    Error(u"Push-back buffer overflow");
    return;
  }
  lookAhead_.push_back(static_cast<char16_t>(c));
  if (c == u'\n')
    --lineNumber_;
}

void PINX_scan::ConsumeToken() {
  if (token_.empty())
    return;
  for (char16_t c : token_) {
    if (c == u'\n')
      ++lineNumber_;
  }
  previousChar_ = token_.back();
  token_.clear();
}

int PINX_scan::Lex() {
  fatal_ = false;
  for (;;) {
    // The previous token is consumed only now, so token_ can still be read after Lex returns, and
    // lineNumber_ leaves out that token's own line feeds until then.
    ConsumeToken();
    ScanCursor cursor(*this);
    const ScanMatch match = Match(cursor, startCondition_);
    if (cursor.overflow_) {
      Error(u"Token buffer overflow");
      return kFatal;
    }
    const int pulled = cursor.Pulled();
    if (pulled == 0) {
      if (AtEndOfInput() != 0)
        return 0;
      endSeen_ = false;
      continue;
    }

    // Back off to the accepted prefix; what lies behind it is read again.
    const bool matched = match.rule != kNoRule && match.length > 0 && match.length <= pulled;
    const int length = matched ? match.length : 1;
    // Last character first, because NextRaw takes from the back: with 5 pulled and 3 accepted,
    // index 4 and then 3 go in, and index 3 comes out first.
    for (int i = pulled - 1; i >= length; --i)
      lookAhead_.push_back(token_[static_cast<std::size_t>(i)]);
    token_.resize(static_cast<std::size_t>(length));

    if (!matched) {
      // Without a match one character is echoed and then dropped, so the loop still advances.
      WriteChar(token_[0]);
      continue;
    }
    if (std::optional<int> token = Action(match.rule))
      return *token;
  }
}

} // namespace zop
