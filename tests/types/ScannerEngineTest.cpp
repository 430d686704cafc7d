#include "foundation/Text16.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/Text.h"
#include "types/ScannerEngine.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

// Rules are literal texts numbered in order, or runs of one character; a rule may hold in
// one start condition only. Tokens and unmatched characters go to one log.
class TinyScanner : public PINX_scan {
public:
  struct Rule {
    std::u16string text;
    bool run = false;    // one or more of text[0]
    int condition = -1;  // -1: every condition
  };
  using ActionFn = std::function<std::optional<int>(TinyScanner&, int rule)>;

  TinyScanner(std::vector<std::u16string> sources, std::vector<Rule> rules)
      : sources_(std::move(sources)), rules_(std::move(rules)) {}

  int ReadChar() override {
    if (source_ >= sources_.size() || at_ >= sources_[source_].size())
      return -1;
    ++reads;
    return sources_[source_][at_++];
  }
  int AtEndOfInput() override {
    ++endQueries;
    if (source_ + 1 >= sources_.size())
      return 1;
    ++source_;
    at_ = 0;
    return 0;
  }
  void PrintMessage(const std::u16string& text, int, const std::u16string&) override {
    messages.push_back(text);
  }
  void WriteChar(int c) override { log += u"!" + std::u16string(1, static_cast<char16_t>(c)) + u" "; }

  // Every token until the end, as "rule:text " (the code is 100 + rule).
  std::u16string LexAll() {
    for (int token; (token = Lex()) > 0;)
      log += ToText(token - 100) + u":" + std::u16string(TokenText()) + u" ";
    return log;
  }

  ActionFn action;
  std::u16string log;
  std::vector<std::u16string> messages;
  int reads = 0;
  int endQueries = 0;

protected:
  ScanMatch Match(ScanCursor& in, int condition) override {
    std::vector<bool> alive(rules_.size(), true);
    for (std::size_t n = 0;;) {
      bool more = false;
      // Accepts come last rule first, so that the engine has to choose among them.
      for (std::size_t i = rules_.size(); i-- > 0;) {
        const Rule& r = rules_[i];
        if (!alive[i] || (r.condition != -1 && r.condition != condition))
          continue;
        if (n > 0 && (r.run || n == r.text.size()))
          in.Accept(static_cast<int>(i));
        more = more || r.run || n < r.text.size();
      }
      if (!more)
        break;
      const int c = in.Next();
      if (c < 0)
        break;
      for (std::size_t i = 0; i < rules_.size(); ++i) {
        const Rule& r = rules_[i];
        alive[i] = alive[i] && (r.run ? c == r.text[0] : n < r.text.size() && c == r.text[n]);
      }
      ++n;
    }
    return in.Result();
  }
  std::optional<int> Action(int rule) override {
    if (action)
      return action(*this, rule);
    return 100 + rule;
  }

private:
  std::vector<std::u16string> sources_;
  std::vector<Rule> rules_;
  std::size_t source_ = 0;
  std::size_t at_ = 0;
};

TEST(ScannerEngineLex, LongestMatchFirstRuleOnTiesBackOff) {
  const std::vector<TinyScanner::Rule> rules = {
      {u"ab"}, {u"abcd"}, {u"a"}, {u"b"}, {u"c"}, {u"ab"}, {u"x", true},
  };
  struct Case {
    std::u16string text;
    std::u16string log;
  } cases[] = {
      {u"", u""},
      {u"abcd", u"1:abcd "},
      {u"ab", u"0:ab "},                // rule 5 accepts the same text
      {u"abcx", u"0:ab 4:c 6:x "},      // backs off from "abcx" to "ab"
      {u"abc", u"0:ab 4:c "},           // the text ends inside the longer rule
      {u"aabcdab", u"2:a 1:abcd 0:ab "},
      {u"xxxa", u"6:xxx 2:a "},
      {u"?ab??", u"!? 0:ab !? !? "},    // unmatched characters, one at a time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text);
    TinyScanner scan({c.text}, rules);
    EXPECT_EQ(scan.LexAll(), c.log);
    EXPECT_EQ(scan.reads, static_cast<int>(c.text.size())); // backed-off text is not read twice
    EXPECT_EQ(scan.Lex(), 0);                                // the end stays the end
    EXPECT_TRUE(scan.messages.empty());
  }
}

