// Data-parser benchmarks: lists of records and of lines, nested groups and one deep
// NESTED, DISTANCE and STREAM over a long text, lists three levels deep and a recursive
// type over deep parentheses, each parsed at n and 4n with the run log off; the records
// once more with the log on, next to a Python script that reads the same file with re;
// the recursion at depth 10,000 against its target; and the memory of many re-parses.
// Not gated yet, with its target printed: the peak memory of a LIST of STRING over many
// short words. And zopGen itself reading files of 100 MB and 400 MB of "name value text"
// lines into a LIST of LINE and counting them.
//
// Gates: every case grows at most 4.5 times from n to 4n, its parses copy no input and
// compute no input position, and 1,000 re-parses keep the resident memory within 2 MB;
// the lines files peak at most 3.5 times their size and take at most 4.5 times as long
// for 400 MB as for 100 MB.
// Prints PASS or FAIL per gate and exits non-zero when one fails.
//
// data_bench --large runs only the large size of the words scenario: 10,000,000 words;
// data_bench --lines runs only the lines files.

#include "BenchHarness.h"
#include "foundation/Text16.h"
#include "platform/LargeBlocks.h"
#include "platform/Utf8.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/GeneratorTextFiles.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"
#include "types/TypeParser.h"
#include "types/TypeSchema.h"
#include "types/VREntity.h"
#include "types/VRString.h"
#include "variables/ListVariable.h"
#include "variables/Variable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef ZOP_BENCH_DIR
#error "ZOP_BENCH_DIR must name the folder of data_peer.py"
#endif
#ifndef ZOP_GEN_PATH
#error "ZOP_GEN_PATH must name the zopGen executable"
#endif

extern char** environ;

namespace {

using namespace zop;
using namespace zop::bench;

constexpr int kRecords = 250000;          // (a) n: name = value; records
constexpr int kLines = 200000;            // (b) n: lines of an identifier and an integer
constexpr int kGroups = 100000;           // (c) n: ( ... ) groups, up to 3 deep
// (c) k: depth of one NESTED. At 25,000 the parse took 2 to 3 ms over texts of 100 KB, and
// its ratio measured the caches and the timer more than the parse.
constexpr int kDepth = 250000;
constexpr int kDistanceChars = 1000000;   // (d) n: characters before the terminator
constexpr int kDistanceRecords = 1000;    // (d) n: DISTANCE records of kRecordChars each
constexpr int kRecordChars = 1000;
constexpr int kInnermost = 200000;        // (e) n: elements of the innermost list
constexpr int kMiddle = 10;               // (e) middle elements per outer element
constexpr int kInner = 10;                // (e) innermost elements per middle element
constexpr int kReparses = 1000;           // memory: parses of one small input
constexpr int kReparsesBefore = 10;       // memory: the parse the growth is counted from
constexpr long kResidentGrowthLimitKiB = 2L * 1000 * 1000 / 1024; // 2 MB

constexpr int kRecursionDepth = 1000;     // (f) k: depth of the parentheses
// Recursion: depths of the parentheses printed, each against the one before it, the last
// against its target.
constexpr std::array<int, 3> kDepths = {1000, 4000, 10000};
constexpr int kDepthRuns = 3;                 // median of
constexpr double kDepthTargetMs = 1000;       // depth 10,000
// Words: a LIST of STRING over short words; peak resident memory.
constexpr std::array<int, 2> kWords = {100000, 1000000};
constexpr int kLargeWords = 10000000;
constexpr double kWordsTargetBytes = 1e9;     // at 10,000,000 words

// Lines files read by zopGen: sizes (MB = 10^6 bytes), pairs of runs, and the goals.
constexpr std::array<long long, 2> kLinesFileBytes = {100'000'000, 400'000'000};
constexpr int kLinesRuns = 3;
constexpr double kLinesPeakGoal = 3.5;   // peak resident memory over the file size
constexpr double kLinesRatioGoal = 4.5;  // t(400 MB) / t(100 MB)
// The goals are printed as goal lines; while this is set, a missed one fails.
constexpr bool kLinesGoalsGate = true;

// Index into the per-size data: 0 is n, 1 is 4n.
constexpr std::array<int, 2> kScale = {1, 4};

const std::u16string kHeader = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n";
const std::u16string kFooter = u"$\n$END ZOP VERSION=\"1.0.0\"$\n";
const std::u16string kInstance = u"I";
const char16_t* const kExpression = u"::Expr = ::CHOICE{ num::INTEGER group::SEQUENCE{ '(' inner::Expr ')' } }";

std::string Narrow(const std::u16string& text) { return Utf16ToUtf8(text); }

// ---- types ----------------------------------------------------------------------------

// A parsed and checked TYPE whose root is ::T; the text stays with the schema.
class CheckedType {
public:
  explicit CheckedType(const std::u16string& declaration, const std::u16string& root = u"T")
      : text_(kHeader + declaration + u"\n" + kFooter) {
    if (!CTypeParser().ParseTypeStream(1, text_, schema_, caller_, u"BenchType") || !schema_ ||
        !schema_->Check(root_) || root_ != root)
      Fail("the type does not parse or check: " + Narrow(declaration));
  }
  CheckedType(const CheckedType&) = delete;
  CheckedType& operator=(const CheckedType&) = delete;

