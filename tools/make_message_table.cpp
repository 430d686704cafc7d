// Turns runtime/MessageCatalogue.txt into the constant tables of MessageCatalogue.cpp,
// the named ids of runtime/MessageIds.h and the Markdown table of the user's guide.
//
//   zop_make_message_table <MessageCatalogue.txt> <MessageCatalogueTable.inc> <MessageIds.h> <table.md>
//   zop_make_message_table --splice <table.md> <guide.md>
//   zop_make_message_table --help-pages <MessageCatalogue.txt> <stamp> <folder>...
//
// The second form puts the table into the guide page between its two marker lines; the
// guide's test compares that part with the table of the build. The third writes zopEdit's
// help page of each message, "ZOP_Help_Fehlermeldung_" + symbol + ".htm" as zopGen's
// records name it, and their list "messages.htm" into each folder, then touches the stamp.
// A page is rewritten only when its text changes, and the pages of rows that are gone are
// removed, so each folder holds one page per row.
//
// Each text is split once into literal pieces and "<NAME>" placeholders. A malformed
// line, a duplicate id or symbol, or a symbol off the naming rule stops the build. The
// header is rewritten only when it changes, so a changed text rebuilds little.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

const char* const kParameterNames[] = {
#define ZOP_MESSAGE_PARAMETER(name) #name,
#include "runtime/MessageParameterList.inc"
#undef ZOP_MESSAGE_PARAMETER
};

// Stem of each area (first four digits of the absolute id).
const std::map<int, std::string> kAreaStems = {
    {1001, "EXEC_ENVIRON_VAR"},
    {1002, "EXEC_ENVIRON_FATAL"},
    {2001, "EXEC_COMMAND_ARG"},
    {3001, "DECL_TYPE_HEADER"},
    {3002, "DECL_TYPE_CAT"},
    {3003, "DECL_TYPE_LIT"},
    {3004, "DECL_TYPE_ELEM"},
    {3005, "DECL_TYPE_COMM"},
    {3006, "DECL_TYPE_ELSE"},
    {3007, "DECL_TYPE_SYNTAX"},
    {4001, "PARSE_TYPE_LIT"},
    {4002, "PARSE_TYPE_ELEM"},
    {4003, "PARSE_TYPE_CAT"},
    {4004, "PARSE_TYPE_KEY"},
    {4005, "PARSE_TYPE_SYNTAX"},
    {5001, "DECL_MAIN_HEADER"},
    {5002, "DECL_MAIN_PARAM"},
    {6001, "DECL_SCRIPT_HEADER"},
    {6002, "DECL_SCRIPT_PARAM"},
    {6003, "DECL_SCRIPT_VAR"},
    {6004, "DECL_SCRIPT_LIT"},
    {6005, "DECL_SCRIPT_LIST"},
    {6006, "DECL_SCRIPT_COND"},
    {6007, "DECL_SCRIPT_COMM"},
    {6008, "DECL_SCRIPT_ELSE"},
    {6009, "DECL_SCRIPT_MACRO"},
    {6010, "DECL_SCRIPT_SYNTAX"},
    {7001, "EXEC_SCRIPT_VAR"},
    {7002, "EXEC_SCRIPT_MACRO"},
    {7003, "EXEC_SCRIPT_FUNC"},
    {7004, "EXEC_SCRIPT_FILE"},
    {8001, "DECL_PATTERN_HEADER"},
    {8002, "DECL_PATTERN_PARAM"},
    {8003, "DECL_PATTERN_VAR"},
    {8004, "DECL_PATTERN_LIT"},
    {8005, "DECL_PATTERN_LIST"},
    {8006, "DECL_PATTERN_SEPAR"},
    {8007, "DECL_PATTERN_COND"},
    {8008, "DECL_PATTERN_COMM"},
    {8009, "DECL_PATTERN_MACRO"},
    {8010, "DECL_PATTERN_ELSE"},
    {8011, "DECL_PATTERN_SYNTAX"},
    {9001, "EXEC_PATTERN_VAR"},
    {9002, "EXEC_PATTERN_MACRO"},
    {9003, "EXEC_PATTERN_FUNC"},
};

struct Piece {
  int parameter = -1;   // index into kParameterNames, or -1
  std::u32string text;  // literal text
};

