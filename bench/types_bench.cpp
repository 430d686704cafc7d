// TYPE benchmarks: parsing and checking a type made of many sub-types, scanning a text
// that is mostly one long comment, and the memory of many scanners alive together.
//
// Prints medians and the growth t(4n)/t(n); exits non-zero only when something fails,
// never because of a timing.

#include "BenchHarness.h"
#include "foundation/Text16.h"
#include "runtime/GeneratorTextFiles.h"
#include "runtime/RunState.h"
#include "types/TypeParser.h"
#include "types/TypeScanner.h"
#include "types/TypeSchema.h"
#include "types/VREntity.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zop;
using namespace zop::bench;

constexpr int kSubTypes = 2000;             // n: sub-types the root refers to
constexpr int kCommentChars = 1000 * 1000;  // n: characters of the comment (1 MB)
constexpr int kCommentLine = 80;            // characters of a comment line, line feed included
constexpr int kScanners = 1000;             // scanners of the memory case
constexpr long kResidentGrowthLimitKiB = 50L * 1000 * 1000 / 1024; // 50 MB

// Index into the per-size data: 0 is n, 1 is 4n.
constexpr std::array<int, 2> kScale = {1, 4};

const std::u16string kHeader = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n";
const std::u16string kFooter = u"$\n$END ZOP VERSION=\"1.0.0\"$\n";

// ---- the texts ------------------------------------------------------------------------

// ::Root = ::SEQUENCE{ s0::S_0 ... } and each ::S_i = ::SEQUENCE{ a::INTEGER ';' }.
std::u16string SubTypesText(int count) {
  std::u16string text = kHeader + u"::Root = ::SEQUENCE{";
  for (int i = 0; i < count; ++i)
    text += u" s" + ToText(i) + u"::S_" + ToText(i);
  text += u" }\n";
  for (int i = 0; i < count; ++i)
    text += u"::S_" + ToText(i) + u" = ::SEQUENCE{ a::INTEGER ';' }\n";
  return text + kFooter;
}

// A small type after a block comment of chars characters in lines of kCommentLine; open
// and close are the comment's delimiters.
std::u16string CommentText(int chars, const std::u16string& open, const std::u16string& close) {
  std::u16string text = kHeader + open;
  std::u16string line(kCommentLine - 1, u'c');
  line += u'\n';
  for (int i = 0; i < chars / kCommentLine; ++i)
    text += line;
  text += close + u"\n::T = ::SEQUENCE{ a::INTEGER ';' }\n";
  return text + kFooter;
}

// ---- parse and check ------------------------------------------------------------------

// What a parse in a child found besides its time.
struct Parsed {
  double ms = 0;
  int ok = 0;
  int errors = 0;
  int declarations = 0;
};

// Parses text and, when check is set, checks it; the time of both together. Runs in a
// child: every run starts from the same message and registration state. A good text
// prints nothing, so a message shows up above the failure.
Parsed ParseAndCheck(const std::u16string& text, bool check) {
  Parsed p;
  CVREntity caller;
  std::unique_ptr<CTypeSchema> schema;
  std::u16string rootName;
  const Clock::time_point start = Clock::now();
  bool ok = CTypeParser().ParseTypeStream(1, text, schema, caller, u"Bench");
  if (ok)
    p.declarations = static_cast<int>(schema->GetDeclarations().size());
  if (ok && check)
    ok = schema->Check(rootName) && rootName == u"Root";
  p.ms = MsSince(start);
  p.ok = ok ? 1 : 0;
  p.errors = TheMessageState().ErrorCount + TheMessageState().WarningCount;
  return p;
}

double ParseMs(const std::u16string& text, int declarations, bool check) {
  const Parsed p = InChild<Parsed>([&text, check] { return ParseAndCheck(text, check); });
  if (!p.ok || p.errors != 0)
    Fail(std::string(check ? "parse and check" : "parse") + " failed with " +
         std::to_string(p.errors) + " messages");
  if (declarations > 0 && p.declarations != declarations)
    Fail(std::to_string(p.declarations) + " declarations parsed, " +
         std::to_string(declarations) + " expected");
  return p.ms;
}

// ---- scanning -------------------------------------------------------------------------

// Lexes text to its end; tokens is how many it should give.
double ScanMs(const std::u16string& text, int tokens) {
  const Clock::time_point start = Clock::now();
  PinScanX scanner(1, false, u"Bench", text);
  int count = 0;
  int code;
  while ((code = scanner.Lex()) > 0)
    ++count;
  const double ms = MsSince(start);
  if (code != 0 || count != tokens)
    Fail("scanning gave " + std::to_string(count) + " tokens, " + std::to_string(tokens) +
         " expected, ending in " + std::to_string(code));
  return ms;
}