  const CTypeSchema& Schema() const { return *schema_; }
  const std::u16string& Root() const { return root_; }

private:
  std::u16string text_;
  CVREntity caller_;
  std::unique_ptr<CTypeSchema> schema_;
  std::u16string root_;
};

// ---- inputs ---------------------------------------------------------------------------

// What a correct parse of an input finds: a count and a sum, as each case defines them.
struct Expected {
  std::int64_t count = 0;
  std::int64_t sum = 0;
};

struct Input {
  std::u16string text;
  Expected expected;
};

std::u16string SignedValue(int i, std::int64_t& sum) {
  const int value = (i * 7919) % 2001 - 1000;
  sum += value;
  return (value >= 0 && i % 3 == 0 ? u"+" : u"") + ToText(value);
}

std::u16string Key(int i) { return (i % 5 == 0 ? u"_k" : u"key") + ToText(i); }

// (a) n records "key = value;" in four layouts of white space; count and sum of values.
Input Records(int n) {
  Input in;
  for (int i = 0; i < n; ++i) {
    const std::u16string key = Key(i);
    const std::u16string value = SignedValue(i, in.expected.sum);
    switch (i % 4) {
    case 0: in.text += key + u" = " + value + u";\n"; break;
    case 1: in.text += key + u"=" + value + u";\n"; break;
    case 2: in.text += u"\t" + key + u" =\t" + value + u" ;\n"; break;
    default: in.text += u"  " + key + u"\n  = " + value + u";\r\n"; break;
    }
  }
  in.expected.count = n;
  return in;
}

// (b) n lines "key value"; count and sum of values.
Input Lines(int n) {
  Input in;
  for (int i = 0; i < n; ++i) {
    const std::u16string key = Key(i);
    const std::u16string value = SignedValue(i, in.expected.sum);
    in.text += (i % 2 == 0 ? key + u" " + value : u"  " + key + u"\t" + value + u"  ") + u"\n";
  }
  in.expected.count = n;
  return in;
}

// (c) n groups "(g (h (j)))", 1 to 3 deep in turn, one a line; count and the characters
// of all groups.
Input Groups(int n) {
  Input in;
  for (int i = 0; i < n; ++i) {
    const std::u16string number = ToText(i);
    std::u16string group = u"(g" + number;
    if (i % 3 >= 1)
      group += u" (h" + number + (i % 3 == 2 ? u" (j" + number + u")" : u"") + u")";
    group += u")";
    in.expected.sum += static_cast<std::int64_t>(group.size());
    in.text += group + u"\n";
  }
  in.expected.count = n;
  return in;
}

// (c) k '(' then k ')'; the NESTED's text and its content's.
Input Deep(int k) {
  return {std::u16string(k, u'(') + std::u16string(k, u')'), {2LL * k, 2LL * k - 2}};
}

// Words of letters and blanks, a line feed now and then; no ';', and it begins and ends
// with a letter.
std::u16string Filler(int chars) {
  std::u16string text(static_cast<std::size_t>(chars), u'a');
  for (int i = 0; i < chars; ++i)
    text[i] = i % 100 == 99 ? u'\n' : i % 10 == 9 ? u' ' : static_cast<char16_t>(u'a' + i % 10);
  text.back() = u'z';
  return text;
}

// (d) n characters and the terminator; the characters taken.
Input Terminated(int chars) { return {Filler(chars) + u";", {chars, 0}}; }

// (d) n records of kRecordChars characters, each with its terminator; count and the
// characters of all records.
Input TerminatedRecords(int n) {
  const std::u16string record = Filler(kRecordChars) + u";";
  Input in;
  in.text.reserve(record.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    in.text += record;
  in.expected = {n, static_cast<std::int64_t>(n) * kRecordChars};
  return in;
}

// (e) "[ (1,2,...,) (...) ... ]" lines: n innermost elements in groups of kInner under
// kMiddle middle elements; count and sum of the innermost values.
Input NestedLists(int innermost) {
  Input in;
  int i = 0;
  for (int outer = 0; outer < innermost / (kMiddle * kInner); ++outer) {
    in.text += u"[";
    for (int middle = 0; middle < kMiddle; ++middle) {
      in.text += u" (";
      for (int inner = 0; inner < kInner; ++inner, ++i)
        in.text += SignedValue(i, in.expected.sum) + u",";
      in.text += u")";
    }
    in.text += u" ]\n";
  }
  in.expected.count = i;
  return in;
}

// d '(' around a 7, then d ')'; the characters of the outermost group and of the one in it.
Input Parenthesized(int depth) {
  return {std::u16string(depth, u'(') + u"7" + std::u16string(depth, u')') + u"\n", {2LL * depth + 1, 2LL * depth - 1}};
}

// n words of 1 to 7 letters, blank-separated, ten a line; count and letters of all words.
Input Words(int n) {
  Input in;
  in.text.reserve(static_cast<std::size_t>(n) * 5);
  for (int i = 0; i < n; ++i) {
    const int length = 1 + (i * 5) % 7;
    for (int k = 0; k < length; ++k)
      in.text += static_cast<char16_t>(u'a' + (i + k) % 26);
    in.text += i % 10 == 9 ? u'\n' : u' ';
    in.expected.sum += length;
  }
  in.expected.count = n;
  return in;
}

// ---- reading the results --------------------------------------------------------------

CVariable& FindVariable(CTypeSchema& data, const std::u16string& name) {
  const auto& index = data.GetElementNameIndex();
  const auto it = index.find(name);
  if (it == index.end() || !it->second)
    Fail("the instance has no variable " + Narrow(name));
  return *it->second;
}

// What a case reads from the filled instance: count and sum as its Expected says.
using Collect = std::function<Expected(CTypeSchema&)>;

// The elements of list and the sum of member's texts, each read as an integer or, with
// lengths set, counted in characters.
Collect ListMembers(std::u16string list, std::u16string member, bool lengths) {
  return [list, member, lengths](CTypeSchema& data) {
    CVariableZOPCategoryList* elements = AsCategoryList(&FindVariable(data, kInstance + u":" + list));
    if (!elements)
      Fail(Narrow(list) + " is not a list");
    const CVariable& memberVariable = FindVariable(data, kInstance + u":" + member);
    Expected found;
    for (const auto& [position, record] : elements->GetElements()) {
      const std::u16string* text = record.FindText(memberVariable);
      if (!text)
        Fail("an element of " + Narrow(list) + " has no " + Narrow(member));
      found.sum += lengths ? static_cast<std::int64_t>(text->size()) : std::stoll(Narrow(*text));
      ++found.count;
    }
    return found;
  };
}

// The characters of the values of first and, when given, second.
Collect ValueLengths(std::u16string first, std::u16string second = u"") {
  return [first, second](CTypeSchema& data) {
    Expected found;
    found.count = static_cast<std::int64_t>(FindVariable(data, kInstance + u":" + first).GetValue().size());
    if (!second.empty())
      found.sum = static_cast<std::int64_t>(FindVariable(data, kInstance + u":" + second).GetValue().size());
    return found;
  };
}

// ---- one parse ------------------------------------------------------------------------

// Where the parse's console text and run log go, in the bench's temporary folder.
struct Files {
  std::string console;
  std::string log;
  std::string data; // the records of (a), for the peer
};

// Console text into a file, so that a failing parse can show its messages.
void ConsoleToFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
    Fail("cannot point standard output at " + path);
  ::close(fd);
  SetConsoleOutputMode(false);
  InitMessageParameters();
}

// What a parse in a child found besides its time.
struct Parsed {
  double ms = 0;
  int ok = 0;
  int messages = 0;
  Expected found;
  std::uint64_t copiedUnits = 0;
  std::uint64_t positionQueries = 0;
  int logLines = 0;
};

// Copies the checked type into a fresh schema, as the interpreter does for a data file,
// and parses text into its instance. Only the parse is timed (with the log on, closing
// the log too).
Parsed ParseOnce(const CheckedType& type, const std::u16string& text, const Collect& collect,
                 const Files& files, bool log) {
  Parsed p;
  CVREntity caller;
  CTypeSchema data;
  data.CopyFrom(type.Schema());
  data.SetDataSource(u"", Utf8ToUtf16(files.data), u"data.txt");
  if (!data.CreateInstance(kInstance))
    return p;
  data.GetInput().SetText(text, 0);
  if (log && !OpenLogFile(Utf8ToUtf16(files.log)))
    Fail("cannot open the run log " + files.log);

  const Clock::time_point start = Clock::now();
  const bool ok = data.ParseCreateInstanceFromType(caller, u"data.txt", type.Root(), kInstance);
  if (log) {
    p.logLines = TheRunFileState().LogLineCount;
    CloseLogFile();
  }
  p.ms = MsSince(start);

  p.ok = ok ? 1 : 0;
  p.messages = TheMessageState().ErrorCount + TheMessageState().WarningCount;
  p.copiedUnits = data.GetInput().CopiedUnits();
  p.positionQueries = data.GetInput().PositionQueries();
  if (ok)
    p.found = collect(data);
  return p;
}

// The first part of a file, for a failure's explanation.
std::string Head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(2000, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// Counters over every parse of a case: the largest seen.
struct Counters {
  std::uint64_t copiedUnits = 0;
  std::uint64_t positionQueries = 0;
  bool Zero() const { return copiedUnits == 0 && positionQueries == 0; }
};

// A data case: a type, its input at n and 4n and how to read its results.
struct DataCase {
  std::string name;
  std::string size; // what n is
  std::u16string declaration;
  Collect collect;
  std::function<Input(int)> input; // for n times the scale
  int n = 0;
  std::u16string root = u"T";
};

class DataRun {
public:
  DataRun(const DataCase& c, const Files& files)
      : case_(c), type_(c.declaration, c.root), files_(files),
        inputs_{c.input(c.n * kScale[0]), c.input(c.n * kScale[1])} {}

  // One parse in a child process of its own: every run starts from the same message and
  // output state. Throws when the parse fails or finds other results than expected.
  double Ms(int s, bool log = false) {
    const Parsed p = InChild<Parsed>([this, s, log] {
      ConsoleToFile(files_.console);
      TheRunState().LogFileSetting = log ? kYes : kNo;
      return ParseOnce(type_, inputs_[s].text, case_.collect, files_, log);
    });
    const Expected& want = inputs_[s].expected;
    if (!p.ok || p.messages != 0)
      Fail(case_.name + ": the parse " + (p.ok ? "succeeded" : "failed") + " with " +
           std::to_string(p.messages) + " messages; console:\n" + Head(files_.console));
    if (p.found.count != want.count || p.found.sum != want.sum)
      Fail(case_.name + ": found " + std::to_string(p.found.count) + " / " +
           std::to_string(p.found.sum) + ", expected " + std::to_string(want.count) + " / " +
           std::to_string(want.sum));
    counters_.copiedUnits = std::max(counters_.copiedUnits, p.copiedUnits);
    counters_.positionQueries = std::max(counters_.positionQueries, p.positionQueries);
    logLines_[s] = p.logLines;
    found_[s] = p.found;
    return p.ms;
  }

  Case AsCase(bool log = false) {
    return {case_.name, case_.size, [this, log](int s) { return Ms(s, log); }};
  }

  const Counters& GetCounters() const { return counters_; }
  // What the last parse at size s found.
  const Expected& FoundAt(int s) const { return found_[s]; }
  const std::u16string& InputAt(int s) const { return inputs_[s].text; }
  int LogLines(int s) const { return logLines_[s]; }

private:
  const DataCase& case_;
  CheckedType type_;
  const Files& files_;
  std::array<Input, 2> inputs_;
  Counters counters_;
  std::array<int, 2> logLines_ = {0, 0};
  std::array<Expected, 2> found_;
};

// ---- gates ----------------------------------------------------------------------------

struct Gate {
  std::string name;
  bool pass = false;
  std::string detail;
};

Gate ScalingGate(const std::string& name, const Timing& t, const Counters& counters) {
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "%.2f", t.Ratio());
  return {name, t.Linear() && counters.Zero(),
          std::string("t(4n)/t(n) ") + ratio + ", copied units " +
              std::to_string(counters.copiedUnits) + ", position queries " +
              std::to_string(counters.positionQueries)};
}

// ---- the Python peer ------------------------------------------------------------------

void WriteAscii(const std::string& path, const std::u16string& text) {
  std::string bytes(text.size(), '\0');
  std::transform(text.begin(), text.end(), bytes.begin(),
                 [](char16_t c) { return static_cast<char>(c); });
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out)
    Fail("cannot write " + path);
}

