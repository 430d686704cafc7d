// The user's guide under docs/: what it quotes is real text of the examples that run, every
// keyword of the languages is shown in such a quote, every file it links exists, and its
// message table is the catalogue's.
#include "patterns/CommandKind.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace zop {
namespace {

namespace fs = std::filesystem;

// Splits at LF and drops it. "a\nb\n" gives two lines, not a third empty one, while an empty line
// in the middle is kept. A CR stays at the end of its line, and empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

// A fenced block that a marker line ties to a file of an example.
struct Quote {
  std::string page;   // the guide page, relative to docs/
  int line = 0;       // of the marker
  std::string source; // relative to docs/examples/
  std::vector<std::string> lines;
};

// What ScanPage gathers: the well-formed quotes, not yet compared with their files, and a
// "page:line: ..." text for each marker that could not be read.
struct PageScan {
  std::vector<Quote> quotes;
  std::vector<std::string> faults;
};

// A marker must start in the first column and its line must end exactly in kMarkerEnd, so a
// trailing blank or CR makes it a fault.
constexpr std::string_view kMarkerBegin = "<!-- quote: ";
constexpr std::string_view kMarkerEnd = " -->";

// The fence that opens a block: three or more backticks or tildes; empty when line opens
// none.
std::string FenceOf(const std::string& line) {
  // Looks at the first column, so an indented fence opens nothing. "```zop" gives "```". A line
  // made up entirely of the fence character has no other character to find, and its whole length
  // is then the count.
  if (line.empty() || (line[0] != '`' && line[0] != '~'))
    return {};
  const std::size_t length = line.find_first_not_of(line[0]);
  const std::size_t count = length == std::string::npos ? line.size() : length;
  return count >= 3 ? line.substr(0, count) : std::string();
}

// The closing line needs a run of the same character at least as long as the opening one, with
// nothing behind it but blanks or tabs. For the fence "```", the line "````" closes and "```zop"
// does not. The callers pass a fence that is not empty; an empty one would match any blank line.
bool ClosesFence(const std::string& line, const std::string& fence) {
  if (!line.starts_with(fence))
    return false;
  return line.find_first_not_of(" \t" + fence.substr(0, 1)) == std::string::npos;
}

// Walks the page from marker to marker. A faulty marker adds one fault and the scan goes on with
// the next line, so later markers on the page are still read.
void ScanPage(const std::string& page, const std::string& text, PageScan& scan) {
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!line.starts_with(kMarkerBegin))
      continue;
    const std::string where = page + ":" + std::to_string(i + 1);
    if (!line.ends_with(kMarkerEnd)) {
      scan.faults.push_back(where + ": the quote marker does not end in \"" + std::string(kMarkerEnd) + "\"");
      continue;
    }
    // The fence must stand on the line right after the marker; a blank line between them is a
    // fault. A marker on the page's last line gets an empty fence and the same fault.
    const std::string fence = i + 1 < lines.size() ? FenceOf(lines[i + 1]) : std::string();
    if (fence.empty()) {
      scan.faults.push_back(where + ": no fenced block follows the quote marker");
      continue;
    }
    // The source is what stands between the two marker parts: "<!-- quote: a/main.zop -->" has 26
    // characters, and taking off 12 and 4 leaves the 10 of "a/main.zop".
    Quote quote{page, static_cast<int>(i + 1),
                line.substr(kMarkerBegin.size(), line.size() - kMarkerBegin.size() - kMarkerEnd.size()), {}};
    // i is the marker and i + 1 the opening fence, so the content starts at i + 2.
    std::size_t j = i + 2;
    for (; j < lines.size() && !ClosesFence(lines[j], fence); ++j)
      quote.lines.push_back(lines[j]);
    // The loop ran off the page without meeting a closing fence.
    if (j == lines.size()) {
      scan.faults.push_back(where + ": the quoted block is not closed");
      continue;
    }
    if (quote.lines.empty()) {
      scan.faults.push_back(where + ": the quoted block is empty");
      continue;
    }
    scan.quotes.push_back(std::move(quote));
    // Goes on behind the closing fence, so that marker text inside a quoted block is not taken for
    // a marker.
    i = j;
  }
}

