// MAIN script parse benchmarks: zopGen parses and checks generated scripts of n and 4n
// lines (wall time and the child's peak resident memory), and the heap one embedded text
// takes when ParseConstantString parses it.
//
// Gates: time and peak memory grow at most 4.5 times from n to 4n; an embedded text
// allocates less than a MiB. Exits non-zero when a gate or a parse fails.

#include "BenchHarness.h"
#include "patterns/PatternParser.h"
#include "patterns/PatternSchema.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/GeneratorTextFiles.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef ZOP_GEN_PATH
#error "ZOP_GEN_PATH must name the zopGen executable"
#endif

extern char** environ;

// ---- counting allocations ---------------------------------------------------------------

// Every operator new of this program counts its bytes; the library allocates through
// operator new only, so these are all of a parse's heap requests.
namespace {
std::size_t gAllocatedBytes = 0;
std::size_t gAllocations = 0;

void* Allocate(std::size_t size, std::size_t alignment) {
  gAllocatedBytes += size;
  ++gAllocations;
  if (size == 0)
    size = 1;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p)
    throw std::bad_alloc();
  return p;
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new[](std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace zop;
using namespace zop::bench;

constexpr int kLines = 10000; // n: lines of the script file, header and footer included
constexpr std::array<int, 2> kScale = {1, 4};
constexpr std::size_t kEmbeddedLimitBytes = 1024 * 1024;
constexpr int kEmbeddedTexts = 1000;
const char16_t* const kEmbeddedText = u"a $x$ b $y$";
constexpr int kMainScript = 0; // EntityKind::MainScript
const char* const kParsed = "Main Script File Parsed Successfully.";

// ---- the scripts ----------------------------------------------------------------------

// What a generated script holds.
struct Script {
  std::string text;
  int lines = 0;
  int embeddedTexts = 0; // string literals with two placeholders each
};

// One group of the mix; k makes its names its own. Blocks nest and match, so the
// script parses and checks cleanly.
int AppendGroup(std::string& out, int k) {
  const std::string i = std::to_string(k);
  out += "Line " + i + " of plain text, with a few words and punctuation: (a, b); c.\n";
  out += "$s" + i + " :: STREAM = \"a $x" + i + "$ b $y" + i + "$\"$\n";
  out += "$BEGIN IF flag" + i + "$\n";
  out += "text inside the condition " + i + "\n";
  out += "$s" + i + " = \"c $x$ d $y$\"$\n";
  out += "$END IF flag" + i + "$\n";
  out += "$BEGIN ALL items" + i + "$\n";
  out += "item text " + i + " $/* note */$\n";
  out += "$BEGIN IF x$\n";
  out += "nested text " + i + "\n";
  out += "$END IF x$\n";
  out += "$END ALL items" + i + "$\n";
  out += "$/* a comment line " + i + " */$\n";
  out += "$BEGIN COMMENT$\n";
  out += "a block comment's body " + i + "\n";
  out += "$END COMMENT$\n";
  return 2; // embedded texts
}
constexpr int kGroupLines = 16;

// A MAIN script of exactly lines lines: whole groups, then plain text lines.
Script MainScript(int lines) {
  Script s;
  s.text = "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m()$\n";
  const int body = lines - 4;
  int written = 0;
  for (int k = 0; written + kGroupLines <= body; ++k, written += kGroupLines)
    s.embeddedTexts += AppendGroup(s.text, k);
  for (; written < body; ++written)
    s.text += "trailing plain text line " + std::to_string(written) + "\n";
  s.text += "$END MAIN m()$\n$END ZOP VERSION=\"1.0.0\"$\n";
  s.lines = lines;
  return s;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out)
    Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- running zopGen -------------------------------------------------------------------

struct GenRun {
  double ms = 0;
  long peakKiB = 0; // the child's ru_maxrss
};

// Runs zopGen on script in folder with its console into console. Throws unless it exits 0
// after a clean parse.
GenRun RunZopGen(const std::string& folder, const std::string& script, const std::string& console,
                 const std::vector<char*>& env) {
  std::string program = ZOP_GEN_PATH;
  std::string argument = script;
  std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};

  const ChildRun child = RunChild(argv.data(), env.data(), folder, console);
  const int status = child.status;
  GenRun run;
  run.ms = child.ms;
  const std::string output = ReadFile(console);
  // The script is made to parse; running it stops at its first placeholder, whose
  // variable it never declares. Only the parse has to be clean.
  const std::string parse = output.substr(0, output.find("Interpreting "));
  if (!WIFEXITED(status) || parse.find(kParsed) == std::string::npos || parse.find("ERROR") != std::string::npos)
    Fail("zopGen " + script + " did not parse cleanly (exit " +
         (WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : std::string("abnormal")) +
         "); it printed:\n" + output.substr(0, 3000));
  run.peakKiB = child.peakKiB;
  return run;
}

// Runs at n and 4n, with each run's peak memory kept beside its time for the growth of
// neighbouring runs, as the harness takes it for the time.
class ScriptRuns {
public:
  ScriptRuns(const TempFolder& temp, const std::array<Script, 2>& scripts)
      : folder_(temp / ""), console_(temp / "console.txt"), env_(CleanEnvironment()) {
    for (int s = 0; s < 2; ++s) {
      names_[s] = "main" + std::to_string(scripts[s].lines) + ".zop";
      WriteFile(temp / names_[s], scripts[s].text);
    }
  }

