// Records whose members' texts lie inside a composite member's text (a LINE and a
// SEQUENCE in it, as the data parser fills them) and records whose texts do not: every
// text reads back unit for unit through every reader, after the fill, an edit, a copy to
// another list, a sort, a reversal and a unification.
#include "tests/support/Text.h"
#include "variables/CategoryVariables.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListReorder.h"
#include "variables/ListVariable.h"
#include "variables/PinnedRecord.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zop {
namespace {

// Member order: before, row::LINE{ name group::SEQUENCE{ key } text }.
constexpr std::size_t kMembers = 6;
using Row = std::array<std::u16string, kMembers>;
using Rows = std::vector<Row>;

struct CompositeList {
  explicit CompositeList(std::u16string listName) : list(std::move(listName)) {
    for (std::size_t m = 0; m < kMembers; ++m) {
      CVariable& member = *Members()[m];
      member.SetEntryIndex(static_cast<std::int32_t>(m) + 1);
      member.CreateValue();
      list.GetMembers().Insert(member, u"");
    }
  }
  std::array<CVariable*, kMembers> Members() { return {&before, &row, &name, &group, &key, &text}; }

  void Fill(const Rows& rows) {
    for (const Row& texts : rows) {
      for (std::size_t m = 0; m < kMembers; ++m)
        Members()[m]->SetParsedText(texts[m]);
      list.AppendElementFromMembers(false);
    }
  }

  static std::u16string Widen(const StoredText& text) {
    std::u16string units;
    text.AssignTo(units);
    std::u16string scratch;
    EXPECT_EQ(text.View(scratch), units);
    return units;
  }
  static bool AllNarrow(const Row& texts) {
    return std::all_of(texts.begin(), texts.end(), [](const std::u16string& t) {
      return std::all_of(t.begin(), t.end(), [](char16_t c) { return c < 0x100; });
    });
  }

  // Every text of every element, through each reader, against rows in element order.
  void Expect(const Rows& rows) {
    const ElementStore& store = list.GetElements();
    ASSERT_EQ(store.size(), rows.size());
    std::size_t at = 0;
    for (const auto& [position, record] : store) { // a copy of each record
      for (std::size_t m = 0; m < kMembers; ++m) {
        const std::u16string* copied = record.FindText(*Members()[m]);
        ASSERT_NE(copied, nullptr) << at << " " << m;
        EXPECT_EQ(*copied, rows[at][m]) << "copy, element " << at << ", member " << m;
        const StoredText inPlace = store.Record(at).TextAt(m);
        EXPECT_EQ(Widen(inPlace), rows[at][m]) << "in place, element " << at << ", member " << m;
        // A record whose texts are all below U+0100 keeps them one byte per unit.
        EXPECT_EQ(inPlace.IsNarrow(), AllNarrow(rows[at])) << at << " " << m;
        const std::optional<StoredText> found = store.Record(at).FindText(*Members()[m]);
        ASSERT_TRUE(found) << at << " " << m;
        EXPECT_EQ(Widen(*found), rows[at][m]) << at << " " << m;
      }
      ++at;
    }
    PositionPath position;
    PinnedRecord pinned;
    at = 0;
    for (bool none = list.GetFirstElement(position, pinned); !none; none = list.GetNextElement(position, pinned)) {
      // Every text read before any is compared: each stays valid while the pin stands.
      std::array<std::optional<std::u16string_view>, kMembers> texts;
      for (std::size_t m = 0; m < kMembers; ++m)
        texts[m] = pinned.Text(*Members()[m]);
      for (std::size_t m = 0; m < kMembers; ++m)
        EXPECT_EQ(texts[m], rows[at][m]) << "pinned, element " << at << ", member " << m;
      ++at;
    }
    EXPECT_EQ(at, rows.size());
  }

