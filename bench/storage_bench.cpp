// Storage benchmarks of a list variable: a flat list of three-member records and a list
// nested in a list, each appended, walked the way a loop walks it (first element, next
// element, the record stored back after each body run) and emptied, at n and 4n elements.
// This program replaces the global operator new and delete to count the heap the elements
// take: the bytes live after the appends and the allocations the appends make.
//
// Gates, per case: the total of the three phases grows at most 4.5 times from n to 4n;
// at 4n the elements take at most 64 heap bytes and 1 allocation each.

#include "BenchHarness.h"
#include "foundation/Text16.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/LoopMode.h"
#include "variables/LoopStack.h"
#include "variables/PatternSchemaLoop.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- counting heap --------------------------------------------------------------------

// Every operator new and delete of the process. Bytes live are what the allocator gives
// (malloc_usable_size), so rounding counts; its own chunk headers do not.
struct HeapCount {
  std::uint64_t calls = 0;
  std::uint64_t bytes = 0; // requested, over all calls
  std::int64_t live = 0;
};

constinit HeapCount heap;

void* Allocate(std::size_t size, std::size_t alignment) {
  void* p = nullptr;
  if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    p = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  else
    p = std::malloc(size ? size : 1);
  if (!p)
    return nullptr;
  ++heap.calls;
  heap.bytes += size;
  heap.live += static_cast<std::int64_t>(::malloc_usable_size(p));
  return p;
}

void Release(void* p) {
  if (!p)
    return;
  heap.live -= static_cast<std::int64_t>(::malloc_usable_size(p));
  std::free(p);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* p = Allocate(size, alignment))
    return p;
  throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

namespace {

using namespace zop;
using namespace zop::bench;

constexpr int kFlatElements = 1000000; // A: n elements
constexpr int kOuterElements = 1000;   // B: n = 1,000 x 1,000; 4n = 2,000 x 2,000
constexpr int kRuns = 3;               // per size, n and 4n alternating, each in a child
constexpr double kTargetBytes = 64; // heap bytes an element
constexpr double kTargetAllocations = 1;

// Member texts of 1 to 7 characters.
const std::array<std::u16string, 7> kTexts = {u"a", u"ab", u"abc", u"abcd", u"abcde", u"abcdef", u"abcdefg"};

int TextLength(std::int64_t element, int member) { return 1 + static_cast<int>((element + 3 * member) % 7); }

// What one run of a case measured, in its own child process.
struct Phases {
  double appendMs = 0;
  double walkMs = 0;
  double emptyMs = 0;
  std::int64_t elements = 0;
  std::uint64_t appendCalls = 0; // inside the list's appends
  std::uint64_t fillCalls = 0;   // the appends and the setting of the member texts
  std::int64_t liveBytes = 0;    // after the appends, more than before them
  std::uint64_t walkCalls = 0;
  std::int64_t leftBytes = 0; // after emptying, more than before the appends
  double Total() const { return appendMs + walkMs + emptyMs; }
};

// Counts the allocations of one call of work into calls.
template <class Work> void Counted(std::uint64_t& calls, Work&& work) {
  const std::uint64_t before = heap.calls;
  work();
  calls += heap.calls - before;
}

// Three string members; members entered in list with entry indices from first on.
struct TextMembers {
  TextMembers(CVariableZOPCategoryList& list, std::int32_t first) {
    for (std::size_t m = 0; m < variables.size(); ++m) {
      variables[m].SetEntryIndex(first + static_cast<std::int32_t>(m));
      variables[m].CreateValue();
      list.GetMembers().Insert(variables[m], u"");
    }
  }
  void Set(std::int64_t element) {
    for (int m = 0; m < 3; ++m)
      variables[m].SetParsedText(kTexts[TextLength(element, m) - 1]);
  }
  // The characters of the three texts of record; fails when one is missing.
  std::int64_t Read(const PinnedRecord& record) const {
    std::int64_t chars = 0;
    for (const CVariableZOPString& variable : variables) {
      const std::optional<std::u16string_view> text = record.Text(variable);
      if (!text)
        Fail("an element lacks a member text");
      chars += static_cast<std::int64_t>(text->size());
    }
    return chars;
  }
  static std::int64_t Expected(std::int64_t element) {
    return TextLength(element, 0) + TextLength(element, 1) + TextLength(element, 2);
  }

