/*
 * Holds one constant table with a record for each command kind, and answers lookups by kind and by
 * keyword from it. The table must ascend by kind, because lookups by kind search it by halves;
 * checks during compilation enforce this order and the rules for keywords. Lookups by name use
 * hash sets that are built from the same table on first use, so a new keyword needs only its row
 * here. The records are never changed, and the views handed out refer to string literals.
 */
#include "patterns/CommandKind.h"

#include "variables/LoopMode.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace zop {
namespace {

// The loop modes live with the running loops; their numbers are these command kinds.
#define SAME_MODE(e) static_assert(ToInt(LoopMode::e) == ToInt(CommandKind::e))
// These four modes must keep equal numbers in both enums; renumbering one enum alone stops the
// build here.
SAME_MODE(cmd_loop_mode_double_change);
SAME_MODE(cmd_loop_mode_double_extend);
SAME_MODE(cmd_loop_mode_double_read);
SAME_MODE(cmd_loop_mode_single);
#undef SAME_MODE

// A record's name is its enumerator's spelling, so the rows name each kind once.
#define KIND(e, hint) {CommandKind::e, u"" #e, hint, -1, u"", 0, 0}
// Unlike KIND, this form also sets the keyword and the two value flags. The u"" before #e matters:
// #e alone gives a plain char literal, and joining it to a u"" literal makes the whole name
// char16_t, so cmd_dump becomes u"cmd_dump".
#define BUILTIN(e, hint, key, value, opt) {CommandKind::e, u"" #e, hint, -1, key, value, opt}

// The size is written out, so a row too many does not compile, and a row too few leaves a zeroed
// record at the end, which the checks below reject. A new row goes where its kind's number falls,
// and the size grows with it. cmd_operator_assign is written without a macro because its name is
// "=" and not the spelling of its enumerator.
constexpr std::array<CommandKindRecord, 132> kTable = {{
    KIND(cmd_none, u"hint"),
    KIND(cmd_condition_negation_yes, u"hint"),
    KIND(condition_negation_no, u"hint"),
    KIND(condition_true, u"hint"),
    KIND(condition_false, u"hint"),
    KIND(condition_error, u"hint"),
    KIND(cmd_begin, u"BEGIN"),
    KIND(cmd_end, u"END"),
    KIND(cmd_kind_placeholder_normal, u"hint"),
    KIND(cmd_kind_placeholder_identifier, u"hint"),
    KIND(cmd_kind_placeholder_expression, u"hint"),
    KIND(cmd_kind_variable_operand1_type_cast_operand2, u"hint"),
    KIND(cmd_kind_variable_operand1_cast_operand2, u"hint"),
    KIND(cmd_kind_variable_operand1_type_operand2, u"hint"),
    KIND(cmd_kind_variable_operand1_operand2, u"hint"),
    KIND(cmd_kind_variable_operand1_type, u"hint"),
    KIND(cmd_kind_macro, u"hint"),
    KIND(cmd_kind_begin_end_loop_list_condition, u"hint"),
    KIND(cmd_kind_begin_end_loop_list, u"hint"),
    KIND(cmd_kind_begin_end_if_condition, u"hint"),
    KIND(cmd_kind_begin_end_verb_constant_string, u"hint"),
    KIND(cmd_kind_begin_end_verb_stream, u""),
    KIND(cmd_kind_begin_end_declare_macro, u"hint"),
    KIND(cmd_kind_stream, u"hint"),
    KIND(cmd_kind_dummy_stream, u"hint"),
    KIND(cmd_kind_new_comment, u"hint"),
    KIND(cmd_with_list_and_condition, u"hint"),
    KIND(cmd_with_list, u"hint"),
    KIND(cmd_with_condition_operand_identifier, u"hint"),
    KIND(cmd_with_condition_operand_list, u"hint"),
    KIND(cmd_with_condition_operand_placeholder_normal, u"hint"),
    KIND(cmd_with_condition_operand_placeholder_identifier, u"hint"),
    KIND(cmd_with_condition_operand_macro, u"hint"),
    KIND(cmd_with_condition_operand1_operand2, u"hint"),
    KIND(cmd_condition_list_is_not_empty, u""),
    KIND(cmd_condition_placeholder_identifier_is_empty, u"hint"),
    KIND(cmd_condition_placeholder_normal_is_not_empty, u"hint"),
    KIND(cmd_condition_identifier_is_empty, u"hint"),
    KIND(cmd_condition_macro_return_is_not_empty, u"hint"),
    KIND(cmd_condition_operand1_operator_operand2, u"hint"),
    KIND(cmd_zop_file_version, u"hint"),
    KIND(cmd_separator, u"SEPARATOR"),
    KIND(cmd_comment, u"COMMENT"),
    KIND(cmd_read_file_to_stream, u"hint"),
    KIND(cmd_write_stream_to_file, u"hint"),
    KIND(cmd_load_file_create_varplaceholders, u"hint"),
    KIND(cmd_load_file_create_vartypecommands, u"hint"),
    KIND(cmd_load_file_create_varpatterncommands, u"hint"),
    KIND(cmd_generate_to_file, u"hint"),
    KIND(cmd_copy_file, u"hint"),
    KIND(cmd_generate_to_stream, u"hint"),
    BUILTIN(cmd_generation_user_input, u"hint", u"ZOP:GENERATION:USER_INPUT", 0, 1),
    BUILTIN(cmd_generation_user_output, u"hint", u"ZOP:GENERATION:USER_OUTPUT", 0, 0),
    BUILTIN(cmd_generation_zop_version_number, u"hint", u"ZOP:GENERATION:VERSION_NUMBER", 1, 0),
    BUILTIN(cmd_generation_zop_build_number, u"hint", u"ZOP:GENERATION:BUILD_NUMBER", 1, 0),
    BUILTIN(cmd_generation_date, u"hint", u"ZOP:GENERATION:DATE", 1, 0),
    BUILTIN(cmd_generation_time, u"hint", u"ZOP:GENERATION:TIME", 1, 0),
    BUILTIN(cmd_generation_guid, u"hint", u"ZOP:GENERATION:GUID", 1, 0),
    BUILTIN(cmd_generation_zop_argument_value, u"hint", u"ZOP:GENERATION:ARGUMENT:VALUE", 1, 0),
    BUILTIN(cmd_generation_trace_off, u"hint", u"ZOP:GENERATION:TRACE_OFF", 0, 0),
    BUILTIN(cmd_generation_trace_on, u"hint", u"ZOP:GENERATION:TRACE_ON", 0, 0),
    BUILTIN(cmd_generation_duration, u"hint", u"ZOP:GENERATION:DURATION", 1, 0),
    BUILTIN(cmd_generation_install_dir, u"hint", u"ZOP:GENERATION:ZOP_INSTALL_DIR", 1, 0),
    BUILTIN(cmd_clipboard_get_text, u"hint", u"ZOP:CLIPBOARD:GET_TEXT", 1, 0),
    BUILTIN(cmd_clipboard_set_text, u"hint", u"ZOP:CLIPBOARD:SET_TEXT", 0, 0),
    BUILTIN(cmd_dump, u"hint", u"DUMP", 1, 0),
    BUILTIN(cmd_list_reverse, u"hint", u"ZOP:LIST:REVERSE", 0, 0),
    BUILTIN(cmd_list_sort, u"hint", u"ZOP:LIST:SORT", 0, 0),
    BUILTIN(cmd_list_unify, u"hint", u"ZOP:LIST:UNIFY", 0, 0),
    BUILTIN(cmd_list_empty, u"hint", u"ZOP:LIST:EMPTY", 0, 0),
    BUILTIN(cmd_stream_merge, u"hint", u"ZOP:STREAM:MERGE_STREAM", 1, 0),
    BUILTIN(cmd_stream_replace, u"hint", u"ZOP:STREAM:REPLACE_STREAM", 1, 0),
    BUILTIN(cmd_stream_replace2, u"hint", u"ZOP:STREAM:REPLACE2_STREAM", 1, 0),
    BUILTIN(cmd_stream_delete, u"hint", u"ZOP:STREAM:DELETE_STREAM", 1, 0),
    BUILTIN(cmd_stream_clear, u"hint", u"ZOP:STREAM:CLEAR_STREAM", 1, 0),
    BUILTIN(cmd_stream_uppercase, u"hint", u"ZOP:STREAM:UPPERCASE_STREAM", 1, 0),
    BUILTIN(cmd_stream_lowercase, u"hint", u"ZOP:STREAM:LOWERCASE_STREAM", 1, 0),
    BUILTIN(cmd_stream_left, u"hint", u"ZOP:STREAM:LEFT_STREAM", 1, 0),
    BUILTIN(cmd_stream_right, u"hint", u"ZOP:STREAM:RIGHT_STREAM", 1, 0),
    BUILTIN(cmd_stream_length, u"hint", u"ZOP:STREAM:LENGTH_STREAM", 1, 0),
    BUILTIN(cmd_internet_get_page_source, u"hint", u"ZOP:COMMUNICATION:WWW", 1, 0),
    BUILTIN(cmd_internet_send_email, u"hint", u"ZOP:COMMUNICATION:EMAIL", 1, 0),
    BUILTIN(cmd_shell_execute_redirect_to_stream, u"hint", u"ZOP:SHELL:CMD_EXEC", 1, 0),
    BUILTIN(cmd_shell_execute_redirect_to_file, u"hint", u"ZOP:SHELL:CMD_REDIRECT", 0, 1),
    BUILTIN(cmd_shell_execute_cmdline_wait, u"hint", u"ZOP:SHELL:CMD_LINE", 1, 0),
    BUILTIN(cmd_shell_execute_cmdline_no_wait, u"hint", u"ZOP:SHELL:EXECUTE", 1, 0),
    BUILTIN(cmd_static_make_directory, u"hint", u"ZOP:DIRECTORY:MKDIR", 0, 0),
    BUILTIN(cmd_directory_method_make_directory, u"ZOP:DIRECTORY", u"MKDIR", 0, 0),
    BUILTIN(cmd_directory_method_file, u"ZOP:DIRECTORY", u"FILE", 0, 0),
    BUILTIN(cmd_directory_method_set_path, u"ZOP:DIRECTORY", u"SET_PATH", 0, 0),
    BUILTIN(cmd_directory_method_filenames, u"ZOP:DIRECTORY", u"FILENAMES", 0, 0),
    BUILTIN(cmd_static_file_unix_slash, u"hint", u"ZOP:FILE:FILE_UNIX", 1, 0),
    BUILTIN(cmd_static_file_dos_backslash, u"hint", u"ZOP:FILE:FILE_DOS", 1, 0),
    BUILTIN(cmd_static_file_path_no_drive, u"hint", u"ZOP:FILE:FILE_ROOT", 1, 0),
    BUILTIN(cmd_static_file_path_drive_and_dir, u"hint", u"ZOP:FILE:FILE_PATH", 1, 0),
    BUILTIN(cmd_static_file_path_drive_dir_no_last_dir, u"hint", u"ZOP:FILE:FILE_PATH_SUBDIR", 1,
            0),
    BUILTIN(md_static_file_last_dir, u"hint", u"ZOP:FILE:FILE_SUBDIR", 1, 0),
    BUILTIN(cmd_static_file_name, u"hint", u"ZOP:FILE:FILE_NAME", 1, 0),
    BUILTIN(cmd_static_file_ext, u"hint", u"ZOP:FILE:FILE_EXT", 1, 0),
    BUILTIN(cmd_static_file_name_ext, u"hint", u"ZOP:FILE:FILE_NAME_EXT", 1, 0),
    BUILTIN(cmd_static_file_drive, u"hint", u"ZOP:FILE:FILE_DRIVE", 1, 0),
    BUILTIN(cmd_static_file_path_relative, u"hint", u"ZOP:FILE:FILE_REL_PATH", 1, 0),
    KIND(cmd_wrongdollar, u"wrong dollar"),
    KIND(cmd_newline, u"NL"),
    KIND(cmd_continueline, u"NL"),
    KIND(cmd_identifier_value, u"hint"),
    KIND(cmd_expression_value, u"hint"),
    {CommandKind::cmd_operator_assign, u"=", u"hint", -1, u"", 0, 0},
    KIND(cmd_operator_plus, u"hint"),
    KIND(cmd_operator_minus, u"hint"),
    KIND(cmd_operator_divide, u"hint"),
    KIND(cmd_operator_multiply, u"hint"),
    KIND(cmd_operator_modulo, u"hint"),
    KIND(cmd_operator_or, u"hint"),
    KIND(cmd_operator_and, u"hint"),
    KIND(cmd_operator_equal, u"hint"),
    KIND(cmd_operator_lt, u"hint"),
    KIND(cmd_operator_lte, u"hint"),
    KIND(cmd_operator_gt, u"hint"),
    KIND(cmd_operator_gte, u"hint"),
    KIND(cmd_literal_macro, u"hint"),
    KIND(cmd_call_macro, u"hint"),
    KIND(cmd_declare_main_macro, u"hint"),
    KIND(cmd_declare_script_macro, u"hint"),
    KIND(cmd_declare_pattern_macro, u"hint"),
    KIND(cmd_stream, u"hint"),
    KIND(cmd_empty_line, u"hint"),
    KIND(cmd_loop_mode_double_change, u"hint"),
    KIND(cmd_loop_mode_double_extend, u"hint"),
    KIND(cmd_loop_mode_double_read, u"hint"),
    KIND(cmd_loop_mode_single, u"hint"),
    KIND(cmd_mark_end, u""),
}};

#undef KIND
#undef BUILTIN

// Rejecting equal neighbours as well as falling ones proves two things at once: the table is
// sorted, and no kind has two records. Comparing neighbours is enough, since the order carries
// over to the whole table.
constexpr bool IsAscending() {
  for (std::size_t i = 1; i < kTable.size(); ++i)
    if (kTable[i - 1].kind >= kTable[i].kind)
      return false;
  return true;
}

// Keywords and flags belong to the built-ins 54-104 only; no keyword occurs twice.
constexpr bool KeywordsWellFormed() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    const CommandKindRecord& r = kTable[i];
    bool builtin = r.kind >= CommandKind::cmd_generation_user_input &&
                   r.kind <= CommandKind::cmd_static_file_path_relative;
    // Holds in both directions: a built-in without a keyword fails, and so does a keyword on a
    // kind outside the built-ins.
    if (r.HasKeyword() != builtin)
      return false;
    if (!builtin && (r.valueFlag != 0 || r.optionalValueFlag != 0))
      return false;
    // Looking only at earlier rows still meets each pair once. Whole keywords are compared, so
    // MKDIR of the directory method and ZOP:DIRECTORY:MKDIR of the static command may both exist.
    for (std::size_t j = 0; j < i; ++j)
      if (builtin && kTable[j].keyword == r.keyword)
        return false;
  }
  return true;
}