  CVariableZOPCategoryList list;
  CVariableZOPString before{u"BEFORE"};
  CVariableZOPCategoryLine row{u"ROW"};
  CVariableZOPString name{u"NAME"};
  CVariableZOPCategorySequence group{u"GROUP"};
  CVariableZOPInteger key{u"KEY"};
  CVariableZOPCategoryStream text{u"TEXT"};
};

std::u16string Units(std::size_t count, char16_t first) {
  std::u16string units(count, u' ');
  for (std::size_t i = 0; i < count; ++i)
    units[i] = static_cast<char16_t>(first + i % 23);
  return units;
}

// The arena of the same rows in a list of plain STRING members, which hold no other
// member's text.
std::size_t PlainArenaUnits(const Rows& rows) {
  CVariableZOPCategoryList list(u"plain");
  std::vector<std::unique_ptr<CVariableZOPString>> members;
  for (std::size_t m = 0; m < kMembers; ++m) {
    members.push_back(std::make_unique<CVariableZOPString>(u"M" + std::u16string(1, u'0' + m)));
    members.back()->SetEntryIndex(static_cast<std::int32_t>(m) + 1);
    members.back()->CreateValue();
    list.GetMembers().Insert(*members.back(), u"");
  }
  for (const Row& texts : rows) {
    for (std::size_t m = 0; m < kMembers; ++m)
      members[m]->SetParsedText(texts[m]);
    list.AppendElementFromMembers(false);
  }
  return list.GetElements().ArenaUnits();
}

// A line of more than 0x8000 units, its name and text after it: two-unit lengths and
// offsets.
Row LongRow() {
  const std::u16string name = Units(33000, u'a');
  const std::u16string rest = Units(7000, u'A');
  return {u"", name + u' ' + rest, name, u"", u"", rest};
}

// A line of 300 units whose text lies far past its name: it is looked for near the name
// only, and stored on its own.
Row FarRow() {
  const std::u16string gap = Units(290, u'a');
  return {u"", u"head" + gap + u"tail!", u"head", u"", u"", u"tail!"};
}

// A line of more than 256 units with a group in it: the group's key lies at the group's
// start, behind the group's end.
Row GroupRow() {
  const std::u16string name = Units(300, u'a');
  const std::u16string group = u"(keyword " + Units(100, u'A') + u")";
  return {u"", name + u' ' + group + u" the tail", name, group, u"keyword", u"the tail"};
}

struct Case {
  const char* label;
  Rows rows;
  // Members whose texts lie inside the line in every row and have at least 3 units:
  // each is not stored again. None: the record is stored as in a list of plain members.
  std::vector<std::size_t> inside;
};

const Case kCases[] = {
    {"parsed lines",
     {{u"b", u"alpha_1 -42 some words here", u"alpha_1", u"-42 some", u"-42", u"words here"},
      {u"", u"beta_2 7 x", u"beta_2", u"7", u"7", u"x"}},
     {2}},
    {"a name assigned from elsewhere", {{u"", u"gamma_3 100 text", u"zeta", u"100", u"100", u"text"}}, {3, 4, 5}},
    {"texts that repeat", {{u"ab", u"ab ab ab", u"ab", u"ab ab", u"ab", u"ab ab"}}, {3, 5}},
    {"members out of text order",
     {{u"", u"first second third", u"third", u"second", u"first", u"second third"}},
     {2, 3, 4, 5}},
    {"surrogate pairs",
     {{u"", u"\U0001F600\U0001F601 \u00e9\u00e9", u"\U0001F600\U0001F601", u"", u"", u"\u00e9\u00e9"}},
     {2}},
    {"a long line", {LongRow()}, {2, 5}},
    {"a text far past its name", {FarRow()}, {2}},
    {"a group in a long line", {GroupRow()}, {2, 3, 4, 5}},
    {"empty and one-unit texts", {{u"", u"", u"", u"", u"", u""}, {u"q", u"x y", u"x", u"y", u"y", u"y"}}, {}},
    {"nothing inside the line",
     {{u"alpha", u"alpha 1", u"other", u"2", u"02", u"elsewhere"}, {u"", u"", u"name", u"1", u"1", u"t"}},
     {}},
};

// What each step does to the list, and to the rows expected of it.
struct Step {
  const char* label;
  std::function<void(CompositeList&)> apply;
  std::function<void(Rows&)> expect;
};

void EditRecord(CompositeList& lists, std::int32_t index, const std::u16string& member, const std::u16string& text) {
  PositionPath position;
  ElementRecord record;
  for (bool none = lists.list.GetFirstElement(position, record); !none;
       none = lists.list.GetNextElement(position, record))
    if (position.indices.back() == index) {
      ASSERT_TRUE(lists.list.SetMemberText(record, member, text));
      lists.list.PutElement(position, record);
      return;
    }
}

// Stable by name, as units compare.
void SortByName(Rows& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a[2] < b[2]; });
}

void UnifyByName(Rows& rows) {
  Rows kept;
  for (const Row& row : rows)
    if (std::none_of(kept.begin(), kept.end(), [&](const Row& k) { return k[2] == row[2]; }))
      kept.push_back(row);
  rows = kept;
}