TEST(ScannerEngineLex, EndOfInputMayGoOnWithMoreText) {
  TinyScanner scan({u"ab", u"", u"cd"}, {{u"ab"}, {u"cd"}, {u"abcd"}});
  EXPECT_EQ(scan.LexAll(), u"0:ab 1:cd "); // no token across the two sources
  EXPECT_EQ(scan.endQueries, 3);
}

TEST(ScannerEngineLex, ActionsReadAheadAndPushBackLineFeedsCountOnce) {
  // "<" reads up to ">"; "#" reads one character, puts it back with "y" and "x" before it.
  TinyScanner scan({u"a\n<x\ny>\n#\nz"},
                   {{u"a"}, {u"z"}, {u"x"}, {u"y"}, {u"<"}, {u"#"}, {u"\n", true}});
  std::u16string read;
  scan.action = [&](TinyScanner& s, int rule) -> std::optional<int> {
    if (rule == 6)
      return std::nullopt;
    if (rule == 4) {
      for (int c; (c = s.Input()) != '>' && c != -1;)
        read += static_cast<char16_t>(c);
    }
    if (rule == 5) {
      const int c = s.Input();
      s.Unput(c);
      s.Unput(u'y');
      s.Unput(u'x');
    }
    return 100 + rule;
  };
  std::vector<std::pair<std::u16string, int>> tokens; // text, line when returned
  for (int token; (token = scan.Lex()) > 0;)
    tokens.emplace_back(scan.TokenText(), scan.LineNumber());
  const std::vector<std::pair<std::u16string, int>> expected = {
      {u"a", 1}, {u"<", 3}, {u"#", 4}, {u"x", 4}, {u"y", 4}, {u"z", 5}};
  EXPECT_EQ(tokens, expected);
  EXPECT_EQ(read, u"x\ny");
  EXPECT_EQ(scan.LineNumber(), 5);
  EXPECT_EQ(scan.PreviousChar(), u'z');
}

TEST(ScannerEngineLex, InputBeforeTheFirstTokenReadsTheSource) {
  TinyScanner scan({u"q\nab"}, {{u"ab"}, {u"q"}});
  EXPECT_EQ(scan.Input(), u'q');
  EXPECT_EQ(scan.Input(), u'\n');
  EXPECT_EQ(scan.LineNumber(), 2);
  EXPECT_EQ(scan.LexAll(), u"0:ab ");
  EXPECT_EQ(scan.Input(), -1);
}

TEST(ScannerEngineLex, StartConditionsChooseTheRules) {
  TinyScanner scan({u"a$a$a"}, {{u"$"}, {u"a", false, 0}, {u"a", false, 2}});
  scan.action = [](TinyScanner& s, int rule) -> std::optional<int> {
    if (rule == 0)
      s.SetStartCondition(s.StartCondition() == 0 ? 2 : 0);
    return 100 + rule;
  };
  EXPECT_EQ(scan.LexAll(), u"1:a 0:$ 2:a 0:$ 1:a ");
}

TEST(ScannerEngineOverflow, TokenLongerThanTheBuffer) {
  const int cap = PINX_scan::kCapacity;
  const std::vector<TinyScanner::Rule> rules = {{u"a", true}, {u" "}};

  TinyScanner fits({std::u16string(cap - 1, u'a') + u" "}, rules);
  EXPECT_EQ(fits.Lex(), 100);
  EXPECT_EQ(fits.TokenLength(), cap - 1);
  EXPECT_EQ(fits.Lex(), 101);
  EXPECT_TRUE(fits.messages.empty());

  // The cap is reached before the blank: the run could go on.
  TinyScanner full({std::u16string(cap, u'a') + u" "}, rules);
  EXPECT_EQ(full.Lex(), PINX_scan::kFatal);
  EXPECT_TRUE(full.IsFatal());
  EXPECT_EQ(full.messages, std::vector<std::u16string>{u"Token buffer overflow"});
}

