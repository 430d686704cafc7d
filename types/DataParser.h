// CDataParser: one backtracking parse of input text into the instance of a type schema.
//
// The parser walks the schema's instance vector and matches each item at the input's
// cursor: literals character by character, elementary items by their scanners, and the
// structure categories by their own rules. Categories that choose between readings run a
// trial pass (store off) and then parse the chosen reading again with the caller's store
// flag; OPTION, LIST, DISTANCE and STREAM do that second pass only when storing, and so
// do CHOICE and PERMUTATION, because a trial would only repeat itself.
//
// List elements appended while a DISTANCE or STREAM tries a position belong to an
// attempt of every list in that range: a failed attempt removes them with what is nested
// in them, a successful one passes them to the enclosing attempt (or makes them permanent
// at the outermost).
//
// A recursion identifier parses the nearest enclosing category that stands for its type
// once more at the cursor, one level deeper, as a trial; what that deeper parse wrote is
// put back afterwards, so the instance holds the outermost level and the identifier the
// text of the deeper one. A level below the outermost therefore takes no texts of its
// categories (only the trace shows them), and each level saves and puts back only what
// it wrote itself. All that is left of a deeper level is whether it matched and where
// it ended, so that outcome is kept and reused where the same level is parsed again at
// the same place (a storing pass after its trial, another CHOICE item beginning alike):
// a recursion costs what its levels read, once. Past kMaxRecursionDepth levels the
// parse is aborted: one fatal message, and every step fails at once from then on.
//
// The parser holds the state of one top-level call; the instance, the input and the list
// elements belong to the schema and outlive it.
#pragma once

#include "runtime/MessageLocation.h"
#include "types/TypeSchema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zop {

class CVariable;
class CVariableZOPCategoryList;

// Stores text as the value of a variable outside any list, or as the parsed text of a
// list member, when storing and the variable has a name.
void StoreValue(CVariable& variable, bool store, std::u16string_view text);

class CDataParser {
public:
  explicit CDataParser(CTypeSchema& schema);
  CDataParser(const CDataParser&) = delete;
  CDataParser& operator=(const CDataParser&) = delete;

  // Entries first..last, in order, at the cursor; an empty range never matches.
  bool ParseRange(std::int32_t first, std::int32_t last, bool store, bool tentative);

  // A message was raised during this parse (the abort included).
  bool MessageRaised() const { return messageCount_ > 0; }
  bool Aborted() const { return aborted_; }

  // Stack that a parse of schema's instance may need at its deepest.
  static std::size_t StackBytesNeeded(const CTypeSchema& schema);

private:
  // A literal found in the input: start and end (one past the last character).
  struct LiteralMatch {
    bool found = false;
    int start = -1;
    int end = -1;
  };
  // The next occurrence of a one-character NESTED delimiter at or after from; none when
  // the rest of the input holds none.
  struct OccurrenceCache {
    bool valid = false;
    int from = -1;
    int start = -1; // -1: none after from
  };
  // Where a deeper level was parsed: its target, the input window, the cursor and whether
  // a fallible category encloses it (which silences its failures).
  struct DeeperLevelKey {
    std::int32_t first;
    std::size_t windowBase;
    std::size_t windowLength;
    int cursor;
    bool fallible;
    bool operator==(const DeeperLevelKey&) const = default;
  };
  struct DeeperLevelKeyHash {
    std::size_t operator()(const DeeperLevelKey& key) const;
  };
  // What it found: whether it matched, the cursor behind it and how many recursion
  // levels it went down (a reuse must stay within kMaxRecursionDepth as the parse would).
  struct DeeperLevel {
    bool matched;
    int end;
    std::int32_t levels;
  };
  // The begin and end literals of a NESTED and the texts they match.
  struct NestedDelimiters {
    CVariable* begin = nullptr;
    CVariable* end = nullptr;
    std::u16string beginText;
    std::u16string endText;
  };
  // What a recursion level changes, put back when it returns.
  struct SavedEntry {
    CVariable* variable;
    std::u16string value;
    std::u16string parsedText;
    std::int32_t matchStart;
    std::int32_t matchEnd;
    std::int32_t listCount;
  };

  // ParseRange of a range that was reset at the cursor and not changed since.
  bool ParseResetRange(std::int32_t first, std::int32_t last, bool store, bool tentative);

  // Dispatch.
  bool ParseCategoryItem(std::int32_t first, std::int32_t last, bool store, bool tentative);
  bool ParseElementaryItem(std::int32_t index, bool store, bool tentative);
  bool DispatchCategory(std::int32_t first, std::int32_t last, bool store, bool tentative);
  bool DispatchElementary(std::int32_t index, bool store, bool tentative);

  // Category stack: the categories that enclose the item being parsed.
  void Push(CVariable& category);
  void Pop();
  bool IsInsideFallibleCategory() const { return fallibleCount_ > 0; }

  // Messages and trace.
  void Raise(int id, DataMessageLocation location);
  bool LogOpen() const;
  void Log(const std::u16string& text) const;
  void TraceItem(const CVariable& variable, bool store, bool entering, bool result) const;