const Step kSteps[] = {
    {"as filled", [](CompositeList&) {}, [](Rows&) {}},
    {"edited after the fill",
     [](CompositeList& l) {
       const auto last = static_cast<std::int32_t>(l.list.GetElements().size()) - 1;
       EditRecord(l, 0, u"TEXT", u"");               // shrinks where it is
       EditRecord(l, 0, u"NAME", u"edited name");    // no longer inside the line: moves
       EditRecord(l, 0, u"ROW", u"a new line text"); // the members no longer inside it
       EditRecord(l, last, u"KEY", u"-17");
     },
     [](Rows& rows) {
       rows[0][5] = u"";
       rows[0][2] = u"edited name";
       rows[0][1] = u"a new line text";
       rows.back()[4] = u"-17";
     }},
    {"sorted", [](CompositeList& l) { l.list.Sort(PositionPath(), &l.name, ListSortMode::Text); }, SortByName},
    {"reversed", [](CompositeList& l) { l.list.Reverse(PositionPath()); },
     [](Rows& rows) { std::reverse(rows.begin(), rows.end()); }},
    {"unified", [](CompositeList& l) { l.list.Unify(PositionPath(), &l.name, ListSortMode::Text); }, UnifyByName},
};

TEST(ListCompositeTexts, EveryTextReadsBackAfterEachStep) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // Twice the rows: the sort, the reversal and the unification have something to do.
    Rows rows = c.rows;
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    for (const Step& step : kSteps) {
      SCOPED_TRACE(step.label);
      CompositeList lists(u"rows");
      lists.Fill(rows);
      // A text inside the line costs its offset (one or two units) and no text.
      Rows without = rows;
      for (Row& row : without)
        for (std::size_t m : c.inside)
          row[m].clear();
      const std::size_t arena = lists.list.GetElements().ArenaUnits();
      if (c.inside.empty())
        EXPECT_EQ(arena, PlainArenaUnits(rows));
      else
        EXPECT_LE(arena, PlainArenaUnits(without) + 2 * c.inside.size() * rows.size());
      Rows expected = rows;
      step.apply(lists);
      step.expect(expected);
      lists.Expect(expected);

      CompositeList copy(u"copy");
      ASSERT_TRUE(copy.list.AssignList(lists.list, nullptr));
      copy.Expect(expected);
    }
  }
}

} // namespace
} // namespace zop

namespace zop {
namespace {

// Records of 255 shapes (every subset of eight members), narrow and wide, with texts
// long enough for words of several bytes, read back after the fill and after every
// record was rewritten longer, which moves records and compacts the arena.
TEST(StoredRecords, ManyShapesNarrowAndWideReadBack) {
  constexpr std::size_t kCount = 8;
  std::array<CVariableZOPString, kCount> variables = {
      CVariableZOPString(u"A"), CVariableZOPString(u"B"), CVariableZOPString(u"C"), CVariableZOPString(u"D"),
      CVariableZOPString(u"E"), CVariableZOPString(u"F"), CVariableZOPString(u"G"), CVariableZOPString(u"H")};
  for (std::size_t v = 0; v < kCount; ++v)
    variables[v].SetEntryIndex(static_cast<std::int32_t>(v) + 1);
  const auto textOf = [](std::size_t subset, std::size_t v, std::size_t round) {
    std::u16string text(subset % 3 == 0 ? 150 * round : round, static_cast<char16_t>(u'a' + v));
    if (subset % 5 == 0)
      text += u"\u0416"; // the whole record wide
    if (subset % 7 == 0)
      text += u"\u00FF"; // still narrow
    return text;
  };
  const auto record = [&](std::size_t subset, std::size_t round, std::vector<std::u16string>& texts) {
    std::vector<MemberText> members;
    texts.clear();
    texts.reserve(kCount);
    for (std::size_t v = 0; v < kCount; ++v)
      if (subset & (std::size_t{1} << v)) {
        texts.push_back(textOf(subset, v, round));
        members.push_back({variables[v].GetEntryIndex(), &variables[v], texts.back()});
      }
    return members;
  };
  const auto expectAll = [&](const ElementStore& store, std::size_t round) {
    ASSERT_EQ(store.size(), 255u);
    for (std::size_t subset = 1; subset < 256; ++subset) {
      const StoredRecord stored = store.Record(subset - 1);
      for (std::size_t v = 0; v < kCount; ++v) {
        const std::optional<StoredText> text = stored.FindText(variables[v]);
        if (!(subset & (std::size_t{1} << v))) {
          EXPECT_FALSE(text) << subset << " " << v;
          continue;
        }
        ASSERT_TRUE(text) << subset << " " << v;
        std::u16string units;
        text->AssignTo(units);
        EXPECT_EQ(units, textOf(subset, v, round)) << subset << " " << v << " round " << round;
        EXPECT_EQ(text->IsNarrow(), subset % 5 != 0) << subset;
      }
    }
  };

  ElementStore store(nullptr);
  std::vector<std::u16string> texts;
  for (std::size_t subset = 1; subset < 256; ++subset) {
    const std::int32_t key = static_cast<std::int32_t>(subset);
    store.Insert(store.size(), IndexSpan(&key, 1), 0, record(subset, 1, texts));
  }
  expectAll(store, 1);
  for (std::size_t round = 2; round <= 3; ++round) {
    for (std::size_t subset = 1; subset < 256; ++subset)
      store.WriteRecord(subset - 1, record(subset, round, texts));
    expectAll(store, round);
  }
}

} // namespace
} // namespace zop

