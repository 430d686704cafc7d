// List benchmarks on (IDENTIFIER, INTEGER) records with random keys, at two sets of sizes:
// n = 10^4 with 4 nested elements under each outer one, and n = 10^5 with 10^3 outer
// elements of 10^2 nested ones. Sort, Unify, Reverse and EmptyList on the flat and the
// nested list, the list assignment A = B, and the instance report of a parsed list
// instance. Each run builds its lists untimed, times the one operation and checks the
// result; each case runs in a process of its own. First, without a gate, one zopGen run
// per size of the smaller set that loads the records from a data file, sorts them and
// writes them to a file, with its wall time and peak memory.
//
// Gate, per case: t(4n)/t(n) <= 5 (n log n). Exits non-zero when a gate or a check fails.

#include "BenchHarness.h"
#include "foundation/Text16.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "types/TypeParser.h"
#include "types/TypeSchema.h"
#include "types/VREntity.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListReorder.h"
#include "variables/ListVariable.h"
#include "variables/PositionPath.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef ZOP_GEN_PATH
#error "ZOP_GEN_PATH must name the zopGen executable"
#endif

namespace {

using namespace zop;
using namespace zop::bench;

// n log n from 10^5 to 4 x 10^5 alone gives 4.48 (4.60 from 10^4), so the gate of the
// linear benches would fail a correct sort on noise.
constexpr double kGrowthLimit = 5.0;

// A fixed pseudo-random sequence, so that n and 4n see keys alike.
class Keys {
public:
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }

private:
  std::uint64_t state_ = 42;
};

// Six lower-case letters of value.
std::u16string Identifier(std::uint32_t value) {
  std::u16string text(6, u'a');
  for (char16_t& c : text) {
    c = static_cast<char16_t>(u'a' + value % 26);
    value /= 26;
  }
  return text;
}

long long Number(std::u16string_view text) {
  long long value = 0;
  bool negative = !text.empty() && text[0] == u'-';
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i)
    value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

// The key of outer element o; keys is the run's random sequence.
using KeyOf = std::function<std::uint32_t(int o, Keys& keys)>;

// OUTER (name, value) with, when nested, INNER (n) under each element.
struct Lists {
  explicit Lists(bool nested) {
    outer.SetEntryIndex(0);
    name.SetEntryIndex(1);
    value.SetEntryIndex(2);
    name.CreateValue();
    value.CreateValue();
    outer.GetMembers().Insert(name, u"");
    outer.GetMembers().Insert(value, u"");
    if (!nested)
      return;
    inner = std::make_unique<CVariableZOPCategoryList>(u"outer:inner");
    n = std::make_unique<CVariableZOPInteger>(u"outer:inner:n");
    inner->SetEntryIndex(3);
    n->SetEntryIndex(4);
    n->CreateValue();
    inner->SetEnclosingList(&outer);
    outer.GetMembers().Insert(*inner, u"INNER");
    inner->GetMembers().Insert(*n, u"");
  }

  // count outer elements with keys from keyOf, and innerCount children each (appended
  // before their outer element, as the data parser does).
  void Fill(int count, int innerCount, const KeyOf& keyOf) {
    inners = innerCount;
    Keys keys;
    for (int o = 0; o < count; ++o) {
      for (int i = 0; i < innerCount; ++i) {
        n->SetParsedText(ToText(static_cast<long long>(keys.Next() % 1000)));
        inner->AppendElementFromMembers(false);
      }
      const std::uint32_t key = keyOf(o, keys);
      name.SetParsedText(Identifier(key));
      value.SetParsedText(ToText(static_cast<long long>(key % 2000001) - 1000000));
      outer.AppendElementFromMembers(false);
    }
  }

  CVariableZOPCategoryList outer{u"outer"};
  CVariableZOPIdentifier name{u"outer:name"};
  CVariableZOPInteger value{u"outer:value"};
  std::unique_ptr<CVariableZOPCategoryList> inner;
  std::unique_ptr<CVariableZOPInteger> n;
  int inners = 0; // nested elements under each outer one
};

