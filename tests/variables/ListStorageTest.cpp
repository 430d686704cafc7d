// Element storage at every nesting depth: keys of more indices than fit inline, steps
// from the element located last and from elsewhere, write-backs of a loop, undone
// attempts between appends, emptying without copies, and a long run of mixed edits
// against a plain map (stores anywhere, rewrites that grow and shrink, removals of
// ranges, attempts), which moves the row gap about and compacts the text arena; loop
// records read in place, and keep what they read when their list is written.
#include "tests/support/Text.h"
#include "tests/variables/ListTestSupport.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/LoopMode.h"
#include "variables/PatternSchemaLoop.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::At;
using test::Indices;
using test::Keys;

// depth lists nested in each other, each with a text member; lists[0] is the top-level
// one, lists.back() the innermost.
struct ListChain {
  explicit ListChain(int depth) {
    std::int32_t entry = 0;
    for (int level = 0; level < depth; ++level) {
      lists.push_back(std::make_unique<CVariableZOPCategoryList>(std::u16string(u"L") + static_cast<char16_t>(u'0' + level)));
      texts.push_back(std::make_unique<CVariableZOPString>(std::u16string(u"T") + static_cast<char16_t>(u'0' + level)));
      lists.back()->SetEntryIndex(entry++);
      texts.back()->SetEntryIndex(entry++);
      texts.back()->CreateValue();
      lists.back()->GetMembers().Insert(*texts.back(), u"");
      if (level > 0) {
        lists.back()->SetEnclosingList(lists[level - 1].get());
        lists[level - 1]->GetMembers().Insert(*lists.back(), u"");
      }
    }
  }
  CVariableZOPCategoryList& Inner() { return *lists.back(); }
  void Append(int level, const std::u16string& text, bool tentative = false) {
    texts[level]->SetParsedText(text);
    lists[level]->AppendElementFromMembers(tentative);
  }
  // The texts of the innermost list in key order, walked step by step.
  std::vector<std::u16string> Walk() {
    std::vector<std::u16string> out;
    PositionPath position;
    ElementRecord record;
    for (bool end = Inner().GetFirstElement(position, record); !end; end = Inner().GetNextElement(position, record))
      out.push_back(*record.FindText(*texts.back()));
    return out;
  }

  std::vector<std::unique_ptr<CVariableZOPCategoryList>> lists;
  std::vector<std::unique_ptr<CVariableZOPString>> texts;
};

Indices Key(int depth, std::int32_t last) {
  Indices key(depth - 1, 0);
  key.push_back(last);
  return key;
}

TEST(ListStorage, AppendLookupRemoveWalkAtEveryDepth) {
  for (int depth = 1; depth <= 5; ++depth) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    ListChain chain(depth);
    CVariableZOPCategoryList& inner = chain.Inner();
    const CVariable& text = *chain.texts.back();

    chain.Append(depth - 1, u"a");
    chain.Append(depth - 1, u"b");
    inner.OpenAttempt();
    chain.Append(depth - 1, u"x", true);
    chain.Append(depth - 1, u"y", true);
    inner.RemoveTentativeElements(); // the freed indices are taken again
    chain.Append(depth - 1, u"c");
    inner.OpenAttempt();
    chain.Append(depth - 1, u"z", true);
    inner.AcceptAttempt();
    chain.Append(depth - 1, u"d");

    EXPECT_EQ(Keys(inner), (std::vector<Indices>{Key(depth, 0), Key(depth, 1), Key(depth, 2), Key(depth, 3),
                                                 Key(depth, 4)}));
    EXPECT_TRUE(test::TentativeKeys(inner).empty());
    EXPECT_EQ(chain.Walk(), (std::vector<std::u16string>{u"a", u"b", u"c", u"z", u"d"}));

    // Lookups, and steps from an element other than the one located last.
    EXPECT_EQ(test::NestedList::TextAt(inner, Key(depth, 2), text), u"c");
    EXPECT_EQ(test::NestedList::TextAt(inner, Key(depth, 5), text), u"<none>");
    PositionPath position = At(Key(depth, 0));
    ASSERT_FALSE(inner.GetNextElement(position));
    EXPECT_EQ(position.indices, Key(depth, 1));
    position = At(Key(depth, 4));
    EXPECT_TRUE(inner.GetNextElement(position));
    EXPECT_EQ(position.indices, Key(depth, 4));

    // A write-back keeps the key, a store at a new key adds an element.
    ElementRecord record;
    inner.MakeEmptyRecord(record);
    record.Set(*chain.texts.back(), u"B");
    inner.PutElement(At(Key(depth, 1)), record);
    inner.PutElement(At(Key(depth, 7)), record);
    EXPECT_EQ(chain.Walk(), (std::vector<std::u16string>{u"a", u"B", u"c", u"z", u"d", u"B"}));
    EXPECT_EQ(inner.GetElements().find(At(Key(depth, 1)))->first.list, &inner);

    // The enclosing elements are appended after their children; emptying the top list
    // takes everything below it.
    for (int level = depth - 2; level >= 0; --level)
      chain.Append(level, u"outer");
    chain.lists[0]->EmptyList(PositionPath());
    for (const auto& list : chain.lists)
      EXPECT_TRUE(list->GetElements().empty()) << list->GetName();
  }
}