  // Literals.
  bool ParseStrictLiteral(std::int32_t index);
  bool ParseWeakLiteral(std::int32_t index);
  const std::u16string& DerivedLiteral(std::int32_t index, bool strict);
  LiteralMatch MatchLiteralAtCursor(const std::u16string& text);
  LiteralMatch FindLiteral(const std::u16string& text, bool anchored);
  bool MatchLiteralText(CVariable& variable, bool anchored, int savedCursor, const std::u16string& text,
                        LiteralMatch& match);
  bool LiteralNotFound(std::int32_t index, int savedCursor);

  // Elementary items.
  bool ParseElementary(std::int32_t index, bool store);
  bool SkipWhiteSpace(char16_t& c);
  // Skips white space, takes the next character, then characters while belongs. The
  // text is the input's from textStart to the cursor.
  bool ScanRunText(int& textStart, bool (*belongs)(char16_t));
  bool ScanWordText(int& textStart);
  bool ScanNumberText(int& textStart, bool fraction);
  bool ScanIdentifierText(int& textStart);
  void ScanWhiteSpaceText(int& textStart);

  // Sequence, nested, recursion.
  bool ParseSequence(std::int32_t first, std::int32_t last, bool store, bool tentative);
  bool ParseNested(std::int32_t first, std::int32_t last, bool store, bool tentative);
  // Found once per NESTED.
  const NestedDelimiters& DelimitersOf(std::int32_t first, std::int32_t last);
  int FindFirstOfTwoLiterals(const std::u16string& begin, const std::u16string& end, OccurrenceCache& beginCache,
                             OccurrenceCache& endCache, LiteralMatch& found);
  LiteralMatch FindDelimiter(const std::u16string& text, OccurrenceCache& cache);
  bool ParseRecursionIdentifier(std::int32_t index, bool store);
  // One fatal message, then every step fails.
  void AbortAtDepthLimit(std::int32_t index);
  // The target first..last parsed one level deeper as a trial, then put back.
  bool ParseDeeperLevel(std::int32_t first, std::int32_t last);
  bool FindRecursionTarget(std::int32_t index, std::int32_t& first, std::int32_t& last);

  // Choice, option, permutation.
  bool ParseChoice(std::int32_t first, std::int32_t last, bool store, bool tentative);
  bool ParseOption(std::int32_t first, std::int32_t last, bool store, bool tentative);
  bool ParsePermutation(std::int32_t first, std::int32_t last, bool store, bool tentative);

  // List and line.
  bool ParseList(std::int32_t first, std::int32_t last, bool store, bool tentative);
  bool ParseListElements(CVariableZOPCategoryList& list, std::int32_t first, std::int32_t last, bool store,
                         bool tentative);
  bool ParseLine(std::int32_t first, std::int32_t last, bool store, bool tentative);
  void FindLine(int& lineStart, int& lineEnd);
  // Whether a storing parse of entries first..last changes nothing but the parsed texts
  // of list members; found once per range.
  bool StoresOnlyMemberTexts(std::int32_t first, std::int32_t last);

  // Distance and stream.
  bool ParseDistanceOrStream(std::int32_t first, std::int32_t last, bool store, bool tentative, bool stream);
  bool ScanToInnerMatch(std::int32_t first, std::int32_t last, CVariable& category, int& tryPosition,
                        std::u16string_view& text, bool store);
  // The input from start on, less its trailing white space when asked; the cursor ends
  // behind it.
  std::u16string_view ReadRestOfInput(int start, bool dropTrailingWhiteSpace);

  // The lists among entries first..last, found once per range.
  const std::vector<CVariableZOPCategoryList*>& ListsIn(std::int32_t first, std::int32_t last);

  CVariable& VariableAt(std::int32_t index) const { return *entries_[static_cast<std::size_t>(index)].variable; }
  std::u16string Trimmed(const CVariable& variable) const { return std::u16string(TrimmedView(variable)); }
  // The variable's matched text without white space around it, in the input.
  std::u16string_view TrimmedView(const CVariable& variable) const;
  // Below the outermost recursion level every text is put back, so categories take none
  // (but for the trace).
  bool TextsDiscarded() const { return depth_ > 0 && !LogOpen(); }
  // The matched text trimmed becomes the variable's value (and is stored); nothing where
  // texts are discarded.
  void TakeMatchedText(CVariable& variable, bool store);

  CTypeSchema& schema_;
  CVRString& input_;
  const std::vector<InstanceEntry>& entries_;
  std::vector<CVariable*> categories_;
  int fallibleCount_ = 0;
  std::int32_t depth_ = 0;
  // The deepest recursion level entered, within the deeper level being parsed.
  std::int32_t deepest_ = 0;
  bool aborted_ = false;
  int messageCount_ = 0;
  std::vector<std::optional<std::u16string>> derivedLiterals_; // by entry, once used
  std::unordered_map<std::int64_t, std::vector<CVariableZOPCategoryList*>> listsInRange_;
  std::unordered_map<std::int32_t, std::pair<std::int32_t, std::int32_t>> recursionTargets_;
  std::unordered_map<std::int32_t, bool> storesOnlyMemberTexts_; // by first entry
  std::unordered_map<DeeperLevelKey, DeeperLevel, DeeperLevelKeyHash> deeperLevels_;
  std::unordered_map<std::int32_t, NestedDelimiters> nestedDelimiters_;
};

} // namespace zop
