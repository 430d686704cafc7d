#include "runtime/MessageCatalogue.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace zop {
namespace {

static_assert(TwinMessage(msg::ERR_DECL_SCRIPT_ELSE_2, true) == msg::ERR_DECL_PATTERN_ELSE_2);

// Every script message whose symbol, SCRIPT read as PATTERN, names another message has
// that message as its twin; the areas are not in step (COND is 6006 against 8007).
TEST(TwinMessage, PairsEveryScriptMessageWithItsPatternNamesake) {
  std::map<std::u16string, int> bySymbol;
  for (const CatalogueEntry* entry = CatalogueBegin(); entry != CatalogueEnd(); ++entry)
    bySymbol[entry->symbol] = entry->id;
  std::set<int> pairedAreas;
  for (const auto& [symbol, id] : bySymbol) {
    const std::size_t at = symbol.find(u"_SCRIPT_");
    auto twin = at == std::u16string::npos
                    ? bySymbol.end()
                    : bySymbol.find(symbol.substr(0, at) + u"_PATTERN_" + symbol.substr(at + 8));
    if (twin == bySymbol.end())
      continue;
    pairedAreas.insert((id < 0 ? -id : id) / 100);
    EXPECT_EQ(TwinMessage(id, true), twin->second) << std::string(symbol.begin(), symbol.end());
    EXPECT_EQ(TwinMessage(id, false), id);
  }
  // Every twin area pairs some message, so none is missing from the table.
  std::set<int> twinAreas;
  for (const auto& areas : msg::kTwinAreas)
    twinAreas.insert(areas[0]);
  EXPECT_EQ(pairedAreas, twinAreas);
}

TEST(TwinMessage, LeavesIdsWithoutTwinAlone) {
  for (int id : {msg::ERR_EXEC_SCRIPT_FILE_1, msg::WARN_EXEC_SCRIPT_FILE_16, msg::ERR_DECL_TYPE_HEADER_1,
                 msg::ERR_DECL_MAIN_HEADER_7, msg::ERR_DECL_PATTERN_SEPAR_2, msg::ERR_EXEC_ENVIRON_FATAL_1}) {
    EXPECT_EQ(TwinMessage(id, true), id);
    EXPECT_EQ(TwinMessage(id, false), id);
  }
  EXPECT_EQ(TwinMessage(msg::ERR_DECL_SCRIPT_COND_7, true), msg::ERR_DECL_PATTERN_COND_7);
  EXPECT_EQ(TwinMessage(msg::WARN_DECL_SCRIPT_LIT_3, true), msg::WARN_DECL_PATTERN_LIT_3);
}

} // namespace
} // namespace zop