// The innermost list of a chain under edits at random places, after each one compared
// with a map of what it should hold: keys, marks, texts, and the next append position.
TEST(ListStorage, MixedEditsMatchAPlainMap) {
  for (int depth = 1; depth <= 3; ++depth) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    ListChain chain(depth);
    CVariableZOPCategoryList& inner = chain.Inner();
    CVariable& text = *chain.texts.back();
    // key -> (text, tentative)
    std::map<Indices, std::pair<std::u16string, bool>> model;
    std::mt19937 random(7 + depth);
    const auto pick = [&](int bound) { return static_cast<std::int32_t>(random() % bound); };
    const auto randomText = [&] { return std::u16string(static_cast<std::size_t>(pick(48)), u'a' + pick(26)); };
    const auto randomKey = [&] {
      Indices key;
      for (int level = 0; level + 1 < depth; ++level)
        key.push_back(pick(3));
      key.push_back(pick(24));
      return key;
    };
    const auto store = [&](Indices key, const std::u16string& value) {
      ElementRecord record;
      inner.MakeEmptyRecord(record);
      record.Set(text, value);
      inner.SetElement(At(key), record);
      model.try_emplace(key, std::u16string(), false).first->second.first = value;
    };
    // A rewrite gave arena space back (a compaction, or a chunk left with nothing live).
    bool gaveBack = false;

    for (int step = 0; step < 1000; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const std::size_t arenaBefore = inner.GetElements().ArenaUnits();
      bool rewrite = false;
      switch (pick(6)) {
      case 0:
      case 1: // a store anywhere, often a rewrite of another length
        rewrite = !model.empty();
        store(rewrite && pick(2) ? std::next(model.begin(), pick(static_cast<int>(model.size())))->first
                                 : randomKey(),
              randomText());
        break;
      case 2: { // removal of one element, or of the children of an outer one
        Indices key = randomKey();
        if (depth > 1 && pick(2)) {
          key.pop_back();
          inner.EmptyList(At(key));
          std::erase_if(model,
                        [&](const auto& entry) { return std::equal(key.begin(), key.end(), entry.first.begin()); });
        } else {
          test::RemoveTree(inner, At(key));
          model.erase(key);
        }
        break;
      }
      case 3: { // appends, one past the largest index at each level
        PositionPath next;
        inner.GetPositionPath(next);
        const std::u16string value = randomText();
        chain.Append(depth - 1, value);
        model[next.indices] = {value, false};
        break;
      }
      case 4: { // an attempt of tentative appends, undone or accepted
        inner.OpenAttempt();
        std::vector<Indices> added;
        for (int n = pick(4); n > 0; --n) {
          PositionPath next;
          inner.GetPositionPath(next);
          const std::u16string value = randomText();
          chain.Append(depth - 1, value, true);
          model[next.indices] = {value, true};
          added.push_back(next.indices);
        }
        if (pick(2)) {
          inner.RemoveTentativeElements();
          for (const Indices& key : added)
            model.erase(key);
        } else {
          inner.AcceptAttempt();
          for (const Indices& key : added)
            model[key].second = false;
        }
        break;
      }
      default: { // a lookup and a step from it
        const Indices key = randomKey();
        auto expected = model.find(key);
        EXPECT_EQ(test::NestedList::TextAt(inner, key, text),
                  expected == model.end() ? u"<none>" : expected->second.first);
        PositionPath position = At(key);
        auto after = model.upper_bound(key);
        const bool atEnd = inner.GetNextElement(position);
        EXPECT_EQ(atEnd, after == model.end());
        if (!atEnd && after != model.end()) {
          EXPECT_EQ(position.indices, after->first);
        }
        break;
      }
      }
      if (rewrite && inner.GetElements().ArenaUnits() < arenaBefore)
        gaveBack = true;

      std::vector<Indices> keys;
      std::vector<Indices> tentative;
      for (const auto& [key, entry] : model) {
        keys.push_back(key);
        if (entry.second)
          tentative.push_back(key);
      }
      ASSERT_EQ(Keys(inner), keys);
      ASSERT_EQ(test::TentativeKeys(inner), tentative);
      std::vector<std::u16string> texts;
      for (const auto& [key, entry] : model)
        texts.push_back(entry.first);
      ASSERT_EQ(chain.Walk(), texts);
      PositionPath next;
      inner.GetPositionPath(next);
      Indices expectedNext(static_cast<std::size_t>(depth), 0);
      for (const auto& [key, entry] : model)
        for (int level = 0; level < depth; ++level)
          expectedNext[level] = std::max(expectedNext[level], key[level] + 1);
      // Only the innermost level counts the inner list's keys; the others are the
      // enclosing lists' own, which stay empty here.
      std::fill(expectedNext.begin(), expectedNext.end() - 1, 0);
      ASSERT_EQ(Indices(next.indices), expectedNext);
      // Dead space stays below the live space once a compaction is worth it.
      const ElementStore& elements = inner.GetElements();
      ASSERT_TRUE(elements.DeadUnits() < ElementStore::kCompactFrom ||
                  2 * elements.DeadUnits() <= elements.ArenaUnits());
    }
    EXPECT_TRUE(gaveBack);
    for (const auto& [key, entry] : model)
      test::RemoveTree(inner, At(key));
    EXPECT_TRUE(inner.GetElements().empty());
    EXPECT_EQ(inner.GetElements().ArenaUnits(), 0u);
  }
}

