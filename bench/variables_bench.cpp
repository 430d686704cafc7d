// Variable benchmarks: appending to a top-level and a nested list and undoing a parse
// attempt after them, dropping instance members from a variable table by prefix, and the
// memory of a table of many variables.
//
// Prints medians and the growth t(4n)/t(n); exits non-zero only when something fails,
// never because of a timing.

#include "BenchHarness.h"
#include "foundation/Text16.h"
#include "tests/support/NestedList.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/VariableTable.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace zop;
using namespace zop::bench;

constexpr int kElements = 100000;       // n: elements of a list, keys dropped from a table
constexpr int kChildrenPerElement = 10; // nested elements under each outer one
constexpr int kAttemptElements = 1000;  // elements appended by the undone attempt
constexpr int kTableVariables = 100000; // owned variables of the memory case
constexpr long kResidentGrowthLimitKiB = 100L * 1000 * 1000 / 1024; // 100 MB

// Index into the per-size data: 0 is n, 1 is 4n.
constexpr std::array<int, 2> kScale = {1, 4};

const std::u16string kText = u"element text";


// ---- child processes ------------------------------------------------------------------


// ---- lists ----------------------------------------------------------------------------

// The list's elements hold count permanent elements, the last at count - 1.
void CheckElements(const CVariableZOPCategoryList& list, int count) {
  const ElementStore& elements = list.GetElements();
  if (elements.size() != static_cast<std::size_t>(count))
    Fail(std::to_string(elements.size()) + " elements in the list, " + std::to_string(count) +
         " expected");
  if (count > 0 && (elements.rbegin()->first.IsTentative() ||
                    elements.rbegin()->first.indices.back() != count - 1))
    Fail("unexpected last element in the list");
  if (list.OpenAttemptCount() != 0)
    Fail("an attempt is still open");
}

// A top-level list with one string member.
struct FlatList {
  FlatList() {
    name.SetEntryIndex(0);
    name.CreateValue();
    items.GetMembers().Insert(name, u"");
  }
  void Append(bool tentative) {
    name.SetParsedText(kText);
    items.AppendElementFromMembers(tentative);
  }
  void Fill(int count) {
    for (int i = 0; i < count; ++i)
      Append(false);
  }

  CVariableZOPCategoryList items{u"items"};
  CVariableZOPString name{u"NAME"};
};

// items (NAME, SUB) with SUB a list of VALUE, as the list tests build it.
struct NestedList : test::NestedList {
  // outer elements, each after its children.
  void Append(int outer, bool tentative) {
    for (int i = 0; i < outer; ++i) {
      for (int c = 0; c < kChildrenPerElement; ++c)
        AppendSub(kText, tentative);
      AppendItem(kText, tentative);
    }
  }
  void Fill(int children) { Append(children / kChildrenPerElement, false); }
  void Check(int children) const {
    CheckElements(items, children / kChildrenPerElement);
    CheckElements(sub, children);
  }
};

double FlatAppendMs(int count) {
  FlatList list;
  const Clock::time_point start = Clock::now();
  list.Fill(count);
  const double ms = MsSince(start);
  CheckElements(list.items, count);
  return ms;
}

// Undoes an attempt of kAttemptElements appended after the count permanent elements of
// list; the list is as it was afterwards.
double FlatUndoMs(FlatList& list, int count) {
  list.items.OpenAttempt();
  for (int i = 0; i < kAttemptElements; ++i)
    list.Append(true);
  if (list.items.GetElements().size() != static_cast<std::size_t>(count + kAttemptElements))
    Fail("the attempt's elements are missing");
  const Clock::time_point start = Clock::now();
  list.items.RemoveTentativeElements();
  const double ms = MsSince(start);
  CheckElements(list.items, count);
  return ms;
}

double NestedAppendMs(int children) {
  NestedList list;
  const Clock::time_point start = Clock::now();
  list.Fill(children);
  const double ms = MsSince(start);
  list.Check(children);
  return ms;
}

// An attempt open on both lists holds kAttemptElements children under their outer
// elements; undoing the outer one takes the children along, the nested one closes. The
// list is as it was afterwards.
double NestedUndoMs(NestedList& list, int children) {
  list.items.OpenAttempt();
  list.sub.OpenAttempt();
  list.Append(kAttemptElements / kChildrenPerElement, true);
  if (list.sub.GetElements().size() != static_cast<std::size_t>(children + kAttemptElements))
    Fail("the attempt's elements are missing");
  const Clock::time_point start = Clock::now();
  list.items.RemoveTentativeElements();
  list.sub.RemoveTentativeElements();
  const double ms = MsSince(start);
  list.Check(children);
  return ms;
}

// The list of each size, filled on first use and kept for every run.
template <class List> List& Filled(std::unique_ptr<List>& list, int count) {
  if (!list) {
    list = std::make_unique<List>();
    list->Fill(count);
  }
  return *list;
}

// ---- the variable table ---------------------------------------------------------------