struct PeerRun {
  bool started = false;
  std::int64_t records = 0;
  std::int64_t sum = 0;
  double ms = 0; // its own time for the extraction
};

// Runs python3 data_peer.py file with standard output into a pipe; not started when
// there is no python3. No shell: the arguments go to the program as they are.
PeerRun RunPeer(const std::string& file) {
  std::string program = "python3";
  std::string script = std::string(ZOP_BENCH_DIR) + "/data_peer.py";
  std::string path = file;
  std::array<char*, 4> argv = {program.data(), script.data(), path.data(), nullptr};

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    Fail("pipe failed");
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t pid;
  const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  PeerRun run;
  if (error != 0) {
    ::close(fds[0]);
    return run;
  }

  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      Fail("waitpid failed");
  // 127: a python3 that cannot run (a shim without an interpreter behind it).
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return run;
  std::istringstream fields(output);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(fields >> run.records >> run.sum >> run.ms))
    Fail("data_peer.py failed; it printed: " + output);
  run.started = true;
  return run;
}

struct PeerResult {
  bool ran = false;
  double ms = 0;
  std::int64_t records = 0;
  std::int64_t sum = 0;
};

// The warm-up run reads the file into the page cache; then the median of kRepetitions.
PeerResult MeasurePeer(const std::string& file) {
  PeerResult result;
  PeerRun run = RunPeer(file);
  if (!run.started)
    return result;
  std::vector<double> ms;
  for (int i = 0; i < kRepetitions; ++i) {
    run = RunPeer(file);
    if (!run.started)
      Fail("python3 stopped starting");
    ms.push_back(run.ms);
  }
  return {true, Median(ms), run.records, run.sum};
}