// Texts around the limits of the record encoding (lengths of one and two units) and
// longer than a chunk of the arena, stored, rewritten and removed among short ones.
TEST(ListStorage, LongTextsAmongShortOnes) {
  ListChain chain(1);
  CVariableZOPCategoryList& list = chain.Inner();
  CVariable& text = *chain.texts.back();
  const std::vector<std::size_t> lengths = {0, 1, 0x7FFF, 0x8000, 70000, 5, 0x10000 + 0x8000};
  std::vector<std::u16string> expected;
  for (std::size_t n = 0; n < lengths.size(); ++n) {
    expected.push_back(std::u16string(lengths[n], static_cast<char16_t>(u'a' + n)));
    chain.Append(0, expected.back());
  }
  EXPECT_EQ(chain.Walk(), expected);

  ElementRecord record;
  list.MakeEmptyRecord(record);
  const struct {
    std::int32_t at;
    std::size_t length;
  } rewrites[] = {{3, 3}, {1, 70001}, {6, 0x8001}, {0, 0x7FFF}};
  for (const auto& rewrite : rewrites) {
    expected[rewrite.at] = std::u16string(rewrite.length, u'z');
    record.Set(text, expected[rewrite.at]);
    list.PutElement(At({rewrite.at}), record);
  }
  EXPECT_EQ(chain.Walk(), expected);
  for (std::int32_t at = 0; at < static_cast<std::int32_t>(expected.size()); ++at)
    EXPECT_EQ(test::NestedList::TextAt(list, {at}, text), expected[at]) << at;

  test::RemoveTree(list, At({4}));
  expected.erase(expected.begin() + 4);
  EXPECT_EQ(chain.Walk(), expected);
}