// A misplaced row would make the binary search miss kinds that are in the table, so it is stopped
// during compilation.
static_assert(IsAscending());
static_assert(KeywordsWellFormed());
// Ties the written size to the rows: with a row missing, the last record would be a zeroed one
// instead of cmd_mark_end.
static_assert(kTable.back().kind == CommandKind::cmd_mark_end);

} // namespace

// The span refers to the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const CommandKindRecord> CommandKindTable() { return kTable; }

// Binary search: the kinds ascend, but the gaps forbid indexing by kind.
const CommandKindRecord* FindCommandKindRecord(CommandKind kind) {
  // Needs at most eight comparisons for the 132 records. The result is the first record whose kind
  // is not less than the one sought: for a number in a gap that is the next higher record, and for
  // a number above the last kind it is end().
  auto it = std::lower_bound(kTable.begin(), kTable.end(), kind,
                             [](const CommandKindRecord& r, CommandKind k) { return r.kind < k; });
  // The end must be ruled out before the iterator is read; the second test then turns the
  // neighbour found for a gap into null.
  if (it == kTable.end() || it->kind != kind)
    return nullptr;
  return &*it;
}

// Gives the enumerator's spelling, except for cmd_operator_assign, which gives "=". A number
// without a record gives an empty view.
std::u16string_view GetCommandKindName(CommandKind kind) {
  const CommandKindRecord* record = FindCommandKindRecord(kind);
  return record ? record->name : std::u16string_view();
}