// ---- memory ---------------------------------------------------------------------------

struct Resident {
  int ok = 0;
  long afterTenthKiB = 0;
  long afterLastKiB = 0;
  long GrowthKiB() const { return afterLastKiB - afterTenthKiB; }
  bool Within() const { return ok && GrowthKiB() <= kResidentGrowthLimitKiB; }
};

// kReparses parses of one small input, each into a fresh copy of the checked type. Runs in
// a child of its own.
Resident ResidentOfReparses(const CheckedType& type, const std::u16string& text, const Files& files) {
  ConsoleToFile(files.console);
  TheRunState().LogFileSetting = kNo;
  const Collect nothing = [](CTypeSchema&) { return Expected{}; };
  Resident r;
  for (int i = 1; i <= kReparses; ++i) {
    const Parsed p = ParseOnce(type, text, nothing, files, false);
    if (!p.ok || p.messages != 0)
      return r;
    if (i == kReparsesBefore)
      r.afterTenthKiB = ResidentKiB();
  }
  r.afterLastKiB = ResidentKiB();
  r.ok = 1;
  return r;
}

// ---- recursion ------------------------------------------------------------------------

// Median milliseconds of runs parses of the parentheses depth deep, each in a child; an
// empty result when a parse fails or finds other lengths than expected.
std::optional<double> RecursionMs(const CheckedType& type, int depth, int runs, const Files& files) {
  const Input in = Parenthesized(depth);
  const Collect collect = ValueLengths(u"group", u"group:inner");
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const Parsed p = InChild<Parsed>([&type, &in, &collect, &files] {
      ConsoleToFile(files.console);
      TheRunState().LogFileSetting = kNo;
      return ParseOnce(type, in.text, collect, files, false);
    });
    if (!p.ok || p.messages != 0 || p.found.count != in.expected.count || p.found.sum != in.expected.sum)
      return std::nullopt;
    ms.push_back(p.ms);
  }
  return Median(ms);
}