// Elements removed oldest first give their memory back as they go, before any
// compaction would.
TEST(ListStorage, RemovalsFromTheFrontGiveMemoryBack) {
  ListChain chain(1);
  CVariableZOPCategoryList& list = chain.Inner();
  for (int n = 0; n < 4000; ++n)
    chain.Append(0, u"0123456789");
  const std::size_t before = list.GetElements().ArenaUnits();
  for (std::int32_t at = 0; at < 1800; ++at)
    test::RemoveTree(list, At({at}));
  EXPECT_EQ(list.GetElements().size(), 2200u);
  EXPECT_LT(list.GetElements().ArenaUnits(), before * 3 / 4);
  EXPECT_EQ(chain.Walk(), std::vector<std::u16string>(2200, u"0123456789"));
}

// Outer elements stored out of key order, each with its children: loops over both lists
// see the key order and the children of the current outer element only, and write the
// body's changes back to the right elements.
class OutOfOrderOuter : public test::NestedListTest {
protected:
  void Store(CVariableZOPCategoryList& list, CVariable& member, Indices key, const std::u16string& text) {
    ElementRecord record;
    list.MakeEmptyRecord(record);
    record.Set(member, text);
    list.SetElement(At(std::move(key)), record);
  }
};

TEST_F(OutOfOrderOuter, LoopsWalkInKeyOrderAndWriteBack) {
  Store(items, name, {5}, u"five");
  Store(sub, value, {5, 1}, u"5b");
  Store(items, name, {2}, u"two");
  Store(sub, value, {5, 0}, u"5a");
  Store(sub, value, {2, 3}, u"2a");
  Store(items, name, {9}, u"nine"); // no children

  CPatternSchemaLoop outer;
  outer.firstList = &items;
  outer.loopMode = LoopMode::cmd_loop_mode_single;
  LoopStack loops{&outer};
  std::vector<std::u16string> seen;
  for (bool ok = outer.Start(loops); ok && !outer.IsFinished(); ok = outer.Next(loops)) {
    seen.push_back(*outer.firstRecord.FindText(name));
    CPatternSchemaLoop inner;
    inner.firstList = &sub;
    inner.loopMode = LoopMode::cmd_loop_mode_single;
    loops.push_back(&inner);
    for (bool step = inner.Start(loops); step && !inner.IsFinished(); step = inner.Next(loops)) {
      std::u16string& text = *inner.firstRecord.FindText(value);
      seen.push_back(text);
      text += u"!";
      inner.StoreCurrentElements();
    }
    loops.pop_back();
    outer.StoreCurrentElements();
  }
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"two", u"2a", u"five", u"5a", u"5b", u"nine"}));
  EXPECT_EQ(TextAt(sub, {2, 3}, value), u"2a!");
  EXPECT_EQ(TextAt(sub, {5, 0}, value), u"5a!");
  EXPECT_EQ(TextAt(sub, {5, 1}, value), u"5b!");
  EXPECT_EQ(TextAt(items, {5}, name), u"five");

  // Appends go one past the largest index at each level.
  EXPECT_EQ(sub.MakeAppendPosition(At({5})).indices, (Indices{5, 2}));
  AppendSub(u"new");
  EXPECT_EQ(Keys(sub).back(), (Indices{10, 4}));

  sub.EmptyList(At({5}));
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{2, 3}, {10, 4}}));
  items.EmptyList(PositionPath());
  EXPECT_TRUE(items.GetElements().empty());
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{10, 4}})); // under no outer element: kept
}

// A loop's record reads its element in place until the list is written; then it keeps
// the texts it had, and storing back writes them. A body that writes nothing stores
// nothing back.
class LoopRecords : public test::NestedListTest {
protected:
  void SetUp() override {
    for (const char16_t* text : {u"a", u"b", u"c"})
      AppendItem(text);
    loop.firstList = &items;
    loop.loopMode = LoopMode::cmd_loop_mode_single;
    loops.push_back(&loop);
    ASSERT_TRUE(loop.Start(loops));
  }
  std::u16string Current() const {
    std::optional<std::u16string_view> text = loop.RecordFor(&items)->Text(name);
    return text ? std::u16string(*text) : u"<none>";
  }
  void Overwrite(Indices key, const std::u16string& text) {
    ElementRecord record;
    items.MakeEmptyRecord(record);
    record.Set(name, text);
    items.PutElement(At(std::move(key)), record);
  }