// Every key of member in list's order, as numbers or as texts.
void CheckOrdered(const CVariableZOPCategoryList& list, const CVariable& member, bool numeric, std::size_t from,
                  std::size_t to) {
  const ElementStore& store = list.GetElements();
  std::u16string scratchA, scratchB;
  for (std::size_t i = from + 1; i < to; ++i) {
    const std::optional<StoredText> keyA = store.Record(i - 1).FindText(member);
    const std::optional<StoredText> keyB = store.Record(i).FindText(member);
    if (!keyA || !keyB)
      Fail("an element lost its key");
    const std::u16string_view a = keyA->View(scratchA), b = keyB->View(scratchB);
    if (numeric ? Number(a) > Number(b) : a > b)
      Fail("the list is not sorted");
  }
}

void CheckCount(const CVariableZOPCategoryList& list, std::size_t expected) {
  if (list.GetElements().size() != expected)
    Fail(std::to_string(list.GetElements().size()) + " elements, " + std::to_string(expected) + " expected");
}

std::uint32_t Random(int, Keys& keys) { return keys.Next(); }

// One operation on a fresh list; gives its milliseconds after checking the result.
using Operation = std::function<void(Lists&, int count)>;
using Check = std::function<void(const Lists&, int count)>;

double Time(int count, int inners, const KeyOf& keyOf, const Operation& operation, const Check& check) {
  Lists lists(inners > 0);
  lists.Fill(count, inners, keyOf);
  const Clock::time_point start = Clock::now();
  operation(lists, count);
  const double ms = MsSince(start);
  check(lists, count);
  return ms;
}

// Same records in the same order.
void CheckSameRecords(const Lists& target, const Lists& source) {
  const ElementStore& a = target.outer.GetElements();
  const ElementStore& b = source.outer.GetElements();
  if (a.size() != b.size())
    Fail("A = B: " + std::to_string(a.size()) + " elements, " + std::to_string(b.size()) + " expected");
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a.Record(i).FindText(target.name) != b.Record(i).FindText(source.name) ||
        a.Record(i).FindText(target.value) != b.Record(i).FindText(source.value))
      Fail("A = B: element " + std::to_string(i) + " differs from the source");
}

// A = B outside any loop: B of count records, A holding held records of other keys.
double AssignMs(int count, int held) {
  Lists source(false), target(false);
  source.Fill(count, 0, Random);
  target.Fill(held, 0, [](int o, Keys&) { return static_cast<std::uint32_t>(o) * 31u + 5u; });
  const Clock::time_point start = Clock::now();
  const bool assigned = target.outer.AssignList(source.outer, nullptr);
  const double ms = MsSince(start);
  if (!assigned)
    Fail("A = B refused lists of the same members");
  CheckSameRecords(target, source);
  return ms;
}

// The instance report of a parsed list instance of count (IDENTIFIER, INTEGER) records,
// in a child process with the console text thrown away; only the report is timed.
double InstanceDumpMs(int count) {
  return InChild<double>([count] {
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
      Fail("cannot silence standard output");
    ::close(fd);
    SetConsoleOutputMode(false);
    InitMessageParameters();
    TheRunState().LogFileSetting = kNo;
    const std::u16string typeText = u"$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                                    u"::T = ::LIST{ name::IDENTIFIER value::INTEGER }\n$\n$END ZOP VERSION=\"1.0.0\"$\n";
    CVREntity caller;
    std::unique_ptr<CTypeSchema> type;
    std::u16string root;
    if (!CTypeParser().ParseTypeStream(1, typeText, type, caller, u"BenchType") || !type || !type->Check(root))
      Fail("the list type does not parse or check");
    Keys keys;
    std::u16string text;
    for (int i = 0; i < count; ++i) {
      const std::uint32_t key = keys.Next();
      text += Identifier(key) + u" " + ToText(static_cast<long long>(key % 1000)) + u"\n";
    }
    CTypeSchema data;
    data.CopyFrom(*type);
    data.SetDataSource(u"", u"/tmp/data.txt", u"data.txt");
    if (!data.CreateInstance(u"I"))
      Fail("no instance");
    data.GetInput().SetText(text, 0);
    if (!data.ParseCreateInstanceFromType(caller, u"data.txt", root, u"I"))
      Fail("the list data does not parse");
    data.SetName(root);
    const Clock::time_point start = Clock::now();
    const std::u16string report = data.WriteInstanceDump();
    const double ms = MsSince(start);
    // A header, the list's record and two records an element at the least.
    if (report.size() < static_cast<std::size_t>(count) * 2 * 8)
      Fail("the report is too short: " + std::to_string(report.size()) + " units");
    return ms;
  });
}