// Parses at each depth, a row each with the growth from the depth before; a failing parse
// throws.
void PrintRecursion(const CheckedType& type, const std::vector<int>& depths, const Files& files) {
  std::printf("\nRecursive data by depth: ::Expr = ::CHOICE{ num::INTEGER group::SEQUENCE{ '(' inner::Expr ')' } }\n");
  std::printf("  %-10s %12s  %s\n", "depth", "t ms", "growth from the depth before");
  double before = 0;
  int beforeDepth = 0;
  for (int depth : depths) {
    const std::optional<double> ms = RecursionMs(type, depth, kDepthRuns, files);
    if (!ms)
      Fail("the parse at depth " + std::to_string(depth) + " failed; console:\n" + Head(files.console));
    std::printf("  %-10d %12.1f", depth, *ms);
    if (before > 0)
      std::printf("  %.2f for %.1fx the depth", *ms / before, static_cast<double>(depth) / beforeDepth);
    std::printf("\n");
    std::fflush(stdout);
    before = *ms;
    beforeDepth = depth;
  }
  std::printf("  target (not gated): depth %d under %.0f ms: %s; the growth is gated as case (f)\n", depths.back(),
              kDepthTargetMs, before < kDepthTargetMs ? "met" : "missed");
}

// ---- words ----------------------------------------------------------------------------

// Peak resident memory of this process; VmHWM.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  Fail("no VmHWM in /proc/self/status");
}

// The peak becomes the resident memory now; false where the kernel cannot.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

struct WordsMemory {
  int ok = 0;
  int messages = 0;
  Expected found;
  long startKiB = 0; // resident when the child starts, with the peak reset to it
  long inputKiB = 0; // with the input text made
  long peakKiB = 0;  // after the parse
  double ms = 0;
};

// Makes n words and parses them; runs in a child of its own.
WordsMemory WordsPeak(const CheckedType& type, int n, const Files& files) {
  ConsoleToFile(files.console);
  TheRunState().LogFileSetting = kNo;
  if (!ResetPeak())
    Fail("cannot reset the peak resident memory");
  WordsMemory m;
  m.startKiB = ResidentKiB();
  const Input in = Words(n);
  m.inputKiB = ResidentKiB();
  const Parsed p = ParseOnce(type, in.text, ListMembers(u"l", u"l:w", true), files, false);
  m.peakKiB = PeakKiB();
  m.ok = p.ok && p.found.count == in.expected.count && p.found.sum == in.expected.sum;
  m.messages = p.messages;
  m.found = p.found;
  m.ms = p.ms;
  return m;
}

void PrintWords(const std::vector<int>& counts, const Files& files) {
  const CheckedType type(u"::T = ::SEQUENCE{ l::LIST{ w::STRING } }");
  std::printf("\nLIST of STRING over short words, peak resident memory of a child, not gated\n");
  std::printf("  %-12s %10s %12s %12s %14s %14s\n", "words", "t ms", "input KiB", "peak KiB",
              "bytes / word", "parse / word");
  for (int n : counts) {
    const WordsMemory m = InChild<WordsMemory>([&type, n, &files] { return WordsPeak(type, n, files); });
    if (!m.ok || m.messages != 0)
      Fail("the words parse failed at " + std::to_string(n) + " words; console:\n" + Head(files.console));
    // From the child's start: the input text and the parse; then the parse alone.
    const double total = (m.peakKiB - m.startKiB) * 1024.0 / n;
    const double parse = (m.peakKiB - m.inputKiB) * 1024.0 / n;
    std::printf("  %-12d %10.1f %12ld %12ld %14.1f %14.1f\n", n, m.ms, m.inputKiB - m.startKiB,
                m.peakKiB - m.startKiB, total, parse);
    std::fflush(stdout);
  }
  std::printf("  target (not gated): 10,000,000 words within %.0f GB of peak memory, %.0f bytes a word"
              " (data_bench --large)\n",
              kWordsTargetBytes / 1e9, kWordsTargetBytes / kLargeWords);
}

// ---- lines files, read by zopGen -----------------------------------------------------

const char* const kLinesType = "::Rows = ::LIST{ row::LINE{ name::IDENTIFIER value::INTEGER text::STREAM{} } }";

// A generator of one fixed sequence of numbers.
class Sequence {
public:
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }

private:
  std::uint64_t state_ = 4711;
};

