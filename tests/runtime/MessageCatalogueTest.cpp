#include "foundation/Text16.h"
#include "runtime/MessageCatalogue.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "tests/support/Text.h"

#include <climits>
#include <cstddef>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zop {
namespace {

const char16_t* const kPlaceholders[] = {
#define ZOP_MESSAGE_PARAMETER(name) u"<" #name ">",
#include "runtime/MessageParameterList.inc"
#undef ZOP_MESSAGE_PARAMETER
};

std::vector<const CatalogueEntry*> AllRows() {
  std::vector<const CatalogueEntry*> rows;
  for (const CatalogueEntry* entry = CatalogueBegin(); entry != CatalogueEnd(); ++entry)
    rows.push_back(entry);
  return rows;
}

// The text with each parameter written back as its placeholder.
std::u16string FullText(const CatalogueEntry& entry) {
  std::u16string text;
  for (std::size_t i = 0; i < entry.pieceCount; ++i) {
    const CataloguePiece& piece = entry.pieces[i];
    if (piece.parameter < 0)
      text.append(piece.literal, piece.length);
    else
      text += kPlaceholders[piece.parameter];
  }
  return text;
}

int AbsoluteId(int id) {
  return id < 0 ? -id : id;
}

TEST(MessageCatalogueTable, HoldsAllRowsSortedByUniqueId) {
  std::vector<const CatalogueEntry*> rows = AllRows();
  ASSERT_EQ(rows.size(), 249u);
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(rows[i - 1]->id, rows[i]->id) << "at row " << i;
}

TEST(MessageCatalogueTable, HasExactlyNineWarnings) {
  std::set<int> warnings;
  int errors = 0;
  for (const CatalogueEntry* entry : AllRows()) {
    if (entry->id > 0)
      warnings.insert(entry->id);
    else
      ++errors;
  }
  EXPECT_EQ(errors, 240);
  EXPECT_EQ(warnings, (std::set<int>{300604, 400103, 500113, 600403, 600804, 700402, 700416,
                                     700417, 800403}));
}

TEST(MessageCatalogueTable, SymbolsFollowSignAreaAndNumber) {
  std::map<int, std::u16string> stemOfArea;
  std::set<std::u16string> stems;
  for (const CatalogueEntry* entry : AllRows()) {
    SCOPED_TRACE(entry->id);
    const int magnitude = AbsoluteId(entry->id);
    ASSERT_GE(magnitude, 100000);
    ASSERT_LE(magnitude, 999999);
    const int number = magnitude % 100;
    ASSERT_GE(number, 1);

    const std::u16string symbol = entry->symbol;
    const std::u16string prefix = entry->id < 0 ? u"ERR_" : u"WARN_";
    const std::u16string suffix = u"_" + ToText(number);
    ASSERT_TRUE(symbol.starts_with(prefix)) << "symbol " << testing::PrintToString(symbol);
    ASSERT_TRUE(symbol.ends_with(suffix)) << "symbol " << testing::PrintToString(symbol);
    ASSERT_GT(symbol.size(), prefix.size() + suffix.size());
    const std::u16string stem =
        symbol.substr(prefix.size(), symbol.size() - prefix.size() - suffix.size());

    // One stem per area, used by every row of it.
    auto [area, added] = stemOfArea.emplace(magnitude / 100, stem);
    EXPECT_EQ(area->second, stem);
    if (added)
      stems.insert(stem);
  }
  EXPECT_EQ(stemOfArea.size(), 45u);
  EXPECT_EQ(stems.size(), 45u);

  EXPECT_EQ(std::u16string(FindCatalogueEntry(-300101)->symbol), u"ERR_DECL_TYPE_HEADER_1");
  EXPECT_EQ(std::u16string(FindCatalogueEntry(300604)->symbol), u"WARN_DECL_TYPE_ELSE_4");
  EXPECT_EQ(std::u16string(FindCatalogueEntry(-200121)->symbol), u"ERR_EXEC_COMMAND_ARG_21");
  EXPECT_EQ(std::u16string(FindCatalogueEntry(-801101)->symbol), u"ERR_DECL_PATTERN_SYNTAX_1");
}

// The generated constants carry the catalogue's ids under its symbols.
static_assert(msg::ERR_DECL_TYPE_HEADER_1 == -300101);
static_assert(msg::WARN_DECL_TYPE_ELSE_4 == 300604);
static_assert(msg::ERR_EXEC_SCRIPT_MACRO_9 == -700209);
static_assert(msg::ERR_DECL_PATTERN_SYNTAX_1 == -801101);

TEST(MessageCatalogueTable, TextsAreSplitOnceAtEveryPlaceholder) {
  for (const CatalogueEntry* entry : AllRows()) {
    SCOPED_TRACE(entry->id);
    ASSERT_GT(entry->pieceCount, 0u);
    bool previousLiteral = false;
    for (std::size_t i = 0; i < entry->pieceCount; ++i) {
      const CataloguePiece& piece = entry->pieces[i];
      if (piece.parameter >= 0) {
        EXPECT_LT(piece.parameter, kMessageParameterCount);
        previousLiteral = false;
        continue;
      }
      EXPECT_EQ(piece.parameter, -1);
      ASSERT_NE(piece.literal, nullptr);
      EXPECT_GT(piece.length, 0u);
      EXPECT_FALSE(previousLiteral) << "two literal pieces in a row";
      const std::u16string literal(piece.literal, piece.length);
      for (const char16_t* placeholder : kPlaceholders)
        EXPECT_EQ(literal.find(placeholder), std::u16string::npos) << "left in the literal";
      previousLiteral = true;
    }
  }
}

TEST(MessageCatalogueText, PlaceholdersBecomeParameterPieces) {
  const CatalogueEntry* entry = FindCatalogueEntry(-200101);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->pieceCount, 5u);
  const int expected[] = {-1, ERRSTR_DOUBLEQUOTE, ERRSTR_ARGUMENT, ERRSTR_DOUBLEQUOTE, -1};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(entry->pieces[i].parameter, expected[i]) << "piece " << i;
  EXPECT_EQ(std::u16string(entry->pieces[0].literal, entry->pieces[0].length),
            u"First command line argument ");
  EXPECT_EQ(std::u16string(entry->pieces[4].literal, entry->pieces[4].length),
            u" is not a valid ZOP script file name with *.zop as file extension.");
}

