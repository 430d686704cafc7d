#include "patterns/CommandKind.h"

#include "variables/LoopMode.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace zop {
namespace {

// The loop modes live with the running loops; their numbers are these command kinds.
#define SAME_MODE(e) static_assert(ToInt(LoopMode::e) == ToInt(CommandKind::e))
SAME_MODE(cmd_loop_mode_double_change);
SAME_MODE(cmd_loop_mode_double_extend);
SAME_MODE(cmd_loop_mode_double_read);
SAME_MODE(cmd_loop_mode_single);
#undef SAME_MODE

// A record's name is its enumerator's spelling, so the rows name each kind once.
#define KIND(e, hint) {CommandKind::e, L"" #e, hint, -1, L"", 0, 0}
#define BUILTIN(e, hint, key, value, opt) {CommandKind::e, L"" #e, hint, -1, key, value, opt}

constexpr std::array<CommandKindRecord, 132> kTable = {{
    KIND(cmd_none, L"hint"),
    KIND(cmd_condition_negation_yes, L"hint"),
    KIND(condition_negation_no, L"hint"),
    KIND(condition_true, L"hint"),
    KIND(condition_false, L"hint"),
    KIND(condition_error, L"hint"),
    KIND(cmd_begin, L"BEGIN"),
    KIND(cmd_end, L"END"),
    KIND(cmd_kind_placeholder_normal, L"hint"),
    KIND(cmd_kind_placeholder_identifier, L"hint"),
    KIND(cmd_kind_placeholder_expression, L"hint"),
    KIND(cmd_kind_variable_operand1_type_cast_operand2, L"hint"),
    KIND(cmd_kind_variable_operand1_cast_operand2, L"hint"),
    KIND(cmd_kind_variable_operand1_type_operand2, L"hint"),
    KIND(cmd_kind_variable_operand1_operand2, L"hint"),
    KIND(cmd_kind_variable_operand1_type, L"hint"),
    KIND(cmd_kind_macro, L"hint"),
    KIND(cmd_kind_begin_end_loop_list_condition, L"hint"),
    KIND(cmd_kind_begin_end_loop_list, L"hint"),
    KIND(cmd_kind_begin_end_if_condition, L"hint"),
    KIND(cmd_kind_begin_end_verb_constant_string, L"hint"),
    KIND(cmd_kind_begin_end_verb_stream, L""),
    KIND(cmd_kind_begin_end_declare_macro, L"hint"),
    KIND(cmd_kind_stream, L"hint"),
    KIND(cmd_kind_dummy_stream, L"hint"),
    KIND(cmd_kind_new_comment, L"hint"),
    KIND(cmd_with_list_and_condition, L"hint"),
    KIND(cmd_with_list, L"hint"),
    KIND(cmd_with_condition_operand_identifier, L"hint"),
    KIND(cmd_with_condition_operand_list, L"hint"),
    KIND(cmd_with_condition_operand_placeholder_normal, L"hint"),
    KIND(cmd_with_condition_operand_placeholder_identifier, L"hint"),
    KIND(cmd_with_condition_operand_macro, L"hint"),
    KIND(cmd_with_condition_operand1_operand2, L"hint"),
    KIND(cmd_condition_list_is_not_empty, L""),
    KIND(cmd_condition_placeholder_identifier_is_empty, L"hint"),
    KIND(cmd_condition_placeholder_normal_is_not_empty, L"hint"),
    KIND(cmd_condition_identifier_is_empty, L"hint"),
    KIND(cmd_condition_macro_return_is_not_empty, L"hint"),
    KIND(cmd_condition_operand1_operator_operand2, L"hint"),
    KIND(cmd_zop_file_version, L"hint"),
    KIND(cmd_separator, L"SEPARATOR"),
    KIND(cmd_comment, L"COMMENT"),
    KIND(cmd_read_file_to_stream, L"hint"),
    KIND(cmd_write_stream_to_file, L"hint"),
    KIND(cmd_load_file_create_varplaceholders, L"hint"),
    KIND(cmd_load_file_create_vartypecommands, L"hint"),
    KIND(cmd_load_file_create_varpatterncommands, L"hint"),
    KIND(cmd_generate_to_file, L"hint"),
    KIND(cmd_copy_file, L"hint"),
    KIND(cmd_generate_to_stream, L"hint"),
    BUILTIN(cmd_generation_user_input, L"hint", L"ZOP:GENERATION:USER_INPUT", 0, 1),
    BUILTIN(cmd_generation_user_output, L"hint", L"ZOP:GENERATION:USER_OUTPUT", 0, 0),
    BUILTIN(cmd_generation_zop_version_number, L"hint", L"ZOP:GENERATION:VERSION_NUMBER", 1, 0),
    BUILTIN(cmd_generation_zop_build_number, L"hint", L"ZOP:GENERATION:BUILD_NUMBER", 1, 0),
    BUILTIN(cmd_generation_date, L"hint", L"ZOP:GENERATION:DATE", 1, 0),
    BUILTIN(cmd_generation_time, L"hint", L"ZOP:GENERATION:TIME", 1, 0),
    BUILTIN(cmd_generation_guid, L"hint", L"ZOP:GENERATION:GUID", 1, 0),
    BUILTIN(cmd_generation_zop_argument_value, L"hint", L"ZOP:GENERATION:ARGUMENT:VALUE", 1, 0),
    BUILTIN(cmd_generation_trace_off, L"hint", L"ZOP:GENERATION:TRACE_OFF", 0, 0),
    BUILTIN(cmd_generation_trace_on, L"hint", L"ZOP:GENERATION:TRACE_ON", 0, 0),
    BUILTIN(cmd_generation_duration, L"hint", L"ZOP:GENERATION:DURATION", 1, 0),
    BUILTIN(cmd_generation_install_dir, L"hint", L"ZOP:GENERATION:ZOP_INSTALL_DIR", 1, 0),
    BUILTIN(cmd_clipboard_get_text, L"hint", L"ZOP:CLIPBOARD:GET_TEXT", 1, 0),
    BUILTIN(cmd_clipboard_set_text, L"hint", L"ZOP:CLIPBOARD:SET_TEXT", 0, 0),
    BUILTIN(cmd_dump, L"hint", L"DUMP", 1, 0),
    BUILTIN(cmd_list_reverse, L"hint", L"ZOP:LIST:REVERSE", 0, 0),
    BUILTIN(cmd_list_sort, L"hint", L"ZOP:LIST:SORT", 0, 0),
    BUILTIN(cmd_list_unify, L"hint", L"ZOP:LIST:UNIFY", 0, 0),
    BUILTIN(cmd_list_empty, L"hint", L"ZOP:LIST:EMPTY", 0, 0),
    BUILTIN(cmd_stream_merge, L"hint", L"ZOP:STREAM:MERGE_STREAM", 1, 0),
    BUILTIN(cmd_stream_replace, L"hint", L"ZOP:STREAM:REPLACE_STREAM", 1, 0),
    BUILTIN(cmd_stream_replace2, L"hint", L"ZOP:STREAM:REPLACE2_STREAM", 1, 0),
    BUILTIN(cmd_stream_delete, L"hint", L"ZOP:STREAM:DELETE_STREAM", 1, 0),
    BUILTIN(cmd_stream_clear, L"hint", L"ZOP:STREAM:CLEAR_STREAM", 1, 0),
    BUILTIN(cmd_stream_uppercase, L"hint", L"ZOP:STREAM:UPPERCASE_STREAM", 1, 0),
    BUILTIN(cmd_stream_lowercase, L"hint", L"ZOP:STREAM:LOWERCASE_STREAM", 1, 0),
    BUILTIN(cmd_stream_left, L"hint", L"ZOP:STREAM:LEFT_STREAM", 1, 0),
    BUILTIN(cmd_stream_right, L"hint", L"ZOP:STREAM:RIGHT_STREAM", 1, 0),
    BUILTIN(cmd_stream_length, L"hint", L"ZOP:STREAM:LENGTH_STREAM", 1, 0),
    BUILTIN(cmd_internet_get_page_source, L"hint", L"ZOP:COMMUNICATION:WWW", 1, 0),
    BUILTIN(cmd_internet_send_email, L"hint", L"ZOP:COMMUNICATION:EMAIL", 1, 0),
    BUILTIN(cmd_shell_execute_redirect_to_stream, L"hint", L"ZOP:SHELL:CMD_EXEC", 1, 0),
    BUILTIN(cmd_shell_execute_redirect_to_file, L"hint", L"ZOP:SHELL:CMD_REDIRECT", 0, 1),
    BUILTIN(cmd_shell_execute_cmdline_wait, L"hint", L"ZOP:SHELL:CMD_LINE", 1, 0),
    BUILTIN(cmd_shell_execute_cmdline_no_wait, L"hint", L"ZOP:SHELL:EXECUTE", 1, 0),
    BUILTIN(cmd_static_make_directory, L"hint", L"ZOP:DIRECTORY:MKDIR", 0, 0),
    BUILTIN(cmd_directory_method_make_directory, L"ZOP:DIRECTORY", L"MKDIR", 0, 0),
    BUILTIN(cmd_directory_method_file, L"ZOP:DIRECTORY", L"FILE", 0, 0),
    BUILTIN(cmd_directory_method_set_path, L"ZOP:DIRECTORY", L"SET_PATH", 0, 0),
    BUILTIN(cmd_directory_method_filenames, L"ZOP:DIRECTORY", L"FILENAMES", 0, 0),
    BUILTIN(cmd_static_file_unix_slash, L"hint", L"ZOP:FILE:FILE_UNIX", 1, 0),
    BUILTIN(cmd_static_file_dos_backslash, L"hint", L"ZOP:FILE:FILE_DOS", 1, 0),
    BUILTIN(cmd_static_file_path_no_drive, L"hint", L"ZOP:FILE:FILE_ROOT", 1, 0),
    BUILTIN(cmd_static_file_path_drive_and_dir, L"hint", L"ZOP:FILE:FILE_PATH", 1, 0),
    BUILTIN(cmd_static_file_path_drive_dir_no_last_dir, L"hint", L"ZOP:FILE:FILE_PATH_SUBDIR", 1,
            0),
    BUILTIN(md_static_file_last_dir, L"hint", L"ZOP:FILE:FILE_SUBDIR", 1, 0),
    BUILTIN(cmd_static_file_name, L"hint", L"ZOP:FILE:FILE_NAME", 1, 0),
    BUILTIN(cmd_static_file_ext, L"hint", L"ZOP:FILE:FILE_EXT", 1, 0),
    BUILTIN(cmd_static_file_name_ext, L"hint", L"ZOP:FILE:FILE_NAME_EXT", 1, 0),
    BUILTIN(cmd_static_file_drive, L"hint", L"ZOP:FILE:FILE_DRIVE", 1, 0),
    BUILTIN(cmd_static_file_path_relative, L"hint", L"ZOP:FILE:FILE_REL_PATH", 1, 0),
    KIND(cmd_wrongdollar, L"wrong dollar"),
    KIND(cmd_newline, L"NL"),
    KIND(cmd_continueline, L"NL"),
    KIND(cmd_identifier_value, L"hint"),
    KIND(cmd_expression_value, L"hint"),
    {CommandKind::cmd_operator_assign, L"=", L"hint", -1, L"", 0, 0},
    KIND(cmd_operator_plus, L"hint"),
    KIND(cmd_operator_minus, L"hint"),
    KIND(cmd_operator_divide, L"hint"),
    KIND(cmd_operator_multiply, L"hint"),
    KIND(cmd_operator_modulo, L"hint"),
    KIND(cmd_operator_or, L"hint"),
    KIND(cmd_operator_and, L"hint"),
    KIND(cmd_operator_equal, L"hint"),
    KIND(cmd_operator_lt, L"hint"),
    KIND(cmd_operator_lte, L"hint"),
    KIND(cmd_operator_gt, L"hint"),
    KIND(cmd_operator_gte, L"hint"),
    KIND(cmd_literal_macro, L"hint"),
    KIND(cmd_call_macro, L"hint"),
    KIND(cmd_declare_main_macro, L"hint"),
    KIND(cmd_declare_script_macro, L"hint"),
    KIND(cmd_declare_pattern_macro, L"hint"),
    KIND(cmd_stream, L"hint"),
    KIND(cmd_empty_line, L"hint"),
    KIND(cmd_loop_mode_double_change, L"hint"),
    KIND(cmd_loop_mode_double_extend, L"hint"),
    KIND(cmd_loop_mode_double_read, L"hint"),
    KIND(cmd_loop_mode_single, L"hint"),
    KIND(cmd_mark_end, L""),
}};

#undef KIND
#undef BUILTIN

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
    if (r.HasKeyword() != builtin)
      return false;
    if (!builtin && (r.valueFlag != 0 || r.optionalValueFlag != 0))
      return false;
    for (std::size_t j = 0; j < i; ++j)
      if (builtin && kTable[j].keyword == r.keyword)
        return false;
  }
  return true;
}