struct Row {
  int id = 0;
  std::string symbol;
  std::vector<Piece> pieces;
  std::string text; // as the catalogue writes it
  int line = 0;
};

struct Failure {
  int line;
  std::string message;
};

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (;;) {
    std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab - from));
    if (tab == std::string_view::npos)
      return fields;
    from = tab + 1;
  }
}

int ParseId(std::string_view field, int line) {
  int id = 0;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), id);
  // The round trip rejects "+1", leading zeros and trailing junk.
  if (error != std::errc() || end != field.data() + field.size() ||
      std::to_string(id) != field)
    throw Failure{line, "bad id \"" + std::string(field) + "\""};
  return id;
}

std::string ExpectedSymbol(int id, int line) {
  int magnitude = id < 0 ? -id : id;
  if (id == 0 || magnitude < 100000 || magnitude > 999999)
    throw Failure{line, "id " + std::to_string(id) + " does not have six digits"};
  int number = magnitude % 100;
  if (number == 0)
    throw Failure{line, "id " + std::to_string(id) + " has message number 0"};
  auto area = kAreaStems.find(magnitude / 100);
  if (area == kAreaStems.end())
    throw Failure{line, "id " + std::to_string(id) + " is in no known area"};
  return (id < 0 ? "ERR_" : "WARN_") + area->second + "_" + std::to_string(number);
}

// UTF-8 to code points, with the file's two escapes \n and \\ resolved.
std::u32string DecodeText(std::string_view text, int line) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      char next = i + 1 < text.size() ? text[i + 1] : '\0';
      if (next == 'n')
        out += U'\n';
      else if (next == '\\')
        out += U'\\';
      else
        throw Failure{line, "unknown escape in text (only \\n and \\\\ exist)"};
      i += 2;
      continue;
    }
    if (c < 0x20 || c == 0x7F)
      throw Failure{line, "control character in text"};
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2
                                                   : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size())
      throw Failure{line, "invalid UTF-8 in text"};
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      unsigned char cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80)
        throw Failure{line, "invalid UTF-8 in text"};
      cp = (cp << 6) | (cont & 0x3F);
    }
    static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      throw Failure{line, "invalid UTF-8 in text"};
    out += cp;
    i += 1 + extra;
  }
  return out;
}

// Splits at "<NAME>" for the known parameter names; any other "<...>" stays literal.
std::vector<Piece> SplitPieces(const std::u32string& text) {
  std::vector<Piece> pieces;
  std::u32string literal;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'<') {
      std::size_t close = text.find(U'>', i + 1);
      if (close != std::u32string::npos) {
        std::u32string name = text.substr(i + 1, close - i - 1);
        int found = -1;
        for (int p = 0; p < static_cast<int>(std::size(kParameterNames)); ++p) {
          std::string_view known = kParameterNames[p];
          if (std::equal(known.begin(), known.end(), name.begin(), name.end()))
            found = p;
        }
        if (found >= 0) {
          if (!literal.empty())
            pieces.push_back({-1, std::move(literal)});
          literal.clear();
          pieces.push_back({found, {}});
          i = close + 1;
          continue;
        }
      }
    }
    literal += text[i++];
  }
  if (!literal.empty())
    pieces.push_back({-1, std::move(literal)});
  return pieces;
}

Row ParseRow(std::string_view line, int lineNumber) {
  std::vector<std::string_view> fields = SplitTabs(line);
  if (fields.size() != 3)
    throw Failure{lineNumber, "expected id<TAB>symbol<TAB>text, found " +
                                  std::to_string(fields.size()) + " fields"};
  Row row;
  row.line = lineNumber;
  row.id = ParseId(fields[0], lineNumber);
  row.symbol = fields[1];
  std::string expected = ExpectedSymbol(row.id, lineNumber);
  if (row.symbol != expected)
    throw Failure{lineNumber, "symbol " + row.symbol + " should be " + expected};
  row.pieces = SplitPieces(DecodeText(fields[2], lineNumber));
  row.text = fields[2];
  return row;
}