// A CR before a line's LF is not shown in a block: generated files may end lines in CR LF.
bool HoldsRun(std::vector<std::string> file, const std::vector<std::string>& run) {
  // The file's lines are a copy, so they can lose their CR here. The block's lines are left as
  // they are, which is why a CR shown in a block matches nothing.
  for (std::string& line : file)
    if (line.ends_with('\r'))
      line.pop_back();
  // Compares whole lines in an unbroken sequence, so neither part of a line nor lines with a gap
  // between them match. An empty run would be found in any file that has lines; ScanPage turns
  // empty blocks away before they get here.
  return std::search(file.begin(), file.end(), run.begin(), run.end()) != file.end();
}

// Empty when the variable is not set. The tests assert on that first, because an empty root would
// make "docs" relative to the working directory.
fs::path SourceRoot() {
  const char* root = std::getenv("ZOP_TEST_SOURCE_DIR");
  return root ? fs::path(root) : fs::path();
}

PageScan ScanGuide(const fs::path& docs) {
  std::vector<fs::path> pages;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(docs))
    if (entry.is_regular_file() && entry.path().extension() == ".md")
      pages.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the faults in the same order from run to
  // run.
  std::sort(pages.begin(), pages.end());
  PageScan scan;
  for (const fs::path& page : pages)
    ScanPage(fs::relative(page, docs).string(), test::ReadBytes(page), scan);
  return scan;
}

// Checks each quote against its file; the quotes that hold are returned.
std::vector<const Quote*> CheckQuotes(const PageScan& scan, const fs::path& examples,
                                      std::vector<std::string>& faults) {
  std::vector<const Quote*> good;
  for (const Quote& quote : scan.quotes) {
    const std::string where = quote.page + ":" + std::to_string(quote.line);
    const fs::path file = examples / quote.source;
    // Any ".." in the source is refused before the disk is looked at, so a path that leaves the
    // examples fails even when it leads to a real file. A folder is refused as well.
    if (quote.source.find("..") != std::string::npos || !fs::is_regular_file(file)) {
      faults.push_back(where + ": docs/examples/" + quote.source + " is no file of an example");
      continue;
    }
    if (!HoldsRun(SplitLines(test::ReadBytes(file)), quote.lines)) {
      faults.push_back(where + ": the block is not a run of whole lines of docs/examples/" + quote.source);
      continue;
    }
    // Points into scan.quotes, so the scan must outlive the result and its quotes must not be
    // added to or moved meanwhile.
    good.push_back(&quote);
  }
  return good;
}