// Writes "name value text" lines to path until it holds at least bytes; gives the lines.
// The names are unique identifiers, the values signed, the texts words, blanks and
// punctuation. The same sequence each time: a larger file begins with a smaller one.
long long WriteLinesFile(const std::string& path, long long bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    Fail("cannot write " + path);
  Sequence next;
  std::string chunk;
  long long lines = 0, written = 0;
  while (written < bytes) {
    const std::size_t start = chunk.size();
    for (std::uint32_t k = 3 + next.Below(10); k > 0; --k)
      chunk += static_cast<char>('a' + next.Below(26));
    chunk += '_' + std::to_string(lines) + ' ' + std::to_string(static_cast<long long>(next.Below(2000001)) - 1000000);
    for (std::uint32_t words = 2 + next.Below(7); words > 0; --words) {
      chunk += ' ';
      for (std::uint32_t k = 2 + next.Below(8); k > 0; --k)
        chunk += static_cast<char>('a' + next.Below(26));
      if (next.Below(8) == 0)
        chunk += ",.;:-"[next.Below(5)];
    }
    chunk += '\n';
    written += static_cast<long long>(chunk.size() - start);
    ++lines;
    if (chunk.size() >= (1 << 20) || written >= bytes) {
      if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size())
        Fail("cannot write " + path);
      chunk.clear();
    }
  }
  if (std::fclose(file) != 0)
    Fail("cannot write " + path);
  return lines;
}

// One lines file in a folder of its own, with the TYPE and the MAIN that reads it and
// writes the number of its rows to count.txt.
struct LinesFile {
  std::string folder;
  long long bytes = 0;
  long long lines = 0;
};

LinesFile MakeLinesFile(const std::string& folder, long long bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Rows.zdt") << "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n" << kLinesType
                                      << "\n$\n$END ZOP VERSION=\"1.0.0\"$\n";
  std::ofstream(folder + "/count.zop")
      << "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN count()$\n$d :: ZOP:DIRECTORY$\n"
         "$::Rows :: ZOP:TYPE = d:FILE(\"Rows.zdt\")$\n$rows :: Rows = d:FILE(\"rows.txt\")$\n"
         "$n :: INTEGER = 0$\n$BEGIN ALL rows$\n$n += 1$\n$END ALL rows$\n"
         "$d:FILE(\"count.txt\") = \"$n$\\n\"$\n$END MAIN count()$\n$END ZOP VERSION=\"1.0.0\"$\n";
  LinesFile file{folder, 0, WriteLinesFile(folder + "/rows.txt", bytes)};
  file.bytes = static_cast<long long>(std::filesystem::file_size(folder + "/rows.txt"));
  return file;
}

// One zopGen run over file; throws when it fails or counts other than the file's lines.
ChildRun CountWithZopGen(const LinesFile& file) {
  const std::string count = file.folder + "/count.txt";
  std::remove(count.c_str());
  std::string program = ZOP_GEN_PATH, script = "count.zop", overwrite = "-zop_overwrite=yes";
  std::array<char*, 4> argv = {program.data(), script.data(), overwrite.data(), nullptr};
  std::vector<char*> env = CleanEnvironment();
  std::string regression = "zop_regression_test=yes";
  env.insert(env.end() - 1, regression.data());
  const std::string console = file.folder + "/console.txt";
  const ChildRun run = RunChild(argv.data(), env.data(), file.folder, console);
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
    Fail("zopGen failed on the lines file of " + std::to_string(file.bytes) + " bytes; it printed:\n" +
         Head(console));
  long long counted = -1;
  std::ifstream(count) >> counted;
  if (counted != file.lines)
    Fail("zopGen counted " + std::to_string(counted) + " rows of " + std::to_string(file.lines) + " lines");
  return run;
}

struct LinesResult {
  double ratio = 0;   // median t(400 MB) / t(100 MB) of the pairs
  std::array<double, 2> peakPerByte = {0, 0};
};

// Both files, kLinesRuns pairs of runs taken in turn; prints a row per size.
LinesResult PrintLinesFiles(const std::string& folder) {
  std::printf("\nLines files read by zopGen (%s), counted in a loop; median of %d runs,\n"
              "peak RSS and page faults of the child (MB = 10^6 bytes)\n",
              kLinesType, kLinesRuns);
  std::array<LinesFile, 2> files;
  for (std::size_t s = 0; s < files.size(); ++s)
    files[s] = MakeLinesFile(folder + "/lines" + std::to_string(s), kLinesFileBytes[s]);
  std::array<std::vector<double>, 2> ms, peak, faults;
  std::vector<double> ratios;
  for (int i = 0; i < kLinesRuns; ++i) {
    for (std::size_t s = 0; s < files.size(); ++s) {
      const ChildRun run = CountWithZopGen(files[s]);
      ms[s].push_back(run.ms);
      peak[s].push_back(run.peakKiB * 1024.0);
      faults[s].push_back(static_cast<double>(run.faults));
    }
    ratios.push_back(ms[1].back() / ms[0].back());
  }
  std::printf("  %-10s %12s %12s %10s %12s %12s\n", "file MB", "lines", "t ms", "peak MB", "faults",
              "peak / file");
  LinesResult result;
  for (std::size_t s = 0; s < files.size(); ++s) {
    const double peakBytes = Median(peak[s]);
    result.peakPerByte[s] = peakBytes / static_cast<double>(files[s].bytes);
    std::printf("  %-10.1f %12lld %12.0f %10.1f %12.0f %12.2f\n", files[s].bytes / 1e6, files[s].lines,
                Median(ms[s]), peakBytes / 1e6, Median(faults[s]), result.peakPerByte[s]);
  }
  result.ratio = Median(ratios);
  std::printf("  t(400 MB)/t(100 MB), median of the ratios of runs taken in turn: %.2f\n", result.ratio);
  for (const LinesFile& file : files)
    std::filesystem::remove_all(file.folder);
  return result;
}