// A UTF-16 string literal: printable ASCII as is, everything else as an escape. \u and \U
// take a fixed number of digits, so nothing that follows can be swallowed.
std::string Utf16Literal(const std::u32string& text) {
  std::string out = "u\"";
  for (char32_t c : text) {
    if (c == U'\\' || c == U'"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == U'\n') {
      out += "\\n";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, c <= 0xFFFF ? "\\u%04X" : "\\U%08X",
                    static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out + "\"";
}

std::string WriteTable(const std::vector<Row>& rows) {
  std::ostringstream out;
  out << "// Generated by zop_make_message_table from MessageCatalogue.txt. Do not edit.\n"
         "// Expects CataloguePiece Literal(const char16_t (&)[N]) and Parameter(MessageParameter).\n\n"
         "constexpr CataloguePiece kCataloguePieces[] = {\n";
  std::vector<std::size_t> firstPiece;
  std::size_t count = 0;
  for (const Row& row : rows) {
    firstPiece.push_back(count);
    out << "    // " << row.id << "\n";
    for (const Piece& piece : row.pieces) {
      if (piece.parameter < 0)
        out << "    Literal(" << Utf16Literal(piece.text) << "),\n";
      else
        out << "    Parameter(ERRSTR_" << kParameterNames[piece.parameter] << "),\n";
    }
    count += row.pieces.size();
  }
  if (count == 0)
    out << "    Literal(u\"\"),\n"; // keeps the array non-empty
  out << "};\n\nconstexpr CatalogueEntry kCatalogue[] = {\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out << "    {" << rows[r].id << ", u\"" << rows[r].symbol << "\", kCataloguePieces + "
        << firstPiece[r] << ", " << rows[r].pieces.size() << "},\n";
  }
  out << "};\n";
  return out.str();
}

// Each script area and the pattern area of the same messages: the stems differ only in
// SCRIPT against PATTERN.
std::vector<std::pair<int, int>> TwinAreas() {
  std::vector<std::pair<int, int>> twins;
  for (const auto& [area, stem] : kAreaStems) {
    std::size_t at = stem.find("_SCRIPT_");
    if (at == std::string::npos)
      continue;
    std::string patternStem = stem.substr(0, at) + "_PATTERN_" + stem.substr(at + 8);
    for (const auto& [other, otherStem] : kAreaStems) {
      if (otherStem == patternStem)
        twins.emplace_back(area, other);
    }
  }
  return twins;
}

std::string WriteIds(std::vector<Row> rows) {
  // By area and number, as the catalogue lists them.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::abs(a.id) < std::abs(b.id);
  });
  std::ostringstream out;
  out << "// Generated by zop_make_message_table from MessageCatalogue.txt. Do not edit.\n"
         "// Every catalogue message by its symbol.\n"
         "#pragma once\n\n"
         "namespace zop::msg {\n\n";
  for (const Row& row : rows)
    out << "inline constexpr int " << row.symbol << " = " << row.id << ";\n";
  out << "\n// Each script area (an id's first four digits) and the pattern area of its twins.\n"
         "inline constexpr int kTwinAreas[][2] = {\n";
  for (const auto& [script, pattern] : TwinAreas())
    out << "    {" << script << ", " << pattern << "},\n";
  out << "};\n\n} // namespace zop::msg\n";
  return out.str();
}

// A message text as one table cell, from the catalogue's own UTF-8 field (already checked):
// the ASCII characters Markdown would take for markup or HTML are escaped, "\n" becomes
// <br> and "\\" a backslash. Bytes of other characters never match an ASCII one.
std::string MarkdownCell(std::string_view text) {
  constexpr std::string_view kMarkup = "\\`*_[]<>|~&";
  std::string cell;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      ++i;
      if (text[i] == 'n') {
        cell += "<br>";
        continue;
      }
      c = text[i];
    }
    if (kMarkup.find(c) != std::string_view::npos)
      cell += '\\';
    cell += c;
  }
  return cell;
}

std::string WriteMarkdown(std::vector<Row> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::abs(a.id) < std::abs(b.id);
  });
  std::string out = "| Id | Symbol | Text |\n|---:|---|---|\n";
  for (const Row& row : rows)
    out += "| " + std::to_string(row.id) + " | `" + row.symbol + "` | " + MarkdownCell(row.text) + " |\n";
  return out;
}