TEST(ScannerEngineOverflow, PushBackBeyondTheBuffer) {
  TinyScanner scan({u"ab"}, {{u"a"}, {u"b"}, {u"\n", true}});
  ASSERT_EQ(scan.Lex(), 100);
  for (int i = 1; i < PINX_scan::kCapacity; ++i) // the token holds the first place
    scan.Unput(u'\n');
  EXPECT_TRUE(scan.messages.empty());
  EXPECT_EQ(scan.LineNumber(), 2 - PINX_scan::kCapacity);

  scan.Unput(u'\n');
  EXPECT_EQ(scan.messages, std::vector<std::u16string>{u"Push-back buffer overflow"});
  EXPECT_TRUE(scan.IsFatal());
  EXPECT_EQ(scan.Buffered(), PINX_scan::kCapacity);
  EXPECT_EQ(scan.LineNumber(), 2 - PINX_scan::kCapacity); // nothing pushed

  EXPECT_EQ(scan.Input(), u'\n');
  EXPECT_EQ(scan.Lex(), 102); // the rest of the line feeds; the next Lex clears the flag
  EXPECT_FALSE(scan.IsFatal());
  EXPECT_EQ(scan.Lex(), 101);
  EXPECT_EQ(scan.LineNumber(), 1);
}

// Only the language parts: reading, writing and reporting are the engine's own.
class PlainScanner : public PINX_scan {
public:
  explicit PlainScanner(std::u16string text) : text_(std::move(text)) {}
  int ReadChar() override { return at_ < text_.size() ? text_[at_++] : -1; }

protected:
  ScanMatch Match(ScanCursor& in, int) override {
    if (in.Next() == u'a')
      in.Accept(0);
    return in.Result();
  }
  std::optional<int> Action(int) override { return 'a'; }

private:
  std::u16string text_;
  std::size_t at_ = 0;
};

TEST(ScannerEngineBase, WritesToStandardOutputAndReportsToStandardError) {
  PlainScanner scan(u"a?\n\u00e9");
  test::CaptureOutput out;
  test::CaptureOutput err(STDERR_FILENO);
  ASSERT_EQ(scan.Lex(), 'a');
  scan.EchoToken();
  EXPECT_EQ(scan.Lex(), 0); // '?', the line feed and U+00E9 match nothing
  scan.Error(u"Push-back buffer overflow");
  EXPECT_TRUE(scan.IsFatal());
  EXPECT_EQ(err.Text(), "2: Push-back buffer overflow\n");
  EXPECT_EQ(out.Text(), "a?\n\xc3\xa9");
}

TEST(ScannerEngineBase, ReadsUtf8FromStandardInput) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fputs("a\xc3\xa9\xf0\x9f\x98\x80\xff", file);
  std::rewind(file);
  const int saved = ::dup(STDIN_FILENO);
  ::dup2(::fileno(file), STDIN_FILENO);
  std::clearerr(stdin);

  struct StdinScanner : PINX_scan {
    ScanMatch Match(ScanCursor& in, int) override { return in.Result(); }
    std::optional<int> Action(int) override { return 0; }
  } scan;
  std::vector<int> units;
  for (int c; (c = scan.ReadChar()) != -1;)
    units.push_back(c);

  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  std::clearerr(stdin);
  std::fclose(file);
  EXPECT_EQ(units, (std::vector<int>{'a', 0xE9, 0xD83D, 0xDE00, 0xDCFF}));
}

} // namespace
} // namespace zop