namespace zop {
namespace {

// Rows refer to their records by one word until the arena has a given number of chunks,
// then by two: keys, marks and texts read back in both, also after a large record shrank
// in place and many small ones followed it.
TEST(StoredRecords, RowsWidenOnceTheArenaHasManyChunks) {
  CVariableZOPString variable(u"A");
  variable.SetEntryIndex(1);
  const auto textOf = [](std::size_t i) {
    return i % 400 == 7 ? std::u16string(40'000 + i, u'x') : std::u16string(1 + i % 13, static_cast<char16_t>(u'a' + i % 26));
  };
  for (const std::size_t packedChunks : {std::size_t{8}, ElementStore::kPackedChunks}) {
  SCOPED_TRACE(packedChunks);
  ElementStore store(nullptr, packedChunks);
  std::vector<std::u16string> texts;
  const auto expectAll = [&] {
    ASSERT_EQ(store.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(store.Key(i).size(), 1u);
      EXPECT_EQ(store.Key(i)[0], static_cast<std::int32_t>(i));
      EXPECT_EQ(store.Mark(i), static_cast<std::int32_t>(i % 5));
      std::u16string units;
      store.Record(i).TextAt(0).AssignTo(units);
      EXPECT_EQ(units, texts[i]) << i;
    }
  };
  const auto append = [&](std::u16string text) {
    texts.push_back(std::move(text));
    const auto key = static_cast<std::int32_t>(texts.size() - 1);
    const MemberText member{1, &variable, texts.back()};
    store.Insert(store.size(), IndexSpan(&key, 1), key % 5, std::span<const MemberText>(&member, 1));
  };
  for (std::size_t i = 0; i < 4; ++i)
    append(textOf(i));
  expectAll(); // one word a row
  // The chunk of a large record that shrinks in place has room far past 2^15 units.
  append(std::u16string(100'000, u'L')); // 50,000 units, narrow
  texts.back() = u"short now";
  const MemberText shorter{1, &variable, texts.back()};
  store.WriteRecord(texts.size() - 1, std::span<const MemberText>(&shorter, 1));
  for (std::size_t i = texts.size(); i < 8'000; ++i)
    append(i < 6'000 ? std::u16string(20 + i % 13, u'a') : textOf(i));
  expectAll(); // two words a row with the small limit, one with the default
  }
}

} // namespace
} // namespace zop

namespace zop {
namespace {

TEST(StoredTexts, EqualByTheirUnitsNarrowOrNot) {
  const unsigned char bytes[] = {'a', 'b', 0xFF};
  const char16_t units[] = {u'a', u'b', u'\u00FF', u'\u0416'};
  const StoredText narrow(bytes, 3);
  struct Case {
    StoredText other;
    bool equal;
  } cases[] = {
      {StoredText(units, 3), true},
      {StoredText(bytes, 3), true},
      {StoredText(units, 2), false},
      {StoredText(units + 1, 3), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(narrow == c.other, c.equal);
  std::u16string scratch;
  EXPECT_EQ(narrow.View(scratch), u"ab\u00FF");
  EXPECT_EQ(StoredText(units, 4).View(scratch).data(), units); // in place
}

} // namespace
} // namespace zop