  Case AsCase() {
    return {"zopGen parses and checks MAIN", "10,000 lines", [this](int s) {
              const GenRun run = RunZopGen(folder_, names_[s], console_, env_);
              peakKiB_[s].push_back(run.peakKiB);
              return run.ms;
            }};
  }

  // Medians without the warm-up runs, and the median ratio of neighbouring runs.
  Timing Peak() const {
    std::array<std::vector<double>, 2> kib;
    std::vector<double> ratios;
    for (std::size_t i = 1; i < peakKiB_[0].size() && i < peakKiB_[1].size(); ++i) {
      kib[0].push_back(static_cast<double>(peakKiB_[0][i]));
      kib[1].push_back(static_cast<double>(peakKiB_[1][i]));
      ratios.push_back(static_cast<double>(peakKiB_[1][i]) / static_cast<double>(peakKiB_[0][i]));
    }
    if (ratios.empty())
      Fail("no runs measured");
    return {Median(kib[0]), Median(kib[1]), Median(ratios)};
  }

  // A script with one text line, for the memory every run has.
  long BaselineKiB(const TempFolder& temp) const {
    WriteFile(temp / "hello.zop", MainScript(5).text);
    std::vector<double> kib;
    for (int i = 0; i < kRepetitions; ++i)
      kib.push_back(static_cast<double>(RunZopGen(folder_, "hello.zop", console_, env_).peakKiB));
    return static_cast<long>(Median(kib));
  }

private:
  std::string folder_;
  std::string console_;
  std::vector<char*> env_;
  std::array<std::string, 2> names_;
  std::array<std::vector<long>, 2> peakKiB_;
};

// ---- one embedded text ----------------------------------------------------------------

struct Embedded {
  int ok = 0;
  int commands = 0;            // of the first parse, for the check
  int placeholders = 0;        // of them, placeholders x and y
  std::size_t allocatedBytes = 0; // requested through operator new, over all texts
  std::size_t allocations = 0;
  long keptBytes = 0;          // heap in use after, with every result alive
  double AllocatedPerText() const { return static_cast<double>(allocatedBytes) / kEmbeddedTexts; }
  double KeptPerText() const { return static_cast<double>(keptBytes) / kEmbeddedTexts; }
  bool Within() const {
    return ok && AllocatedPerText() < kEmbeddedLimitBytes && KeptPerText() < kEmbeddedLimitBytes;
  }
};

// Parses the text kEmbeddedTexts times the way the pass over a MAIN script does, keeping
// each result. The first parse, uncounted, settles one-time set-up. Runs in a child.
Embedded EmbeddedTextHeap() {
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
    Fail("cannot point standard output at /dev/null");
  ::close(fd);
  SetConsoleOutputMode(false);
  InitMessageParameters();
  TheRunState().LogFileSetting = kNo;

  Embedded e;
  CPatternSchema source;
  source.SetFileOrigin(u"/tmp/main.zop");
  const std::u16string text = kEmbeddedText;
  std::unique_ptr<CPatternSchema> first;
  int id = 0;
  if (!CPatternParser().ParseConstantString(kMainScript, text, source, first, id) || !first)
    return e;
  for (const PatternElement& command : first->GetCommands()) {
    ++e.commands;
    if (command.placeholderText == u"x" || command.placeholderText == u"y")
      ++e.placeholders;
  }

  std::vector<std::unique_ptr<CPatternSchema>> kept(kEmbeddedTexts);
  ::malloc_trim(0);
  const std::size_t bytesBefore = gAllocatedBytes;
  const std::size_t countBefore = gAllocations;
  const struct mallinfo2 before = ::mallinfo2();
  for (std::unique_ptr<CPatternSchema>& result : kept)
    if (!CPatternParser().ParseConstantString(kMainScript, text, source, result, id) || !result)
      return e;
  const struct mallinfo2 after = ::mallinfo2();
  e.allocatedBytes = gAllocatedBytes - bytesBefore;
  e.allocations = gAllocations - countBefore;
  // Blocks above the mmap threshold are counted apart from the arena's.
  e.keptBytes = static_cast<long>(after.uordblks + after.hblkhd) -
                static_cast<long>(before.uordblks + before.hblkhd);
  e.ok = 1;
  return e;
}

// ---- gates ----------------------------------------------------------------------------

struct Gate {
  std::string name;
  bool pass = false;
  std::string detail;
};

std::string Fixed(double value, int digits = 2) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// ---- the run --------------------------------------------------------------------------

int Run() {
  std::printf("zop MAIN parse benchmarks: median of %d runs, linear when t(4n)/t(n) of neighbouring runs <= %.1f\n",
              kRepetitions, kLinearLimit);
  std::vector<Gate> gates;

  // The heap first, in a child that has not parsed before.
  const Embedded embedded = InChild<Embedded>(&EmbeddedTextHeap);

  TempFolder temp;
  const std::array<Script, 2> scripts = {MainScript(kLines * kScale[0]), MainScript(kLines * kScale[1])};
  ScriptRuns runs(temp, scripts);
  std::printf("\nScripts: %d and %d lines, %d and %d embedded texts, %zu and %zu bytes\n",
              scripts[0].lines, scripts[1].lines, scripts[0].embeddedTexts, scripts[1].embeddedTexts,
              scripts[0].text.size(), scripts[1].text.size());

  ScalingTable table(14);
  table.PrintHeader("zopGen main.zop, wall time (one process a run, console into a file)");
  const Timing time = table.Measure(runs.AsCase());
  std::printf("  per line at n: %.3f us, at 4n: %.3f us\n", time.n * 1000 / scripts[0].lines,
              time.fourN * 1000 / scripts[1].lines);
  gates.push_back({"wall time, n to 4n", time.Linear(),
                   "t(4n)/t(n) " + Fixed(time.Ratio()) + ", limit " + Fixed(kLinearLimit, 1)});

  const Timing peak = runs.Peak();
  const long baseline = runs.BaselineKiB(temp);
  const bool peakLinear = peak.Ratio() <= kLinearLimit;
  std::printf("\nPeak resident memory of zopGen (ru_maxrss from wait4, median of the same runs)\n");
  std::printf("  %-38s %9.0f KiB\n", "at n", peak.n);
  std::printf("  %-38s %9.0f KiB\n", "at 4n", peak.fourN);
  std::printf("  %-38s %9.2f  linear: %s\n", "ratio of neighbouring runs", peak.Ratio(),
              peakLinear ? "yes" : "no");
  std::printf("  %-38s %9ld KiB\n", "a one-line script (not gated)", baseline);
  if (peak.n > baseline)
    std::printf("  %-38s %9.2f\n", "ratio above that (not gated)",
                (peak.fourN - baseline) / (peak.n - baseline));
  gates.push_back({"peak resident memory, n to 4n", peakLinear,
                   "4n/n " + Fixed(peak.Ratio()) + ", limit " + Fixed(kLinearLimit, 1)});

  std::printf("\nOne embedded text \"a $x$ b $y$\" (ParseConstantString, %d parses kept alive, child process)\n",
              kEmbeddedTexts);
  if (!embedded.ok || embedded.placeholders != 2)
    Fail("the embedded text did not parse into two placeholders (" + std::to_string(embedded.commands) +
         " commands, " + std::to_string(embedded.placeholders) + " placeholders)");
  std::printf("  %-38s %d, %d of them placeholders\n", "commands", embedded.commands, embedded.placeholders);
  std::printf("  %-38s %11.0f bytes in %.1f allocations\n", "allocated per text", embedded.AllocatedPerText(),
              static_cast<double>(embedded.allocations) / kEmbeddedTexts);
  std::printf("  %-38s %11.0f bytes\n", "kept per text (mallinfo2)", embedded.KeptPerText());
  gates.push_back({"bytes per embedded text", embedded.Within(),
                   "allocated " + Fixed(embedded.AllocatedPerText(), 0) + ", kept " +
                       Fixed(embedded.KeptPerText(), 0) + ", limit " + std::to_string(kEmbeddedLimitBytes)});

  std::printf("\nGates\n");
  int failed = 0;
  for (const Gate& gate : gates) {
    std::printf("  %-4s %-38s %s\n", gate.pass ? "PASS" : "FAIL", gate.name.c_str(), gate.detail.c_str());
    failed += gate.pass ? 0 : 1;
  }
  table.PrintSummary();
  std::printf("; peak memory linear: %s; gates failed: %d of %zu\n", peakLinear ? "yes" : "no", failed,
              gates.size());
  return failed == 0 ? 0 : 1;
}

} // namespace

int main() {
  // The generator's way with text files, as in zopGen.
  zop::InstallGeneratorTextFileSettings();
  return zop::bench::Main("parse_bench", Run);
}
