// The help folders beside the programs, as the build fills them.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace zop {
namespace {

namespace fs = std::filesystem;

const std::string kProgramFolder = PROGRAM_FOLDER;
const char* const kHelpFolders[] = {"ZOP_Help_2019_ZOP_ENU", "ZOP_Help_2019_ZOP_DEU"};
const char* const kStartPageFolders[] = {"ZOP_Help_2019_StartpageENU", "ZOP_Help_2019_StartpageDEU"};
constexpr std::string_view kPagePrefix = "ZOP_Help_Fehlermeldung_";

// The symbols of the catalogue's rows, read from the source tree.
std::set<std::string> CatalogueSymbols() {
  const char* source = std::getenv("ZOP_TEST_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : ".") + "/runtime/MessageCatalogue.txt");
  std::set<std::string> symbols;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.starts_with('#'))
      continue;
    const std::size_t tab = line.find('\t');
    symbols.insert(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
  }
  return symbols;
}

TEST(HelpPages, EachHelpFolderHoldsOnePagePerCatalogueRow) {
  const std::set<std::string> symbols = CatalogueSymbols();
  ASSERT_GT(symbols.size(), 200u);
  for (const char* folder : kHelpFolders) {
    SCOPED_TRACE(folder);
    std::set<std::string> pages;
    for (const fs::directory_entry& entry : fs::directory_iterator(kProgramFolder + folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(kPagePrefix) && name.ends_with(".htm"))
        pages.insert(name.substr(kPagePrefix.size(), name.size() - kPagePrefix.size() - 4));
    }
    EXPECT_EQ(pages, symbols);
  }
}

TEST(HelpPages, APageShowsIdSymbolAndTheEscapedText) {
  for (const char* folder : kHelpFolders) {
    SCOPED_TRACE(folder);
    const std::string page = test::ReadBytes(kProgramFolder + folder +
                                             "/ZOP_Help_Fehlermeldung_ERR_EXEC_COMMAND_ARG_11.htm");
    EXPECT_NE(page.find("<h1>ERR_EXEC_COMMAND_ARG_11</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("-200111"), std::string::npos);
    EXPECT_NE(page.find("Argument &lt;DOUBLEQUOTE&gt;&lt;ARGUMENT&gt;&lt;DOUBLEQUOTE&gt; is not of valid"),
              std::string::npos);
    EXPECT_EQ(page.find("<ARGUMENT>"), std::string::npos);
    // A line break of the catalogue and an ampersand.
    const std::string twoLines = test::ReadBytes(kProgramFolder + folder +
                                                 "/ZOP_Help_Fehlermeldung_WARN_EXEC_SCRIPT_FILE_2.htm");
    EXPECT_NE(twoLines.find("&lt;PATH&gt;<br>\nTake file"), std::string::npos) << twoLines;
    const std::string ampersand = test::ReadBytes(kProgramFolder + folder +
                                                  "/ZOP_Help_Fehlermeldung_ERR_DECL_SCRIPT_PARAM_9.htm");
    EXPECT_NE(ampersand.find("reference (&amp;)"), std::string::npos) << ampersand;
  }
}

TEST(HelpPages, EveryFolderOpensAtItsIndexAndTheHelpListsTheMessages) {
  for (const char* folder : kHelpFolders) {
    SCOPED_TRACE(folder);
    EXPECT_NE(test::ReadBytes(kProgramFolder + folder + "/index.htm").find("href=\"messages.htm\""),
              std::string::npos);
    EXPECT_NE(test::ReadBytes(kProgramFolder + folder + "/messages.htm")
                  .find("<a href=\"ZOP_Help_Fehlermeldung_ERR_EXEC_COMMAND_ARG_11.htm\">"),
              std::string::npos);
  }
  for (const char* folder : kStartPageFolders) {
    SCOPED_TRACE(folder);
    EXPECT_NE(test::ReadBytes(kProgramFolder + folder + "/index.htm").find("<h1>"), std::string::npos);
  }
}

} // namespace
} // namespace zop