// Prints the goal lines of the lines files; gives the gates, empty while they are not gated.
std::vector<Gate> LinesGoals(const LinesResult& r) {
  char peak[80], ratio[48];
  std::snprintf(peak, sizeof peak, "%.2f at 100 MB, %.2f at 400 MB, limit %.1f", r.peakPerByte[0],
                r.peakPerByte[1], kLinesPeakGoal);
  std::snprintf(ratio, sizeof ratio, "%.2f, limit %.1f", r.ratio, kLinesRatioGoal);
  const std::vector<Gate> goals = {
      {"lines files: peak RSS / file size",
       std::max(r.peakPerByte[0], r.peakPerByte[1]) <= kLinesPeakGoal, peak},
      {"lines files: t(400 MB)/t(100 MB)", r.ratio <= kLinesRatioGoal, ratio},
  };
  for (const Gate& goal : goals)
    std::printf("  goal: %-38s %s: %s%s\n", goal.name.c_str(), goal.detail.c_str(), goal.pass ? "met" : "missed",
                kLinesGoalsGate ? "" : " (not gated yet)");
  return kLinesGoalsGate ? goals : std::vector<Gate>{};
}

// --lines: the lines files only.
int RunLines() {
  std::printf("zop data-parser benchmarks, the lines files only\n");
  TempFolder temp;
  const std::vector<Gate> gates = LinesGoals(PrintLinesFiles(temp / "lines"));
  const bool failed = std::any_of(gates.begin(), gates.end(), [](const Gate& g) { return !g.pass; });
  return failed ? 1 : 0;
}

// --large: the large size of the ungated scenario only.
int RunLarge() {
  std::printf("zop data-parser benchmarks, large size of the ungated scenario\n");
  TheRunState().LogFileSetting = kNo;
  TheRunState().StatFileSetting = kNo;
  TempFolder temp;
  const Files files{temp / "console.txt", temp / "run.log.txt", temp / "records.txt"};
  PrintWords({kLargeWords}, files);
  return 0;
}

// ---- the run --------------------------------------------------------------------------

