// List reordering benchmarks: Sort, Unify, Reverse and EmptyList on a flat list of
// (IDENTIFIER, INTEGER) records with random keys and on a list whose elements hold a
// nested list each, at n and 4n elements. Each run builds its list untimed, times the
// one operation and checks the result. Last, the instance report of a parsed list
// instance of n records.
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

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace zop;
using namespace zop::bench;

constexpr int kFlat = 100000; // n of the flat list
constexpr int kOuter = 1000;  // n of the nested list: outer elements of kInner each
constexpr int kInner = 100;
// n log n from 10^5 to 4 x 10^5 alone gives 4.48, so the gate of the linear benches
// would fail a correct sort on noise.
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
};

// Every key of member in list's order, as numbers or as texts.
void CheckOrdered(const CVariableZOPCategoryList& list, const CVariable& member, bool numeric, std::size_t from,
                  std::size_t to) {
  const ElementStore& store = list.GetElements();
  for (std::size_t i = from + 1; i < to; ++i) {
    const std::optional<std::u16string_view> a = store.Record(i - 1).FindText(member);
    const std::optional<std::u16string_view> b = store.Record(i).FindText(member);
    if (!a || !b)
      Fail("an element lost its key");
    if (numeric ? Number(*a) > Number(*b) : *a > *b)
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

double Time(bool nested, int count, const KeyOf& keyOf, const Operation& operation,
            const Check& check) {
  Lists lists(nested);
  lists.Fill(count, nested ? kInner : 0, keyOf);
  const Clock::time_point start = Clock::now();
  operation(lists, count);
  const double ms = MsSince(start);
  check(lists, count);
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

int Run() {
  std::printf("zop list reordering benchmarks: median of %d runs per size; gate: t(4n)/t(n) <= %.1f\n",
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

  struct Row {
    const char* name;
    bool nested;
    KeyOf keyOf;
    Operation operation;
    Check check;
  };
  const std::vector<Row> rows = {
      {"flat: SORT by INTEGER", false, Random, sortByValue, sortedByValue},
      {"flat: SORT by IDENTIFIER", false, Random, sortByName, sortedByName},
      {"flat: UNIFY, n/2 keys twice", false, distinctPairs, unify,
       [](const Lists& l, int count) { CheckCount(l.outer, count / 2); }},
      {"flat: UNIFY, all keys equal", false, allEqual, unify, [](const Lists& l, int) { CheckCount(l.outer, 1); }},
      {"flat: REVERSE", false, Random, reverse, unchangedCount},
      {"flat: EMPTY", false, Random, empty, emptied},
      {"nested: SORT outer by INTEGER", true, Random, sortByValue,
       [](const Lists& l, int count) {
         CheckCount(l.outer, count);
         CheckOrdered(l.outer, l.value, true, 0, count);
         CheckCount(*l.inner, static_cast<std::size_t>(count) * kInner);
       }},
      {"nested: SORT each inner list", true, Random,
       [](Lists& l, int count) {
         PositionPath parent;
         for (int o = 0; o < count; ++o) {
           parent.indices = {o};
           l.inner->Sort(parent, l.n.get(), ListSortMode::Integer);
         }
       },
       [](const Lists& l, int count) {
         CheckCount(*l.inner, static_cast<std::size_t>(count) * kInner);
         for (int o = 0; o < count; ++o)
           CheckOrdered(*l.inner, *l.n, true, static_cast<std::size_t>(o) * kInner,
                        static_cast<std::size_t>(o + 1) * kInner);
       }},
      {"nested: UNIFY outer, n/2 keys twice", true, distinctPairs, unify,
       [](const Lists& l, int count) {
         CheckCount(l.outer, count / 2);
         CheckCount(*l.inner, static_cast<std::size_t>(count / 2) * kInner);
       }},
      {"nested: REVERSE outer", true, Random, reverse,
       [](const Lists& l, int count) {
         CheckCount(l.outer, count);
         CheckCount(*l.inner, static_cast<std::size_t>(count) * kInner);
       }},
      {"nested: EMPTY outer", true, Random, empty, emptied},
  };

  std::printf("\nflat: n elements; nested: n outer elements of %d inner each\n", kInner);
  std::printf("  %-38s %-12s %11s %11s %7s  %s\n", "case", "n", "t(n) ms", "t(4n) ms", "ratio", "gate");
  int failed = 0;
  for (const Row& row : rows) {
    const int base = row.nested ? kOuter : kFlat;
    const Timing t = MedianMs({row.name, "", [&row, base](int s) {
                                 return Time(row.nested, s == 0 ? base : 4 * base, row.keyOf, row.operation,
                                             row.check);
                               }});
    const bool pass = t.Ratio() <= kGrowthLimit;
    std::printf("  %-38s %-12s %11.3f %11.3f %7.2f  %s\n", row.name, row.nested ? "1,000 x 100" : "100,000", t.n,
                t.fourN, t.Ratio(), pass ? "PASS" : "FAIL");
    std::fflush(stdout);
    if (!pass)
      ++failed;
  }
  {
    const char* name = "instance report (WriteInstanceDump)";
    const Timing t = MedianMs({name, "", [](int s) { return InstanceDumpMs(s == 0 ? kFlat : 4 * kFlat); }});
    const bool pass = t.Ratio() <= kGrowthLimit;
    std::printf("  %-38s %-12s %11.3f %11.3f %7.2f  %s\n", name, "100,000", t.n, t.fourN, t.Ratio(),
                pass ? "PASS" : "FAIL");
    if (!pass)
      ++failed;
  }
  std::printf("\nSummary: %s\n", failed == 0 ? "every gate passed" : "a gate failed");
  return failed == 0 ? 0 : 1;
}

} // namespace

int main() { return Main("lists_bench", Run); }