TEST(DocsGuide, QuoteMarkersAreReadAsTheyAreMeant) {
  struct Case {
    const char* name;
    std::string page;
    std::size_t quotes;
    std::size_t faults;
  };
  // In the tilde row the backtick line is content, because only tildes close a tilde fence. The
  // unended marker counts one fault, not a second one for the block below it.
  const Case cases[] = {
      {"backtick block", "<!-- quote: a/main.zop -->\n```zop\nx\ny\n```\n", 1, 0},
      {"tilde block, longer fence", "<!-- quote: a/main.zop -->\n~~~~\n```\n~~~~\n", 1, 0},
      {"marker without block", "<!-- quote: a/main.zop -->\ntext\n", 0, 1},
      {"unclosed block", "<!-- quote: a/main.zop -->\n```\nx\n", 0, 1},
      {"empty block", "<!-- quote: a/main.zop -->\n```\n```\n", 0, 1},
      {"unended marker", "<!-- quote: a/main.zop\n```\nx\n```\n", 0, 1},
      {"block without marker", "```\nx\n```\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageScan scan;
    ScanPage("page.md", c.page, scan);
    EXPECT_EQ(scan.quotes.size(), c.quotes);
    EXPECT_EQ(scan.faults.size(), c.faults);
  }
  // The table compares counts only; this scan checks which lines and which source a quote ends up
  // with.
  PageScan scan;
  ScanPage("page.md", "<!-- quote: a/main.zop -->\n~~~~\n```\n~~~~\n", scan);
  ASSERT_EQ(scan.quotes.size(), 1u);
  EXPECT_EQ(scan.quotes[0].lines, std::vector<std::string>{"```"});
  EXPECT_EQ(scan.quotes[0].source, "a/main.zop");
}

TEST(DocsGuide, QuoteHoldsOnlyForARunOfWholeLines) {
  test::TempDir examples;
  fs::create_directories(fs::path(examples.path()) / "a");
  test::WriteBytes(fs::path(examples.path()) / "a" / "main.zop", "one\ntwo\nthree\n");
  test::WriteBytes(fs::path(examples.path()) / "a" / "out.txt", "one\r\ntwo\r\n");
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> lines;
    bool holds;
  };
  // The "lines out of order" row leaves out "two", so its lines are not neighbours in the file.
  // The "changed line" row differs by one trailing blank. The last row is refused for its "..".
  const Case cases[] = {
      {"whole file", "a/main.zop", {"one", "two", "three"}, true},
      {"inner run", "a/main.zop", {"two", "three"}, true},
      {"lines out of order", "a/main.zop", {"one", "three"}, false},
      {"part of a line", "a/main.zop", {"tw"}, false},
      {"changed line", "a/main.zop", {"two "}, false},
      {"missing file", "a/other.zop", {"one"}, false},
      {"CR LF lines", "a/out.txt", {"one", "two"}, true},
      {"CR shown in the block", "a/out.txt", {"one\r"}, false},
      {"folder, not file", "a", {"one"}, false},
      {"path out of the examples", "../a/main.zop", {"one"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageScan scan;
    scan.quotes.push_back(Quote{"page.md", 1, c.source, c.lines});
    std::vector<std::string> faults;
    // The scan holds one quote, which must end up either in the result or as one fault.
    EXPECT_EQ(CheckQuotes(scan, examples.path(), faults).size(), c.holds ? 1u : 0u);
    EXPECT_EQ(faults.size(), c.holds ? 0u : 1u);
  }
}

TEST(DocsGuide, QuotedBlocksMatchTheirExamples) {
  const fs::path root = SourceRoot();
  ASSERT_FALSE(root.empty()) << "ZOP_TEST_SOURCE_DIR names the source folder";
  const PageScan scan = ScanGuide(root / "docs");
  // Starts from the markers that could not be read, and CheckQuotes adds the quotes that do not
  // match, so one run shows both kinds.
  std::vector<std::string> faults = scan.faults;
  CheckQuotes(scan, root / "docs" / "examples", faults);
  // Without this, a guide whose markers are all gone would pass, as there would be nothing to
  // compare.
  EXPECT_FALSE(scan.quotes.empty()) << "the guide quotes no example";
  for (const std::string& fault : faults)
    ADD_FAILURE() << fault;
}

// A link of a page to a file: its line and the target as written, the anchor taken off.
struct PageLink {
  int line = 0;
  std::string target;

  // Lets EXPECT_EQ compare whole vectors of links.
  bool operator==(const PageLink&) const = default;
};

// line without its inline code spans: a run of backticks up to the next run of as many.
std::string WithoutCodeSpans(const std::string& line) {
  // The position just behind the run of backticks at from; min turns npos into the line's length
  // when the run reaches the end of the line.
  const auto runEnd = [&line](std::size_t from) { return std::min(line.find_first_not_of('`', from), line.size()); };
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != '`') {
      out += line[i++];
      continue;
    }
    const std::size_t run = runEnd(i) - i;
    // Looks for a run of exactly the opening length and steps over shorter or longer ones whole.
    // In "``a ` [b](b.md)`` [c](c.md)" the single backtick is passed over, the span ends at the
    // second pair, and " [c](c.md)" is left.
    std::size_t close = line.find('`', i + run);
    while (close != std::string::npos && runEnd(close) - close != run)
      close = line.find('`', runEnd(close));
    if (close == std::string::npos) { // no closing run: the backticks are text
      // Only the backticks are consumed here, so a link further along the line is still seen.
      out.append(run, '`');
      i += run;
    } else {
      i = close + run;
    }
  }
  return out;
}