// ---- one zopGen run ---------------------------------------------------------------------

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  if (!(file << text) || !file.flush())
    Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

struct GenRun {
  double ms = 0;
  long peakKiB = 0; // the child's ru_maxrss
};

// zopGen loads count records with random keys through a TYPE, sorts them by the INTEGER
// member and writes them to out.txt; the file is checked. Standard input is /dev/null and
// the console goes to a file; in a session of its own, so a run that ends with messages
// does not wait for a key.
GenRun SortWithZopGen(int count) {
  const TempFolder folder;
  WriteFile(folder / "Items.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                                  "::Items = ::LIST{ name::IDENTIFIER value::INTEGER }\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
  std::string data;
  Keys keys;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t key = keys.Next();
    data += Ascii(Identifier(key)) + " " + std::to_string(static_cast<long long>(key % 2000001) - 1000000) + "\n";
  }
  WriteFile(folder / "items.txt", data);
  WriteFile(folder / "m.zop", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m()$\n$d :: ZOP:DIRECTORY$\n"
                              "$::Items :: ZOP:TYPE = d:FILE(\"Items.zdt\")$\n$items :: Items = d:FILE(\"items.txt\")$\n"
                              "$ZOP:LIST:SORT(items, items:value)$\n$out :: STREAM$\n$BEGIN ALL items$\n"
                              "$out += \"$items:name$ $items:value$\\n\"$\n$END ALL items$\n$d:FILE(\"out.txt\") = out$\n"
                              "$END MAIN m()$\n$END ZOP VERSION=\"1.0.0\"$\n");

  std::string program = ZOP_GEN_PATH, script = "m.zop", overwrite = "-zop_overwrite=yes";
  std::array<char*, 4> argv = {program.data(), script.data(), overwrite.data(), nullptr};
  std::vector<char*> env = CleanEnvironment();
  std::string regression = "zop_regression_test=yes";
  env.insert(env.end() - 1, regression.data());
  const std::string console = folder / "console.txt";
  const ChildRun child = RunChild(argv.data(), env.data(), folder / "", console);
  const GenRun run{child.ms, child.peakKiB};
  const int status = child.status;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail("zopGen failed to sort " + std::to_string(count) + " records; it printed:\n" +
         ReadFile(console).substr(0, 3000));

  const std::string out = ReadFile(folder / "out.txt");
  std::istringstream lines(out);
  std::string name;
  long long value = 0, previous = -2000000;
  int read = 0;
  while (lines >> name >> value) {
    if (value < previous)
      Fail("zopGen's output is not sorted at line " + std::to_string(read + 1));
    previous = value;
    ++read;
  }
  if (read != count)
    Fail("zopGen wrote " + std::to_string(read) + " records, " + std::to_string(count) + " expected");
  return run;
}

// ---- the table ----------------------------------------------------------------------------

// One set of sizes: n of the flat list, and n of the outer list with inners nested
// elements under each. Small lists are noisier, so a set takes rounds of the harness's
// runs and reports the round of the median ratio. A set without extras runs only the
// cases every set has.
struct SizeSet {
  int flat;
  int outer;
  int inners;
  int rounds;
  bool extras;
};