  std::array<CVariableZOPString, 3> variables = {CVariableZOPString(u"A"), CVariableZOPString(u"B"),
                                                 CVariableZOPString(u"C")};
};

// A loop over list as the interpreter runs one: body stands for the commands.
template <class Body> void RunLoop(CVariableZOPCategoryList& list, LoopStack& loops, Body&& body) {
  CPatternSchemaLoop loop;
  loop.firstList = &list;
  loop.loopMode = LoopMode::cmd_loop_mode_single;
  loops.push_back(&loop);
  bool ok = loop.Start(loops);
  while (ok && !loop.IsFinished()) {
    body(loop.firstRecord);
    loop.StoreCurrentElements();
    ok = loop.Next(loops);
  }
  loops.pop_back();
  if (!ok)
    Fail("a loop step failed");
}

// ---- A: a flat list -------------------------------------------------------------------

Phases FlatRun(int count) {
  CVariableZOPCategoryList items(u"items");
  items.SetEntryIndex(0);
  TextMembers members(items, 1);
  Phases p;
  const std::int64_t liveBefore = heap.live;

  Clock::time_point start = Clock::now();
  std::int64_t expected = 0;
  for (int i = 0; i < count; ++i) {
    Counted(p.fillCalls, [&] { members.Set(i); });
    Counted(p.appendCalls, [&] { items.AppendElementFromMembers(false); });
    expected += TextMembers::Expected(i);
  }
  p.appendMs = MsSince(start);
  p.fillCalls += p.appendCalls;
  p.liveBytes = heap.live - liveBefore;
  p.elements = static_cast<std::int64_t>(items.GetElements().size());
  if (p.elements != count)
    Fail(std::to_string(p.elements) + " elements appended, " + std::to_string(count) + " expected");

  LoopStack loops;
  std::int64_t walked = 0;
  std::int64_t chars = 0;
  const std::uint64_t callsBefore = heap.calls;
  start = Clock::now();
  RunLoop(items, loops, [&](const PinnedRecord& record) {
    chars += members.Read(record);
    ++walked;
  });
  p.walkMs = MsSince(start);
  p.walkCalls = heap.calls - callsBefore;
  if (walked != count || chars != expected)
    Fail("the walk found " + std::to_string(walked) + " elements of " + std::to_string(chars) +
         " characters, expected " + std::to_string(count) + " of " + std::to_string(expected));

  start = Clock::now();
  items.EmptyList(PositionPath{});
  p.emptyMs = MsSince(start);
  if (!items.GetElements().empty())
    Fail("elements are left after emptying the list");
  p.leftBytes = heap.live - liveBefore;
  return p;
}

// ---- B: a list nested in a list -------------------------------------------------------

// OUTER (NAME, INNER) with INNER a list of three texts; children are appended before
// their outer element, as the data parser does.
Phases NestedRun(int outerCount) {
  const int innerCount = outerCount;
  CVariableZOPCategoryList outer(u"outer");
  CVariableZOPString name(u"NAME");
  CVariableZOPCategoryList inner(u"INNER");
  outer.SetEntryIndex(0);
  name.SetEntryIndex(1);
  inner.SetEntryIndex(2);
  name.CreateValue();
  inner.SetEnclosingList(&outer);
  outer.GetMembers().Insert(name, u"");
  outer.GetMembers().Insert(inner, u"INNER");
  TextMembers members(inner, 3);
  Phases p;
  const std::int64_t liveBefore = heap.live;

  Clock::time_point start = Clock::now();
  std::int64_t expected = 0;
  std::int64_t child = 0;
  for (int o = 0; o < outerCount; ++o) {
    for (int i = 0; i < innerCount; ++i, ++child) {
      Counted(p.fillCalls, [&] { members.Set(child); });
      Counted(p.appendCalls, [&] { inner.AppendElementFromMembers(false); });
      expected += TextMembers::Expected(child);
    }
    Counted(p.fillCalls, [&] { name.SetParsedText(kTexts[TextLength(o, 0) - 1]); });
    Counted(p.appendCalls, [&] { outer.AppendElementFromMembers(false); });
    expected += TextLength(o, 0);
  }
  p.appendMs = MsSince(start);
  p.fillCalls += p.appendCalls;
  p.liveBytes = heap.live - liveBefore;
  p.elements = static_cast<std::int64_t>(outer.GetElements().size() + inner.GetElements().size());
  const std::int64_t count = static_cast<std::int64_t>(outerCount) * (innerCount + 1);
  if (p.elements != count)
    Fail(std::to_string(p.elements) + " elements appended, " + std::to_string(count) + " expected");

  LoopStack loops;
  std::int64_t walked = 0;
  std::int64_t chars = 0;
  const std::uint64_t callsBefore = heap.calls;
  start = Clock::now();
  RunLoop(outer, loops, [&](const PinnedRecord& record) {
    const std::optional<std::u16string_view> text = record.Text(name);
    if (!text)
      Fail("an outer element lacks its name");
    chars += static_cast<std::int64_t>(text->size());
    ++walked;
    RunLoop(inner, loops, [&](const PinnedRecord& child) {
      chars += members.Read(child);
      ++walked;
    });
  });
  p.walkMs = MsSince(start);
  p.walkCalls = heap.calls - callsBefore;
  if (walked != count || chars != expected)
    Fail("the walk found " + std::to_string(walked) + " elements of " + std::to_string(chars) +
         " characters, expected " + std::to_string(count) + " of " + std::to_string(expected));

  start = Clock::now();
  outer.EmptyList(PositionPath{});
  p.emptyMs = MsSince(start);
  if (!outer.GetElements().empty() || !inner.GetElements().empty())
    Fail("elements are left after emptying the lists");
  p.leftBytes = heap.live - liveBefore;
  return p;
}

// ---- measuring ------------------------------------------------------------------------

struct Case {
  std::string name;
  std::array<std::string, 2> sizes; // n and 4n, in words
  std::function<Phases(int)> run;   // 0 for n, 1 for 4n
};

struct Result {
  std::array<Phases, 2> median; // per size, each phase's median
  double ratio = 0;             // median of the total's ratios of neighbouring runs
};

double MedianOf(const std::vector<Phases>& runs, double Phases::*field) {
  std::vector<double> values;
  for (const Phases& p : runs)
    values.push_back(p.*field);
  return Median(values);
}

Result Measure(const Case& c) {
  std::array<std::vector<Phases>, 2> runs;
  std::vector<double> ratios;
  for (int i = 0; i < kRuns; ++i) {
    for (int s = 0; s < 2; ++s)
      runs[s].push_back(InChild<Phases>([&c, s] { return c.run(s); }));
    ratios.push_back(runs[1].back().Total() / runs[0].back().Total());
  }
  Result r;
  for (int s = 0; s < 2; ++s) {
    r.median[s] = runs[s].back(); // the counts are the same in every run
    r.median[s].appendMs = MedianOf(runs[s], &Phases::appendMs);
    r.median[s].walkMs = MedianOf(runs[s], &Phases::walkMs);
    r.median[s].emptyMs = MedianOf(runs[s], &Phases::emptyMs);
  }
  r.ratio = Median(ratios);
  return r;
}

double PerElement(double value, const Phases& p) { return value / static_cast<double>(p.elements); }

void Print(const Case& c, const Result& r) {
  const Phases& n = r.median[0];
  const Phases& fourN = r.median[1];
  std::printf("\n%s\n", c.name.c_str());
  std::printf("  n = %s, 4n = %s\n", c.sizes[0].c_str(), c.sizes[1].c_str());
  std::printf("  %-34s %12s %12s %7s\n", "phase", "t(n) ms", "t(4n) ms", "ratio");
  const auto row = [](const char* name, double a, double b) {
    std::printf("  %-34s %12.1f %12.1f %7.2f\n", name, a, b, b / a);
  };
  row("append", n.appendMs, fourN.appendMs);
  row("walk (loop start, step, store)", n.walkMs, fourN.walkMs);
  row("empty (EmptyList)", n.emptyMs, fourN.emptyMs);
  std::printf("  %-34s %12.1f %12.1f %7.2f  (median of run pairs)\n", "total", n.Total(), fourN.Total(),
              r.ratio);
  std::printf("  %-34s %12.1f %12.1f\n", "heap bytes live / element", PerElement(n.liveBytes, n),
              PerElement(fourN.liveBytes, fourN));
  std::printf("  %-34s %12.2f %12.2f\n", "allocations in appends / element", PerElement(n.appendCalls, n),
              PerElement(fourN.appendCalls, fourN));
  std::printf("  %-34s %12.2f %12.2f\n", "  with setting the member texts", PerElement(n.fillCalls, n),
              PerElement(fourN.fillCalls, fourN));
  std::printf("  %-34s %12.2f %12.2f\n", "allocations in the walk / element", PerElement(n.walkCalls, n),
              PerElement(fourN.walkCalls, fourN));
  std::printf("  %-34s %12lld %12lld\n", "heap bytes left after emptying", static_cast<long long>(n.leftBytes),
              static_cast<long long>(fourN.leftBytes));
  std::fflush(stdout);
}

int Run() {
  std::printf("zop list storage benchmarks: median of %d runs per size, each in a child process;\n"
              "gate: total t(4n)/t(n) <= %.1f\n",
              kRuns, kLinearLimit);
  const std::vector<Case> cases = {
      {"A: flat list, records of 3 texts of 1 to 7 characters", {"1,000,000 elements", "4,000,000 elements"},
       [](int s) { return FlatRun(s == 0 ? kFlatElements : 4 * kFlatElements); }},
      {"B: nested list, outer elements (NAME, INNER) x inner elements of 3 texts",
       {"1,000 x 1,000", "2,000 x 2,000"},
       [](int s) { return NestedRun(s == 0 ? kOuterElements : 2 * kOuterElements); }},
  };
  struct Gate {
    std::string name;
    double value;
    double limit;
    int decimals;
  };
  std::vector<Gate> gates;
  for (const Case& c : cases) {
    const Result r = Measure(c);
    Print(c, r);
    const Phases& fourN = r.median[1];
    const std::string name = c.name.substr(0, c.name.find(':'));
    gates.push_back({name + ": total t(4n)/t(n)", r.ratio, kLinearLimit, 2});
    gates.push_back({name + ": heap bytes / element at 4n", PerElement(fourN.liveBytes, fourN), kTargetBytes, 1});
    gates.push_back({name + ": allocations in appends / element at 4n", PerElement(fourN.appendCalls, fourN),
                     kTargetAllocations, 2});
  }

  std::printf("\nGates\n");
  int failed = 0;
  for (const Gate& gate : gates) {
    const bool pass = gate.value <= gate.limit;
    std::printf("  %-4s %-48s %.*f (limit %.*f)\n", pass ? "PASS" : "FAIL", gate.name.c_str(), gate.decimals,
                gate.value, gate.decimals, gate.limit);
    failed += pass ? 0 : 1;
  }
  std::printf("\nSummary: gates failed: %d of %zu\n", failed, gates.size());
  return failed == 0 ? 0 : 1;
}

} // namespace

int main() { return zop::bench::Main("storage_bench", Run); }