// A message text as HTML, from the catalogue's own UTF-8 field (already checked): markup
// characters become references, "\n" becomes <br> and "\\" a backslash.
std::string HtmlText(std::string_view text) {
  std::string html;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\') {
      ++i;
      if (text[i] == 'n') {
        html += "<br>\n";
        continue;
      }
      c = text[i];
    }
    switch (c) {
    case '&':
      html += "&amp;";
      break;
    case '<':
      html += "&lt;";
      break;
    case '>':
      html += "&gt;";
      break;
    case '"':
      html += "&quot;";
      break;
    default:
      html += c;
    }
  }
  return html;
}

constexpr std::string_view kHelpPagePrefix = "ZOP_Help_Fehlermeldung_";
constexpr std::string_view kHelpPageSuffix = ".htm";

std::string HelpPageName(const Row& row) {
  return std::string(kHelpPagePrefix) + row.symbol + std::string(kHelpPageSuffix);
}

std::string HelpPageHead(std::string_view title) {
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         std::string(title) + "</title>\n</head>\n<body>\n";
}

constexpr std::string_view kHelpPageFoot = "</body>\n</html>\n";

std::string WriteHelpPage(const Row& row) {
  const char* kind = row.id < 0 ? "Error" : "Warning";
  return HelpPageHead(row.symbol) + "<h1>" + row.symbol + "</h1>\n<p>" + kind + " " +
         std::to_string(row.id) + "</p>\n<p>" + HtmlText(row.text) +
         "</p>\n<p><a href=\"messages.htm\">All messages</a> | <a href=\"index.htm\">Contents</a></p>\n" +
         std::string(kHelpPageFoot);
}

std::string WriteHelpList(std::vector<Row> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::abs(a.id) < std::abs(b.id);
  });
  std::string out = HelpPageHead("Messages of zopGen") +
                    "<h1>Messages of zopGen</h1>\n<p><a href=\"index.htm\">Contents</a></p>\n<table>\n"
                    "<tr><th>Id</th><th>Symbol</th><th>Text</th></tr>\n";
  for (const Row& row : rows)
    out += "<tr><td>" + std::to_string(row.id) + "</td><td><a href=\"" + HelpPageName(row) + "\">" +
           row.symbol + "</a></td><td>" + HtmlText(row.text) + "</td></tr>\n";
  return out + "</table>\n" + std::string(kHelpPageFoot);
}

constexpr std::string_view kTableBegin = "<!-- BEGIN generated message table -->\n";
constexpr std::string_view kTableEnd = "<!-- END generated message table -->\n";

bool IsIdentifier(const std::string& text) {
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (text.empty() || !alpha(text[0]))
    return false;
  return std::all_of(text.begin(), text.end(),
                     [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

std::vector<Row> ReadRows(std::istream& in) {
  std::vector<Row> rows;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.starts_with('#'))
      continue;
    rows.push_back(ParseRow(line, lineNumber));
  }
  if (rows.empty())
    throw Failure{lineNumber, "no rows"};
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.id < b.id; });
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].id == rows[r - 1].id)
      throw Failure{rows[r].line, "id " + std::to_string(rows[r].id) +
                                      " already given on line " +
                                      std::to_string(rows[r - 1].line)};
  }
  std::map<std::string, int> symbolLines;
  for (const Row& row : rows) {
    if (!IsIdentifier(row.symbol))
      throw Failure{row.line, "symbol " + row.symbol + " is no identifier"};
    auto [at, added] = symbolLines.emplace(row.symbol, row.line);
    if (!added)
      throw Failure{row.line, "symbol " + row.symbol + " already given on line " +
                                  std::to_string(at->second)};
  }
  return rows;
}

bool WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (out)
    return true;
  std::cerr << path << ": cannot write\n";
  std::remove(path);
  return false;
}

bool HasText(const char* path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old == text;
}

