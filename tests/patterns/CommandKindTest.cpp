/*
 * Checks the table of command kind records and the lookups built on it. The table is read directly
 * through CommandKindTable() and compared with what FindCommandKindRecord, GetCommandKindName,
 * IsBuiltinKeyword and IsDirectoryMethod answer. Counts and positions are pinned as literals, so
 * adding, removing or reordering a record means updating them here.
 */
#include "patterns/CommandKind.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

// Keeps table order, so the result can be compared with an ascending list of numbers. The filter
// is a plain function pointer, which a lambda converts to only when it captures nothing.
std::vector<int> KindsWhere(bool (*keep)(const CommandKindRecord&)) {
  std::vector<int> kinds;
  for (const CommandKindRecord& r : CommandKindTable())
    if (keep(r))
      kinds.push_back(static_cast<int>(r.kind));
  return kinds;
}

TEST(CommandKindTable, AscendingWithGapsAndEndMarkLast) {
  std::span<const CommandKindRecord> table = CommandKindTable();
  ASSERT_EQ(table.size(), 132u);
  for (std::size_t i = 1; i < table.size(); ++i)
    EXPECT_LT(table[i - 1].kind, table[i].kind) << "at position " << i;
  EXPECT_EQ(table.back().kind, CommandKind::cmd_mark_end);

  // The gaps shift every later record: kind 17 sits at position 16.
  EXPECT_EQ(table[16].kind, CommandKind::cmd_kind_macro);
  EXPECT_EQ(FindCommandKindRecord(CommandKind::cmd_kind_macro), &table[16]);
  // Comparing addresses proves that the lookup hands out the table's own record and not a copy.
  EXPECT_EQ(FindCommandKindRecord(CommandKind::cmd_mark_end), &table[131]);

  // Holes and out-of-range numbers get the same answer: a null record and an empty name. With 132
  // records and the four holes 16, 44, 45 and 134, the kinds fill 0 to 135, so -1 and 136 fall
  // just outside.
  for (int gap : {16, 44, 45, 134, -1, 136}) {
    SCOPED_TRACE(gap);
    EXPECT_EQ(FindCommandKindRecord(static_cast<CommandKind>(gap)), nullptr);
    EXPECT_EQ(GetCommandKindName(static_cast<CommandKind>(gap)), u"");
  }
}

TEST(CommandKindTable, NamesAndHints) {
  // A name usually repeats the enumerator, but cmd_operator_assign is called "=", so names cannot
  // be derived from the enumerators.
  struct Case {
    CommandKind kind;
    std::u16string name;
    std::u16string hint;
  } cases[] = {
      {CommandKind::cmd_none, u"cmd_none", u"hint"},
      {CommandKind::condition_negation_no, u"condition_negation_no", u"hint"},
      {CommandKind::cmd_begin, u"cmd_begin", u"BEGIN"},
      {CommandKind::cmd_kind_begin_end_verb_stream, u"cmd_kind_begin_end_verb_stream", u""},
      {CommandKind::cmd_condition_list_is_not_empty, u"cmd_condition_list_is_not_empty", u""},
      {CommandKind::cmd_separator, u"cmd_separator", u"SEPARATOR"},
      {CommandKind::cmd_directory_method_filenames, u"cmd_directory_method_filenames",
       u"ZOP:DIRECTORY"},
      {CommandKind::md_static_file_last_dir, u"md_static_file_last_dir", u"hint"},
      {CommandKind::cmd_wrongdollar, u"cmd_wrongdollar", u"wrong dollar"},
      {CommandKind::cmd_continueline, u"cmd_continueline", u"NL"},
      {CommandKind::cmd_operator_assign, u"=", u"hint"},
      {CommandKind::cmd_loop_mode_double_change, u"cmd_loop_mode_double_change", u"hint"},
      {CommandKind::cmd_mark_end, u"cmd_mark_end", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const CommandKindRecord* record = FindCommandKindRecord(c.kind);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, c.kind);
    EXPECT_EQ(record->name, c.name);
    EXPECT_EQ(record->hint, c.hint);
    EXPECT_EQ(GetCommandKindName(c.kind), c.name);
  }

  int plainHints = 0;
  for (const CommandKindRecord& r : CommandKindTable()) {
    EXPECT_EQ(r.reserved, -1);
    // The comparison adds 0 or 1, so 14 of the 132 records have an empty hint or a text of their
    // own.
    plainHints += r.hint == u"hint";
  }
  EXPECT_EQ(plainHints, 118);
}

TEST(CommandKindTable, KeywordsAndFlags) {
  std::vector<const CommandKindRecord*> builtins;
  for (const CommandKindRecord& r : CommandKindTable())
    if (r.HasKeyword())
      builtins.push_back(&r);
  ASSERT_EQ(builtins.size(), 51u);
  EXPECT_EQ(builtins.front()->keyword, u"ZOP:GENERATION:USER_INPUT");
  EXPECT_EQ(builtins.back()->keyword, u"ZOP:FILE:FILE_REL_PATH");
  EXPECT_EQ(builtins.front()->kind, CommandKind::cmd_generation_user_input);
  EXPECT_EQ(builtins.back()->kind, CommandKind::cmd_static_file_path_relative);

  EXPECT_EQ(KindsWhere([](const CommandKindRecord& r) { return r.optionalValueFlag != 0; }),
            (std::vector<int>{54, 86}));
  // Built-ins that the right side of an assignment never calls.
  EXPECT_EQ(KindsWhere([](const CommandKindRecord& r) {
              return r.HasKeyword() && r.valueFlag == 0 && r.optionalValueFlag == 0;
            }),
            (std::vector<int>{55, 62, 63, 67, 69, 70, 71, 72, 89, 90, 91, 92, 93}));
  // The counts fit together: 36 with a value, 2 with an optional one and the 13 listed above make
  // the 51 built-ins.
  EXPECT_EQ(KindsWhere([](const CommandKindRecord& r) { return r.valueFlag != 0; }).size(), 36u);
}

TEST(CommandKindTable, KeywordAndDirectoryMethodTests) {
  // Matching is exact in case and length: "file", "FIL" and "FILE " all fail. The explicit length
  // 5 keeps the trailing null in the text, which must not match FILE either. A directory method
  // counts only by its bare name, so the qualified MKDIR is a keyword but no method.
  struct Case {
    std::u16string name;
    bool keyword;
    bool method;
  } cases[] = {
      {u"FILE", true, true},
      {u"MKDIR", true, true},
      {u"SET_PATH", true, true},
      {u"FILENAMES", true, true},
      {u"ZOP:DIRECTORY:MKDIR", true, false},
      {u"ZOP:FILE:FILE_NAME", true, false},
      {u"ZOP:GENERATION:USER_INPUT", true, false},
      {u"DUMP", true, false},
      {u"file", false, false},
      {u"ZOP:DIRECTORY", false, false}, // the owner hint, not a keyword
      {u"hint", false, false},
      {u"cmd_directory_method_file", false, false},
      {u"FIL", false, false},
      {u"FILE ", false, false},
      {u"ZOP:FILE:FILE_NAME_EXTRA", false, false},
      {std::u16string(u"FILE\0", 5), false, false},
      {u"=", false, false},
      {u"", true, false}, // the keyword of every record without a built-in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.name << "\"");
    EXPECT_EQ(IsBuiltinKeyword(c.name), c.keyword);
    EXPECT_EQ(IsDirectoryMethod(c.name), c.method);
  }
}

} // namespace
} // namespace zop