int Run() {
  std::printf("zop data-parser benchmarks: median of %d runs, linear when t(4n)/t(n) of neighbouring runs <= %.1f\n",
              kRepetitions, kLinearLimit);
  TheRunState().LogFileSetting = kNo;
  TheRunState().StatFileSetting = kNo;

  TempFolder temp;
  const Files files{temp / "console.txt", temp / "run.log.txt", temp / "records.txt"};
  std::vector<Gate> gates;

  // zopGen's peak includes the peak of this process, which is still small here.
  for (const Gate& gate : LinesGoals(PrintLinesFiles(temp / "lines")))
    gates.push_back(gate);

  // Memory first, before the cases leave freed blocks behind for the child to reuse.
  const CheckedType memoryType(
      u"::T = ::SEQUENCE{ l::LIST{ ::SEQUENCE{ k::IDENTIFIER '=' v::INTEGER ';' } }"
      u" n::NESTED{ '(' s::STRING ')' } d::DISTANCE{ ';' } }");
  const std::u16string memoryText = Records(20).text + u"(x (y (z)))\ntail text;\n";
  const Resident resident = InChild<Resident>(
      [&memoryType, &memoryText, &files] { return ResidentOfReparses(memoryType, memoryText, files); });
  if (!resident.ok)
    Fail("a re-parse of the memory case failed; console:\n" + Head(files.console));
  PrintWords({kWords.begin(), kWords.end()}, files);

  const std::vector<DataCase> cases = {
      {"(a) LIST of k = v; records", "250,000 records",
       u"::T = ::SEQUENCE{ l::LIST{ ::SEQUENCE{ k::IDENTIFIER '=' v::INTEGER ';' } } }",
       ListMembers(u"l", u"l:v", false), Records, kRecords},
      {"(b) LIST of LINE", "200,000 lines",
       u"::T = ::SEQUENCE{ l::LIST{ ::LINE{ a::IDENTIFIER b::INTEGER } } }",
       ListMembers(u"l", u"l:b", false), Lines, kLines},
      {"(c) LIST of NESTED, up to 3 deep", "100,000 groups",
       u"::T = ::SEQUENCE{ l::LIST{ g::NESTED{ '(' s::STRING ')' } } }",
       ListMembers(u"l", u"l:g", true), Groups, kGroups},
      {"(c) one NESTED k deep", "k = 250,000",
       u"::T = ::SEQUENCE{ p::NESTED{ '(' s::STRING ')' } }", ValueLengths(u"p", u"p:s"), Deep,
       kDepth},
      {"(d) DISTANCE to ';'", "1,000,000 chars", u"::T = ::SEQUENCE{ d::DISTANCE{ ';' } }",
       ValueLengths(u"d"), Terminated, kDistanceChars},
      {"(d) STREAM to ';'", "1,000,000 chars", u"::T = ::SEQUENCE{ s::STREAM{ ';' } }",
       ValueLengths(u"s"), Terminated, kDistanceChars},
      {"(d) LIST of 1,000-char DISTANCE", "1,000 records",
       u"::T = ::SEQUENCE{ l::LIST{ d::DISTANCE{ ';' } } }", ListMembers(u"l", u"l:d", true),
       TerminatedRecords, kDistanceRecords},
      {"(e) LIST in LIST in LIST", "200,000 innermost",
       u"::T = ::SEQUENCE{ a::LIST{ '[' b::LIST{ '(' c::LIST{ x::INTEGER ',' } ')' } ']' } }",
       ListMembers(u"a:b:c", u"a:b:c:x", false), NestedLists, kInnermost},
      {"(f) recursive CHOICE k deep", "k = 1,000", kExpression, ValueLengths(u"group", u"group:inner"),
       Parenthesized, kRecursionDepth, u"Expr"},
  };

  ScalingTable table(18);
  table.PrintHeader("Data parse, log off (ParseCreateInstanceFromType, one child process a run)");
  double recordsMs = 0;
  std::unique_ptr<DataRun> records;
  for (const DataCase& c : cases) {
    auto run = std::make_unique<DataRun>(c, files);
    const Timing t = table.Measure(run->AsCase());
    gates.push_back(ScalingGate(c.name, t, run->GetCounters()));
    if (!records) {
      recordsMs = t.n;
      records = std::move(run);
    }
  }

  // (a) again with the run log open: reported, not gated. The log closes itself after its
  // 100,000th line.
  ScalingTable logTable(18);
  logTable.PrintHeader("Data parse, log on (not gated; the parse and closing the log)");
  const Timing logged = logTable.Measure(records->AsCase(true));
  std::printf("  log lines at n: %d, at 4n: %d; log on / log off at n: %.2f\n",
              records->LogLines(0), records->LogLines(1), logged.n / recordsMs);

  // The peer reads the records of (a) at n from the same text, written to a file.
  WriteAscii(files.data, records->InputAt(0));
  const PeerResult peer = MeasurePeer(files.data);
  std::printf("\nPeer: Python re over the records of (a) at n, the same text from a file\n");
  if (!peer.ran) {
    std::printf("  notice: python3 is missing or does not run; the peer is skipped\n");
  } else {
    const Expected& zop = records->FoundAt(0);
    const bool agree = peer.records == zop.count && peer.sum == zop.sum;
    std::printf("  %-38s %11.3f ms  (%lld records, sum %lld)\n", "zop, log off", recordsMs,
                static_cast<long long>(zop.count), static_cast<long long>(zop.sum));
    std::printf("  %-38s %11.3f ms  (%lld records, sum %lld)\n", "python3 data_peer.py (re)",
                peer.ms, static_cast<long long>(peer.records), static_cast<long long>(peer.sum));
    std::printf("  zop / python: %.2f; records and sum agree: %s\n", recordsMs / peer.ms,
                agree ? "yes" : "no");
    gates.push_back({"peer agrees on records and sum", agree, ""});
  }

  const CheckedType expression(kExpression, u"Expr");
  PrintRecursion(expression, {kDepths.begin(), kDepths.end()}, files);

  std::printf("\nResident memory over %d re-parses of a small input (child process)\n", kReparses);
  std::printf("  %-28s %9ld KiB\n", "after the 10th", resident.afterTenthKiB);
  std::printf("  %-28s %9ld KiB\n", "after the 1,000th", resident.afterLastKiB);
  std::printf("  %-28s %9ld KiB\n", "growth", resident.GrowthKiB());
  gates.push_back({"memory of 1,000 re-parses", resident.Within(),
                   "growth " + std::to_string(resident.GrowthKiB()) + " KiB, limit " +
                       std::to_string(kResidentGrowthLimitKiB) + " KiB"});

  std::printf("\nGates\n");
  int failed = 0;
  for (const Gate& gate : gates) {
    std::printf("  %-4s %-38s %s\n", gate.pass ? "PASS" : "FAIL", gate.name.c_str(),
                gate.detail.c_str());
    failed += gate.pass ? 0 : 1;
  }
  table.PrintSummary();
  std::printf("; gates failed: %d of %zu\n", failed, gates.size());
  return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  // The generator's way with text files and with its heap, as in zopGen.
  zop::PrepareHeapForHugePages();
  zop::InstallGeneratorTextFileSettings();
  const std::string option = argc == 2 ? argv[1] : "";
  if (argc > 2 || (argc == 2 && option != "--large" && option != "--lines")) {
    std::fprintf(stderr, "usage: data_bench [--large | --lines]\n");
    return 2;
  }
  return zop::bench::Main("data_bench", option == "--large" ? RunLarge : option == "--lines" ? RunLines : Run);
}