std::string ReadWhole(const char* path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what lies between the guide's marker lines with the table; the page is written
// to a temporary name and renamed, so it is never left half written.
int Splice(const char* tablePath, const char* guidePath) {
  bool ok = false;
  const std::string table = ReadWhole(tablePath, ok);
  if (!ok) {
    std::cerr << tablePath << ": cannot open\n";
    return 1;
  }
  std::string guide = ReadWhole(guidePath, ok);
  if (!ok) {
    std::cerr << guidePath << ": cannot open\n";
    return 1;
  }
  const std::size_t begin = guide.find(kTableBegin);
  const std::size_t end = begin == std::string::npos ? begin : guide.find(kTableEnd, begin);
  if (end == std::string::npos) {
    std::cerr << guidePath << ": the marker lines " << kTableBegin.substr(0, kTableBegin.size() - 1)
              << " and " << kTableEnd.substr(0, kTableEnd.size() - 1) << " are missing\n";
    return 1;
  }
  guide.replace(begin + kTableBegin.size(), end - begin - kTableBegin.size(), table);
  const std::string temporary = std::string(guidePath) + ".new";
  if (!WriteFile(temporary.c_str(), guide))
    return 1;
  if (std::rename(temporary.c_str(), guidePath) != 0) {
    std::cerr << guidePath << ": cannot replace\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}

// Written to a temporary name and renamed, so a page is never left half written.
bool ReplaceFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  if (!WriteFile(temporary.c_str(), text))
    return false;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::cerr << path << ": cannot replace\n";
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// The pages of one folder: changed ones rewritten, those of rows that are gone removed.
bool WriteHelpFolder(const std::filesystem::path& folder, const std::vector<Row>& rows) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::cerr << folder.string() << ": cannot create the folder: " << error.message() << "\n";
    return false;
  }
  std::set<std::string> names;
  std::vector<std::pair<std::string, std::string>> pages;
  for (const Row& row : rows) {
    names.insert(HelpPageName(row));
    pages.emplace_back(HelpPageName(row), WriteHelpPage(row));
  }
  pages.emplace_back("messages.htm", WriteHelpList(rows));
  for (const auto& [name, text] : pages) {
    const std::string path = (folder / name).string();
    if (!HasText(path.c_str(), text) && !ReplaceFile(path, text))
      return false;
  }
  std::vector<fs::path> gone;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kHelpPagePrefix) && name.ends_with(kHelpPageSuffix) && !names.contains(name))
      gone.push_back(entry.path());
  }
  for (const fs::path& path : gone) {
    if (!fs::remove(path, error) && error) {
      std::cerr << path.string() << ": cannot remove: " << error.message() << "\n";
      return false;
    }
  }
  return true;
}

int WriteHelpPages(const char* cataloguePath, const char* stampPath, char** folders, int folderCount) {
  std::ifstream in(cataloguePath, std::ios::binary);
  if (!in) {
    std::cerr << cataloguePath << ": cannot open\n";
    return 1;
  }
  std::vector<Row> rows;
  try {
    rows = ReadRows(in);
  } catch (const Failure& failure) {
    std::cerr << cataloguePath << ":" << failure.line << ": " << failure.message << "\n";
    return 1;
  }
  for (int f = 0; f < folderCount; ++f) {
    if (!WriteHelpFolder(folders[f], rows))
      return 1;
  }
  return WriteFile(stampPath, std::to_string(rows.size()) + " pages\n") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--splice")
    return Splice(argv[2], argv[3]);
  if (argc >= 5 && std::string_view(argv[1]) == "--help-pages")
    return WriteHelpPages(argv[2], argv[3], argv + 4, argc - 4);
  if (argc != 5) {
    std::cerr << "usage: " << argv[0] << " <catalogue.txt> <table.inc> <MessageIds.h> <table.md>\n"
              << "       " << argv[0] << " --splice <table.md> <guide.md>\n"
              << "       " << argv[0] << " --help-pages <catalogue.txt> <stamp> <folder>...\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot open\n";
    return 1;
  }
  std::string table;
  std::string ids;
  std::string markdown;
  try {
    std::vector<Row> rows = ReadRows(in);
    table = WriteTable(rows);
    ids = WriteIds(rows);
    markdown = WriteMarkdown(rows);
  } catch (const Failure& failure) {
    std::cerr << argv[1] << ":" << failure.line << ": " << failure.message << "\n";
    return 1;
  }
  if (!WriteFile(argv[2], table))
    return 1;
  if (!HasText(argv[3], ids) && !WriteFile(argv[3], ids))
    return 1;
  if (!WriteFile(argv[4], markdown))
    return 1;
  return 0;
}