// 12345678 as "12,345,678".
std::string Grouped(long long value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

Timing MedianRound(const Case& c, int rounds) {
  std::vector<Timing> timings;
  for (int r = 0; r < rounds; ++r)
    timings.push_back(MedianMs(c));
  std::sort(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) { return a.Ratio() < b.Ratio(); });
  return timings[timings.size() / 2];
}

int Run() {
  const SizeSet sets[] = {{10000, 10000, 4, 5, false}, {100000, 1000, 100, 1, true}};
  std::printf("zop list benchmarks: median of %d runs per size (rounds of them at the small sizes); "
              "gate: t(4n)/t(n) <= %.1f\n",
              kRepetitions, kGrowthLimit);
  const PositionPath top;
  const auto distinctPairs = [](int o, Keys&) { return static_cast<std::uint32_t>((o / 2) * 7919u); };
  const auto allEqual = [](int, Keys&) { return 7u; };
  const Check sortedByValue = [](const Lists& l, int count) {
    CheckCount(l.outer, count);
    CheckOrdered(l.outer, l.value, true, 0, count);
  };
  const Check sortedByName = [](const Lists& l, int count) {
    CheckCount(l.outer, count);
    CheckOrdered(l.outer, l.name, false, 0, count);
  };
  const Check unchangedCount = [](const Lists& l, int count) { CheckCount(l.outer, count); };
  const Check emptied = [](const Lists& l, int) {
    CheckCount(l.outer, 0);
    if (l.inner)
      CheckCount(*l.inner, 0);
  };
  const Operation sortByValue = [&top](Lists& l, int) { l.outer.Sort(top, &l.value, ListSortMode::Integer); };
  const Operation sortByName = [&top](Lists& l, int) { l.outer.Sort(top, &l.name, ListSortMode::Text); };
  const Operation unify = [&top](Lists& l, int) { l.outer.Unify(top, &l.value, ListSortMode::Integer); };
  const Operation reverse = [&top](Lists& l, int) { l.outer.Reverse(top); };
  const Operation empty = [&top](Lists& l, int) { l.outer.EmptyList(top); };

  const Operation sortEachInner = [](Lists& l, int count) {
    PositionPath parent;
    for (int o = 0; o < count; ++o) {
      parent.indices = {o};
      l.inner->Sort(parent, l.n.get(), ListSortMode::Integer);
    }
  };
  const Check eachInnerSorted = [](const Lists& l, int count) {
    const std::size_t m = static_cast<std::size_t>(l.inners);
    CheckCount(*l.inner, static_cast<std::size_t>(count) * m);
    for (std::size_t o = 0; o < static_cast<std::size_t>(count); ++o)
      CheckOrdered(*l.inner, *l.n, true, o * m, (o + 1) * m);
  };

  // run gets the set and n or 4n of the flat list, or of the outer list when nested.
  struct Row {
    const char* name;
    bool nested;
    bool extra; // only in sets with extras
    std::function<double(const SizeSet&, int count)> run;
  };
  const auto onFlat = [](KeyOf keyOf, Operation operation, Check check) {
    return [=](const SizeSet&, int count) { return Time(count, 0, keyOf, operation, check); };
  };
  const auto onNested = [](KeyOf keyOf, Operation operation, Check check) {
    return [=](const SizeSet& set, int count) { return Time(count, set.inners, keyOf, operation, check); };
  };
  const std::vector<Row> rows = {
      {"flat: SORT by INTEGER", false, false, onFlat(Random, sortByValue, sortedByValue)},
      {"flat: SORT by IDENTIFIER", false, false, onFlat(Random, sortByName, sortedByName)},
      {"flat: UNIFY, n/2 keys twice", false, false,
       onFlat(distinctPairs, unify, [](const Lists& l, int count) { CheckCount(l.outer, count / 2); })},
      {"flat: UNIFY, all keys equal", false, false,
       onFlat(allEqual, unify, [](const Lists& l, int) { CheckCount(l.outer, 1); })},
      {"flat: REVERSE", false, false, onFlat(Random, reverse, unchangedCount)},
      {"flat: EMPTY", false, false, onFlat(Random, empty, emptied)},
      {"flat: A = B, A empty", false, false, [](const SizeSet&, int count) { return AssignMs(count, 0); }},
      {"flat: A = B, A of n/4 others", false, false,
       [](const SizeSet&, int count) { return AssignMs(count, count / 4); }},
      {"nested: SORT outer by INTEGER", true, false, onNested(Random, sortByValue, [](const Lists& l, int count) {
         CheckCount(l.outer, count);
         CheckOrdered(l.outer, l.value, true, 0, count);
         CheckCount(*l.inner, static_cast<std::size_t>(count) * l.inners);
       })},
      {"nested: SORT each inner list", true, true, onNested(Random, sortEachInner, eachInnerSorted)},
      {"nested: UNIFY outer, n/2 keys twice", true, true, onNested(distinctPairs, unify, [](const Lists& l, int count) {
         CheckCount(l.outer, count / 2);
         CheckCount(*l.inner, static_cast<std::size_t>(count / 2) * l.inners);
       })},
      {"nested: REVERSE outer", true, true, onNested(Random, reverse, [](const Lists& l, int count) {
         CheckCount(l.outer, count);
         CheckCount(*l.inner, static_cast<std::size_t>(count) * l.inners);
       })},
      {"nested: EMPTY outer", true, true, onNested(Random, empty, emptied)},
      {"instance report (WriteInstanceDump)", false, false,
       [](const SizeSet&, int count) { return InstanceDumpMs(count); }},
  };

  // First, while this process is small: a child's ru_maxrss starts from the peak of the
  // process it was started from.
  std::printf("\nzopGen: load n records through a TYPE, SORT by INTEGER, write them to a file (one run, no gate)\n");
  std::printf("  %-12s %11s %14s\n", "n", "wall ms", "peak RSS MiB");
  for (int count : {sets[0].flat, 4 * sets[0].flat}) {
    const GenRun run = SortWithZopGen(count);
    std::printf("  %-12s %11.1f %14.1f\n", Grouped(count).c_str(), run.ms, run.peakKiB / 1024.0);
  }

  int failed = 0;
  for (const SizeSet& set : sets) {
    const std::string flatSize = Grouped(set.flat);
    const std::string nestedSize = Grouped(set.outer) + " x " + std::to_string(set.inners);
    std::printf("\nflat: n = %s elements; nested: n = %s outer elements of %d nested each\n", flatSize.c_str(),
                Grouped(set.outer).c_str(), set.inners);
    if (set.rounds > 1)
      std::printf("(the round of the median ratio of %d rounds)\n", set.rounds);
    std::printf("  %-38s %-12s %11s %11s %7s  %s\n", "case", "n", "t(n) ms", "t(4n) ms", "ratio", "gate");
    for (const Row& row : rows) {
      if (row.extra && !set.extras)
        continue;
      const int base = row.nested ? set.outer : set.flat;
      // A case of its own process: the heap an earlier case leaves behind (one that copies
      // through many small blocks, say) would otherwise slow the next one's larger size.
      const Timing t = InChild<Timing>([&row, &set, base] {
        return MedianRound({row.name, "", [&row, &set, base](int s) { return row.run(set, s == 0 ? base : 4 * base); }},
                           set.rounds);
      });
      const bool pass = t.Ratio() <= kGrowthLimit;
      std::printf("  %-38s %-12s %11.3f %11.3f %7.2f  %s\n", row.name, (row.nested ? nestedSize : flatSize).c_str(),
                  t.n, t.fourN, t.Ratio(), pass ? "PASS" : "FAIL");
      std::fflush(stdout);
      if (!pass)
        ++failed;
    }
  }

  std::printf("\nSummary: %s\n", failed == 0 ? "every gate passed" : "a gate failed");
  return failed == 0 ? 0 : 1;
}

} // namespace

int main() { return Main("lists_bench", Run); }