static_assert(IsAscending());
static_assert(KeywordsWellFormed());
static_assert(kTable.back().kind == CommandKind::cmd_mark_end);

} // namespace

std::span<const CommandKindRecord> CommandKindTable() { return kTable; }

// Binary search: the kinds ascend, but the gaps forbid indexing by kind.
const CommandKindRecord* FindCommandKindRecord(CommandKind kind) {
  auto it = std::lower_bound(kTable.begin(), kTable.end(), kind,
                             [](const CommandKindRecord& r, CommandKind k) { return r.kind < k; });
  if (it == kTable.end() || it->kind != kind)
    return nullptr;
  return &*it;
}

std::wstring_view GetCommandKindName(CommandKind kind) {
  const CommandKindRecord* record = FindCommandKindRecord(kind);
  return record ? record->name : std::wstring_view();
}

std::wstring_view GetCommandKeyword(CommandKind kind) {
  const CommandKindRecord* record = FindCommandKindRecord(kind);
  return record ? record->keyword : std::wstring_view();
}

// The answers of a walk over the table, looked up in sets built once: operand
// resolution asks for every name it meets.
bool IsBuiltinKeyword(std::wstring_view name) {
  static const std::unordered_set<std::wstring_view> keywords = [] {
    std::unordered_set<std::wstring_view> set;
    for (const CommandKindRecord& r : kTable)
      set.insert(r.keyword);
    return set;
  }();
  return keywords.contains(name);
}

bool IsDirectoryMethod(std::wstring_view name) {
  static const std::unordered_set<std::wstring_view> methods = [] {
    std::unordered_set<std::wstring_view> set;
    for (const CommandKindRecord& r : kTable)
      if (r.hint == kDirectoryMethodOwner)
        set.insert(r.keyword);
    return set;
  }();
  return methods.contains(name);
}

} // namespace zop