// Instance members for a table of 2 * count keys: the first count under INST, the rest
// under OTHER. The table refers to them, so they outlive it.
struct InstanceMembers {
  explicit InstanceMembers(int count) {
    for (int i = 0; i < 2 * count; ++i) {
      const std::u16string name = u"M" + ToText(i % count);
      variables.push_back(std::make_unique<CVariableZOPString>(name));
      variables.back()->CreateValue();
      variables.back()->SetDeclared(true);
      keys.push_back((i < count ? u"main.zop@INST:" : u"main.zop@OTHER:") + name);
    }
  }
  std::vector<std::unique_ptr<CVariableZOPString>> variables;
  std::vector<std::u16string> keys;
};

double RemoveByPrefixMs(const InstanceMembers& members) {
  VariableTable table;
  for (std::size_t i = 0; i < members.keys.size(); ++i)
    table.AddInstanceVariable(members.keys[i], *members.variables[i]);
  const Clock::time_point start = Clock::now();
  table.RemoveByPrefix(u"INST");
  const double ms = MsSince(start);
  CachedIndex dropped, kept;
  if (table.GetEntryCount() != members.keys.size() / 2 ||
      table.Find(dropped, members.keys.front()) ||
      table.Find(kept, members.keys.back()) != members.variables.back().get())
    Fail("RemoveByPrefix left " + std::to_string(table.GetEntryCount()) + " entries of " +
         std::to_string(members.keys.size()));
  return ms;
}

// ---- memory ---------------------------------------------------------------------------

struct Resident {
  long beforeKiB = 0;
  long afterKiB = 0;
  long GrowthKiB() const { return afterKiB - beforeKiB; }
  bool Within() const { return GrowthKiB() < kResidentGrowthLimitKiB; }
};

// Runs in a child of its own: its heap has nothing freed to reuse.
Resident ResidentOfTable() {
  Resident r;
  r.beforeKiB = ResidentKiB();
  VariableTable table;
  for (int i = 0; i < kTableVariables; ++i) {
    const std::u16string name = u"V" + ToText(i);
    auto variable = std::make_unique<CVariableZOPString>(name);
    variable->CreateValue();
    table.Add(u"main.zop@" + name, std::move(variable));
  }
  r.afterKiB = ResidentKiB();
  if (table.GetEntryCount() != static_cast<std::size_t>(kTableVariables))
    Fail("the table holds " + std::to_string(table.GetEntryCount()) + " variables");
  return r;
}

// ---- the run --------------------------------------------------------------------------

int Run() {
  std::printf("zop variable benchmarks: median of %d runs, linear when t(4n)/t(n) of neighbouring runs <= %.1f\n",
              kRepetitions, kLinearLimit);

  // Memory first, before the cases leave freed blocks behind for the child to reuse.
  const Resident resident = InChild<Resident>(&ResidentOfTable);

  // 1. A top-level list, n = 100,000 elements.
  ScalingTable table(16);
  table.PrintHeader("Top-level list (CVariableZOPCategoryList, one string member)");
  table.Measure({"append permanent elements", "100,000 elems",
                 [](int s) { return FlatAppendMs(kElements * kScale[s]); }});
  std::array<std::unique_ptr<FlatList>, 2> flat;
  table.Measure({"undo an attempt of 1,000 after n", "100,000 elems", [&flat](int s) {
                   const int count = kElements * kScale[s];
                   return FlatUndoMs(Filled(flat[s], count), count);
                 }});
  flat = {};

  // 2. A nested list, n = 100,000 children, 10 under each outer element.
  table.PrintHeader("Nested list (10 children per outer element)");
  table.Measure({"append children, then outer element", "100,000 children",
                 [](int s) { return NestedAppendMs(kElements * kScale[s]); }});
  std::array<std::unique_ptr<NestedList>, 2> nested;
  table.Measure({"undo an attempt of 1,000 children", "100,000 children", [&nested](int s) {
                   const int children = kElements * kScale[s];
                   return NestedUndoMs(Filled(nested[s], children), children);
                 }});
  nested = {};

  // 3. Dropping n of 2n instance members.
  {
    const std::array<InstanceMembers, 2> members = {InstanceMembers(kElements),
                                                    InstanceMembers(4 * kElements)};
    table.PrintHeader("Variable table (RemoveByPrefix \"INST\", n of 2n keys dropped)");
    table.Measure({"RemoveByPrefix, instance members", "100,000 keys",
                   [&members](int s) { return RemoveByPrefixMs(members[s]); }});
  }

  // 4. Memory, measured above.
  std::printf("\nResident memory of a variable table (child process)\n");
  std::printf("  %-28s %9ld KiB\n", "before", resident.beforeKiB);
  std::printf("  %-28s %9ld KiB\n", "after 100,000 variables", resident.afterKiB);
  std::printf("  %-28s %9ld KiB  (%.0f bytes a variable)\n", "growth", resident.GrowthKiB(),
              resident.GrowthKiB() * 1024.0 / kTableVariables);
  std::printf("  within 100 MB: %s\n", resident.Within() ? "yes" : "no");

  table.PrintSummary();
  std::printf("; memory within 100 MB: %s\n", resident.Within() ? "yes" : "no");
  return 0;
}

} // namespace

int main() { return zop::bench::Main("variables_bench", Run); }