// The links "[text](target)" of a page outside its fenced blocks and code spans that
// name a file or folder: no bare anchors, no URLs.
std::vector<PageLink> FileLinks(const std::string& text) {
  std::vector<PageLink> links;
  // The fence of the block the loop is in, empty outside of one. It carries over from line to
  // line, so a block that is not closed hides the rest of the page.
  std::string fence;
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!fence.empty()) {
      if (ClosesFence(lines[i], fence))
        fence.clear();
      continue;
    }
    fence = FenceOf(lines[i]);
    if (!fence.empty())
      continue;
    // Spans go out before the search, since script code such as "[$l$]($l$)" looks like a link.
    const std::string line = WithoutCodeSpans(lines[i]);
    for (std::size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
      const std::size_t close = line.find(')', at + 2);
      // No ")" from here on means none for a later "](" on this line either.
      if (close == std::string::npos)
        break;
      std::string target = line.substr(at + 2, close - at - 2);
      // 'a.md "A page"' becomes "a.md". Without a blank, find gives npos and the target stays
      // whole; the cut at '#' works the same way.
      target = target.substr(0, target.find(' ')); // a title follows a blank
      target = target.substr(0, target.find('#'));
      // A bare anchor such as "#top" is empty by now and names no file.
      if (target.empty() || target.find("://") != std::string::npos || target.starts_with("mailto:"))
        continue;
      links.push_back({static_cast<int>(i + 1), target});
    }
  }
  return links;
}