// Empty both for a number without a record and for a kind that is no built-in, so an empty answer
// does not tell the two apart.
std::u16string_view GetCommandKeyword(CommandKind kind) {
  const CommandKindRecord* record = FindCommandKindRecord(kind);
  return record ? record->keyword : std::u16string_view();
}

// The answers of a walk over the table, looked up in sets built once: operand
// resolution asks for every name it meets.
bool IsBuiltinKeyword(std::u16string_view name) {
  // Filled on the first call and kept; the language guarantees that this happens once even if
  // several threads arrive together. The set stores views of the table's literals and copies no
  // text.
  static const std::unordered_set<std::u16string_view> keywords = [] {
    std::unordered_set<std::u16string_view> set;
    for (const CommandKindRecord& r : kTable)
      set.insert(r.keyword);
    return set;
  }();
  // The whole name has to match, including its case: ZOP:LIST:SORT is found, while SORT is not.
  // The short method keywords such as FILE are in the set too, so a hit does not say whether the
  // name needs a receiver.
  return keywords.contains(name);
}

bool IsDirectoryMethod(std::u16string_view name) {
  static const std::unordered_set<std::u16string_view> methods = [] {
    std::unordered_set<std::u16string_view> set;
    // The hint of a directory method names its owner, and this alone selects the row, giving FILE,
    // MKDIR, SET_PATH and FILENAMES. A further method is recognised as soon as its row carries
    // that hint. The static ZOP:DIRECTORY:MKDIR has a different hint and stays out.
    for (const CommandKindRecord& r : kTable)
      if (r.hint == kDirectoryMethodOwner)
        set.insert(r.keyword);
    return set;
  }();
  return methods.contains(name);
}

} // namespace zop