int TokenCount(const std::u16string& text) {
  PinScanX scanner(1, false, u"Bench", text);
  int count = 0;
  while (scanner.Lex() > 0)
    ++count;
  return count;
}

// ---- memory ---------------------------------------------------------------------------

struct Resident {
  long beforeKiB = 0;
  long afterKiB = 0;
  long GrowthKiB() const { return afterKiB - beforeKiB; }
  bool Within() const { return GrowthKiB() < kResidentGrowthLimitKiB; }
};

// kScanners scanners, each over a one-line text and lexed to its end, all alive when the
// memory is read. The texts are there before. Runs in a child of its own.
Resident ResidentOfScanners() {
  std::vector<std::u16string> texts;
  for (int i = 0; i < kScanners; ++i)
    texts.push_back(u"::T" + ToText(i) + u" = ::SEQUENCE{ a::INTEGER ';' }");
  Resident r;
  r.beforeKiB = ResidentKiB();
  std::vector<std::unique_ptr<PinScanX>> scanners;
  int tokens = 0;
  for (const std::u16string& text : texts) {
    scanners.push_back(std::make_unique<PinScanX>(1, false, u"Bench", text));
    while (scanners.back()->Lex() > 0)
      ++tokens;
  }
  r.afterKiB = ResidentKiB();
  if (tokens != kScanners * 11)
    Fail("the scanners gave " + std::to_string(tokens) + " tokens");
  return r;
}

// ---- the run --------------------------------------------------------------------------

int Run() {
  std::printf("zop TYPE benchmarks: median of %d runs, linear when t(4n)/t(n) of neighbouring runs <= %.1f\n",
              kRepetitions, kLinearLimit);
  // No log or statistics file from a message.
  TheRunState().LogFileSetting = kNo;
  TheRunState().StatFileSetting = kNo;

  // Memory first, before the cases leave freed blocks behind for the child to reuse.
  const Resident resident = InChild<Resident>(&ResidentOfScanners);

  // 1. A root of n sub-types, each parse in a child of its own.
  ScalingTable table(16);
  {
    const std::array<std::u16string, 2> texts = {SubTypesText(kSubTypes),
                                               SubTypesText(4 * kSubTypes)};
    table.PrintHeader("TYPE text, root of n sub-types (ParseTypeStream, Check)");
    table.Measure({"parse", "2,000 sub-types", [&texts](int s) {
                     return ParseMs(texts[s], kSubTypes * kScale[s] + 1, false);
                   }});
    table.Measure({"parse and check", "2,000 sub-types", [&texts](int s) {
                     return ParseMs(texts[s], kSubTypes * kScale[s] + 1, true);
                   }});
  }

  // 2. A block comment of n characters before a small type.
  {
    const std::array<std::u16string, 2> block = {CommentText(kCommentChars, u"/*", u"*/"),
                                               CommentText(4 * kCommentChars, u"/*", u"*/")};
    const std::array<std::u16string, 2> dollar = {CommentText(kCommentChars, u"$/*", u"*/$"),
                                                CommentText(4 * kCommentChars, u"$/*", u"*/$")};
    const int tokens = TokenCount(block[0]);
    if (TokenCount(dollar[0]) != tokens || tokens == 0)
      Fail("the comment texts differ in their tokens");
    table.PrintHeader("TYPE text with one comment (PinScanX::Lex to the end, 80-char lines)");
    table.Measure({"scan, /* */ comment", "1 MB comment",
                   [&block, tokens](int s) { return ScanMs(block[s], tokens); }});
    table.Measure({"scan, $/* */$ comment", "1 MB comment",
                   [&dollar, tokens](int s) { return ScanMs(dollar[s], tokens); }});
    table.Measure({"parse, /* */ comment", "1 MB comment",
                   [&block](int s) { return ParseMs(block[s], 1, false); }});
  }

  // 3. Memory, measured above.
  std::printf("\nResident memory of %d scanners over one-line texts (child process)\n", kScanners);
  std::printf("  %-28s %9ld KiB\n", "before", resident.beforeKiB);
  std::printf("  %-28s %9ld KiB\n", "after 1,000 scanners", resident.afterKiB);
  std::printf("  %-28s %9ld KiB  (%.0f bytes a scanner)\n", "growth", resident.GrowthKiB(),
              resident.GrowthKiB() * 1024.0 / kScanners);
  std::printf("  within 50 MB: %s\n", resident.Within() ? "yes" : "no");

  table.PrintSummary();
  std::printf("; memory within 50 MB: %s\n", resident.Within() ? "yes" : "no");
  return 0;
}

} // namespace

int main() {
  // The generator's way with text files, as in zopGen.
  zop::InstallGeneratorTextFileSettings();
  return zop::bench::Main("types_bench", Run);
}