TEST(MessageCatalogueText, KeepsBlanksBackslashesAndLineFeeds) {
  struct Case {
    int id;
    const char16_t* text;
  } cases[] = {
      {-600210, u"Parameter  <VAR_NAME> is a const reference (#) and therefore can not be "
                u"changed."},
      {-500210, u"Parameter <VAR_TYPE> is  const reference (#) and therefore can not be "
                u"changed."},
      {-300302, u"Missing end character <DOUBLEQUOTE> for escaped literal or missing Escape "
                u"character \\ before single $ character"},
      {-300402, u"::' must follow element name <VAR_NAME>"},
      {-600401, u"Character $ within literal must be duplicated ($$) or escaped (\\$)"},
      {700402, u"File <FILE_NAME> exists more then once within search path <PATH>\n"
               u"Take file <PATH1><FILE_NAME>\n"
               u"but not <PATH2><FILE_NAME>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const CatalogueEntry* entry = FindCatalogueEntry(c.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(FullText(*entry), c.text);
  }

  const std::u16string pattern = FullText(*FindCatalogueEntry(-800105));
  const std::u16string script = FullText(*FindCatalogueEntry(-600105));
  EXPECT_TRUE(pattern.ends_with(u"<DOUBLEQUOTE>$ is not allowed")) << pattern;
  EXPECT_EQ(pattern, script + u" is not allowed");
}

TEST(MessageCatalogueLookup, FindsEveryRowAndNothingElse) {
  for (const CatalogueEntry* entry : AllRows())
    EXPECT_EQ(FindCatalogueEntry(entry->id), entry) << entry->id;

  const CatalogueEntry* script = FindCatalogueEntry(-700202);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(std::u16string(script->symbol), u"ERR_EXEC_SCRIPT_MACRO_2");

  for (int id : {-900202, 0, -700102, 700202, -100200, -999999, 999999, INT_MIN, INT_MAX})
    EXPECT_EQ(FindCatalogueEntry(id), nullptr) << id;
}

} // namespace
} // namespace zop