  CPatternSchemaLoop loop;
  LoopStack loops;
};

TEST_F(LoopRecords, KeepTheirTextsWhenTheListIsWritten) {
  ASSERT_TRUE(loop.firstRecord.IsPinned());
  EXPECT_EQ(Current(), u"a");
  PinnedRecord reader = loop.firstRecord; // a second reader of element 0
  loop.StoreCurrentElements();
  EXPECT_TRUE(reader.IsPinned()); // nothing was written

  ASSERT_TRUE(loop.Next(loops));
  Overwrite({1}, u"other writer");
  AppendItem(u"d");
  EXPECT_FALSE(loop.firstRecord.IsPinned());
  EXPECT_EQ(Current(), u"b");
  EXPECT_EQ(*reader.Text(name), u"a"); // released with a copy as well
  loop.StoreCurrentElements();         // the loop's texts win, as with a copy per step
  EXPECT_EQ(TextAt(items, {1}, name), u"b");

  // A write through the loop goes to the element, which the record then reads.
  ASSERT_TRUE(loop.Next(loops));
  EXPECT_TRUE(items.SetMemberTextAtPosition(loop.firstPosition, name, loops, u"C"));
  EXPECT_TRUE(loop.firstRecord.IsPinned());
  EXPECT_EQ(Current(), u"C");
  EXPECT_EQ(TextAt(items, {2}, name), u"C");
  loop.StoreCurrentElements();

  // Emptying the list under the loop: the record stays, and storing back brings the
  // element back.
  ASSERT_TRUE(loop.Next(loops));
  items.EmptyList(PositionPath());
  EXPECT_EQ(Current(), u"d");
  loop.StoreCurrentElements();
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{3}}));
}

// A stream filled by a loop sizes itself by how far the outermost loop has come.
TEST_F(LoopRecords, ProgressIsTheOutermostLoopsShareOfItsList) {
  EXPECT_DOUBLE_EQ(*OuterLoopProgress(loops), 1.0 / 3);
  ASSERT_TRUE(loop.Next(loops));
  EXPECT_DOUBLE_EQ(*OuterLoopProgress(loops), 2.0 / 3);

  // An inner loop and a null entry before the outer one change nothing.
  CPatternSchemaLoop inner;
  inner.firstList = &sub;
  inner.loopMode = LoopMode::cmd_loop_mode_single;
  LoopStack nested{nullptr, &loop, &inner};
  EXPECT_DOUBLE_EQ(*OuterLoopProgress(nested), 2.0 / 3);

  ASSERT_TRUE(loop.Next(loops));
  EXPECT_DOUBLE_EQ(*OuterLoopProgress(loops), 1.0);
  ASSERT_TRUE(loop.Next(loops));
  ASSERT_TRUE(loop.IsFinished());
  EXPECT_FALSE(OuterLoopProgress(loops));
  EXPECT_FALSE(OuterLoopProgress(LoopStack{}));
}

TEST_F(LoopRecords, OutliveTheirList) {
  CPatternSchemaLoop other;
  {
    CVariableZOPCategoryList gone(u"gone");
    gone.GetMembers().Insert(name, u"");
    name.SetParsedText(u"kept");
    gone.AppendElementFromMembers(false);
    other.firstList = &gone;
    other.loopMode = LoopMode::cmd_loop_mode_single;
    LoopStack only{&other};
    ASSERT_TRUE(other.Start(only));
    EXPECT_TRUE(other.firstRecord.IsPinned());
  }
  EXPECT_FALSE(other.firstRecord.IsPinned());
  EXPECT_EQ(*other.firstRecord.Text(name), u"kept");
}

} // namespace
} // namespace zop