// The pages of the guide: the Markdown files under docs/ but the examples' own files.
std::vector<fs::path> GuidePages(const fs::path& docs) {
  std::vector<fs::path> pages;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(docs)) {
    const fs::path relative = fs::relative(entry.path(), docs);
    // Counts path parts below docs/: "examples/README.md" has two and is a page, while
    // "examples/one/expected/out.md" has four and belongs to an example.
    const bool inExample = *relative.begin() == "examples" && std::distance(relative.begin(), relative.end()) > 2;
    if (entry.is_regular_file() && entry.path().extension() == ".md" && !inExample)
      pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// "page:line: target" for every link of the guide whose file or folder, taken from the
// page's own folder, does not exist.
std::vector<std::string> BrokenLinks(const fs::path& docs) {
  // Pages come sorted and links in reading order, so the result has a fixed order that a test can
  // compare as a whole.
  std::vector<std::string> broken;
  for (const fs::path& page : GuidePages(docs))
    for (const PageLink& link : FileLinks(test::ReadBytes(page)))
      if (!fs::exists(page.parent_path() / link.target))
        broken.push_back(fs::relative(page, docs).string() + ":" + std::to_string(link.line) + ": " + link.target);
  return broken;
}

TEST(DocsGuide, LinksToFilesAreReadAsTheyAreMeant) {
  struct Case {
    const char* name;
    std::string page;
    std::vector<PageLink> links;
  };
  const Case cases[] = {
      {"plain", "See [the executor](../patterns/Executor.h).\n", {{1, "../patterns/Executor.h"}}},
      {"anchor taken off", "[x](README.md#the-command-line)\n", {{1, "README.md"}}},
      {"two on a line, folder", "[a](a.md) and [b](../bench/)\n", {{1, "a.md"}, {1, "../bench/"}}},
      {"title", "[a](a.md \"A page\")\n", {{1, "a.md"}}},
      {"line number", "text\n\n[a](a.md)\n", {{3, "a.md"}}},
      {"bare anchor", "[up](#top)\n", {}},
      {"URL", "[site](https://example.org/a.md)\n", {}},
      {"fenced block", "```zop\n$out += \"[$l$]($l$)\"$\n```\n[a](a.md)\n", {{4, "a.md"}}},
      {"code span", "`[$l$]($l$)` then [a](a.md)\n", {{1, "a.md"}}},
      {"double backtick span", "``a ` [b](b.md)`` [c](c.md)\n", {{1, "c.md"}}},
      {"unclosed backtick", "a ` [b](b.md)\n", {{1, "b.md"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileLinks(c.page), c.links);
  }
}

TEST(DocsGuide, BrokenLinksAreFound) {
  test::TempDir root;
  const fs::path docs = fs::path(root.path()) / "docs";
  fs::create_directories(docs / "examples" / "one" / "expected");
  fs::create_directories(fs::path(root.path()) / "patterns");
  test::WriteBytes((fs::path(root.path()) / "patterns" / "Executor.h").string(), "");
  test::WriteBytes((docs / "guide.md").string(),
                   "[ok](../patterns/Executor.h) [folder](../patterns) [gone](../patterns/Gone.h)\n"
                   "[page](examples/README.md#top)\n");
  test::WriteBytes((docs / "examples" / "README.md").string(), "[up](../guide.md) [lost](one/lost.md)\n");
  // An example's own Markdown is data, not a page.
  test::WriteBytes((docs / "examples" / "one" / "expected" / "out.md").string(), "[x](nowhere.md)\n");
  // "examples/README.md" sorts before "guide.md". The link to nowhere.md must not appear, and the
  // links to a folder, to a page with an anchor and up to guide.md must count as found.
  EXPECT_EQ(BrokenLinks(docs),
            (std::vector<std::string>{"examples/README.md:1: one/lost.md", "guide.md:1: ../patterns/Gone.h"}));
}

TEST(DocsGuide, EveryLinkedFileExists) {
  const fs::path root = SourceRoot();
  ASSERT_FALSE(root.empty()) << "ZOP_TEST_SOURCE_DIR names the source folder";
  const std::vector<fs::path> pages = GuidePages(root / "docs");
  // Makes sure the page search really reaches the guide; with no pages found there would be no
  // broken links and the test would pass.
  EXPECT_NE(std::find(pages.begin(), pages.end(), root / "docs" / "internals.md"), pages.end());
  for (const std::string& link : BrokenLinks(root / "docs"))
    ADD_FAILURE() << link << " names no file";
}

// ASCII only, whatever the locale; the bytes of other UTF-8 characters count as word bounds.
bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether text holds word with no word character right before or after it.
bool HoldsWord(const std::string& text, const std::string& word) {
  // A neighbour matters only where the word's own edge is a word character: ":FILENAMES(" starts
  // with ':', so the "d" in "d:FILENAMES(" does not spoil it. After a rejected place the search
  // moves on by one character. word must not be empty, as its front and back are read.
  for (std::size_t at = 0; (at = text.find(word, at)) != std::string::npos; ++at) {
    const bool before = at > 0 && IsWordChar(text[at - 1]) && IsWordChar(word.front());
    const std::size_t after = at + word.size();
    if (!before && !(after < text.size() && IsWordChar(text[after]) && IsWordChar(word.back())))
      return true;
  }
  return false;
}

// What a reader must find in a quote of a running example: the categories and elementary
// types of TYPE files, the loop and block words of scripts, and every built-in as scripts
// spell it (a directory method after its variable, "d:FILENAMES(").
std::vector<std::string> GuideKeywords() {
  std::vector<std::string> keywords = {
      "SEQUENCE", "ADDON",   "NESTED", "CHOICE",     "OPTION", "PERMUTATION", "LIST",
      "LINE",     "DISTANCE", "STREAM", "STRING",    "INTEGER", "FLOAT",      "BOOL",
      "IDENTIFIER", "WHITESPACES", "BEGIN ALL", "CHANGE", "EXTEND", "BEGIN IF", "SEPARATOR",
      "COMMENT", "BEGIN PATTERN", "BEGIN SCRIPT", "ZOP:DIRECTORY", "ZOP:TYPE"};
  // Taken from the command table itself, so a keyword added there fails the test until a checked
  // quote shows it.
  for (const CommandKindRecord& record : CommandKindTable()) {
    if (!record.HasKeyword())
      continue;
    const std::string keyword = Utf16ToUtf8(std::u16string(record.keyword));
    keywords.push_back(record.hint == kDirectoryMethodOwner ? ":" + keyword + "(" : keyword);
  }
  return keywords;
}

TEST(DocsGuide, EveryKeywordAppearsInACheckedQuote) {
  const fs::path root = SourceRoot();
  ASSERT_FALSE(root.empty()) << "ZOP_TEST_SOURCE_DIR names the source folder";
  const PageScan scan = ScanGuide(root / "docs");
  // Filled but not looked at: QuotedBlocksMatchTheirExamples reports these faults. Here a quote
  // that does not hold simply adds no text, so its keywords count as missing.
  std::vector<std::string> faults;
  std::string quoted;
  for (const Quote* quote : CheckQuotes(scan, root / "docs" / "examples", faults))
    for (const std::string& line : quote->lines)
      quoted += line + "\n";
  for (const std::string& keyword : GuideKeywords())
    EXPECT_TRUE(HoldsWord(quoted, keyword)) << keyword << " appears in no checked quote of the guide";
  // The four ways a loop walks its lists: one list, two read side by side, and two where
  // the second one extends or changes.
  const std::string name = R"([A-Za-z_][\w:]*)";
  // The patterns ask for single blanks, also around the comma, as in "$BEGIN ALL a , b$". The
  // closing \$ right after the name keeps the one-list pattern from matching the longer forms.
  const std::pair<const char*, std::string> loops[] = {
      {"one list", R"(\$BEGIN ALL )" + name + R"(\$)"},
      {"two lists read together", R"(\$BEGIN ALL )" + name + " , " + name + R"(\$)"},
      {"EXTEND", R"(\$BEGIN ALL )" + name + " EXTEND " + name + R"(\$)"},
      {"CHANGE", R"(\$BEGIN ALL )" + name + " CHANGE " + name + R"(\$)"},
  };
  for (const auto& [mode, pattern] : loops)
    EXPECT_TRUE(std::regex_search(quoted, std::regex(pattern))) << "no checked quote shows a loop over " << mode;
}

TEST(DocsGuide, HoldsWordKeepsWordBounds) {
  // A keyword must not be found inside a longer one: "_SUBDIR" and the "S" of "STREAMS" go on with
  // word characters, while "(" ends the word.
  EXPECT_TRUE(HoldsWord("$x = ZOP:FILE:FILE_PATH(p)$", "ZOP:FILE:FILE_PATH"));
  EXPECT_FALSE(HoldsWord("$x = ZOP:FILE:FILE_PATH_SUBDIR(p)$", "ZOP:FILE:FILE_PATH"));
  EXPECT_FALSE(HoldsWord("::STREAMS", "STREAM"));
  EXPECT_TRUE(HoldsWord("l = d:FILENAMES(\"*\")", ":FILENAMES("));
}

// The part of docs/messages.md between its marker lines.
std::string TableOfGuide(const std::string& page) {
  // Both markers include their line feed, so the part returned starts and ends at whole lines and
  // can be compared directly with the generated table.
  const std::string begin = "<!-- BEGIN generated message table -->\n";
  const std::string end = "<!-- END generated message table -->\n";
  const std::size_t from = page.find(begin);
  // The end marker is searched behind the begin marker; if either is missing, to is npos and the
  // text returned matches no generated table.
  const std::size_t to = from == std::string::npos ? from : page.find(end, from);
  if (to == std::string::npos)
    return "(marker lines missing)";
  return page.substr(from + begin.size(), to - from - begin.size());
}

TEST(DocsGuide, MessageTableIsTheCatalogues) {
  const fs::path root = SourceRoot();
  ASSERT_FALSE(root.empty()) << "ZOP_TEST_SOURCE_DIR names the source folder";
  const std::string generated = test::ReadBytes(MESSAGE_TABLE_MD);
  ASSERT_TRUE(generated.starts_with("| Id | Symbol | Text |\n")) << MESSAGE_TABLE_MD << " was not generated";
  std::size_t rows = 0;
  // Lines starting with '#' are left out; any other line counts as a row, a blank one too.
  for (const std::string& line : SplitLines(test::ReadBytes(root / "runtime" / "MessageCatalogue.txt")))
    rows += line.starts_with('#') ? 0 : 1;
  // The two extra lines are the table's heading and the delimiter row below it.
  EXPECT_EQ(SplitLines(generated).size(), rows + 2) << "one table row a catalogue row";
  // Markup characters of a text stay text: '<' of a parameter, '\\', '*', '_'.
  EXPECT_NE(generated.find("| -300302 | `ERR_DECL_TYPE_LIT_2` | Missing end character \\<DOUBLEQUOTE\\> for "
                           "escaped literal or missing Escape character \\\\ before single $ character |\n"),
            std::string::npos);
  // Compared byte for byte, so a hand edit between the markers fails as well as an outdated table.
  EXPECT_EQ(TableOfGuide(test::ReadBytes(root / "docs" / "messages.md")), generated)
      << "docs/messages.md does not show the catalogue; run "
         "`cmake --build <build folder> --target zop_update_message_docs`";
}

} // namespace
} // namespace zop
