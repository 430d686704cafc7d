// The numbering of everything a compiled MAIN, PATTERN or SCRIPT text holds, and the
// table that names each number and gives the built-in commands their keywords.
#pragma once

#include "runtime/ConsoleCommandKind.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace zop {

// Groups: 1-5 condition negation and results, 6-7 block brackets, 8-26 element kinds,
// 27-40 condition forms, 41-43 file lines, 46-53 file commands, 54-104 built-ins,
// 105-107 line marks, 108-109 operand values, 110-122 binary operators, 123-129 macro
// forms and line kinds, 130-133 loop modes. 16, 45 and 134 are unassigned; 44 is the
// command of a new comment, which the table does not name.
enum class CommandKind : std::int32_t {
  cmd_none = 0,
  cmd_condition_negation_yes = 1,
  condition_negation_no = 2,
  condition_true = 3,
  condition_false = 4,
  condition_error = 5,
  cmd_begin = 6,
  cmd_end = 7,
  cmd_kind_placeholder_normal = 8,
  cmd_kind_placeholder_identifier = 9,
  cmd_kind_placeholder_expression = 10,
  cmd_kind_variable_operand1_type_cast_operand2 = 11,
  cmd_kind_variable_operand1_cast_operand2 = 12,
  cmd_kind_variable_operand1_type_operand2 = 13,
  cmd_kind_variable_operand1_operand2 = 14,
  cmd_kind_variable_operand1_type = 15,
  cmd_kind_macro = 17,
  cmd_kind_begin_end_loop_list_condition = 18,
  cmd_kind_begin_end_loop_list = 19,
  cmd_kind_begin_end_if_condition = 20,
  cmd_kind_begin_end_verb_constant_string = 21,
  cmd_kind_begin_end_verb_stream = 22,
  cmd_kind_begin_end_declare_macro = 23,
  cmd_kind_stream = 24,
  cmd_kind_dummy_stream = 25,
  cmd_kind_new_comment = 26,
  cmd_with_list_and_condition = 27,
  cmd_with_list = 28,
  cmd_with_condition_operand_identifier = 29,
  cmd_with_condition_operand_list = 30,
  cmd_with_condition_operand_placeholder_normal = 31,
  cmd_with_condition_operand_placeholder_identifier = 32,
  cmd_with_condition_operand_macro = 33,
  cmd_with_condition_operand1_operand2 = 34,
  cmd_condition_list_is_not_empty = 35,
  cmd_condition_placeholder_identifier_is_empty = 36,
  cmd_condition_placeholder_normal_is_not_empty = 37,
  cmd_condition_identifier_is_empty = 38,
  cmd_condition_macro_return_is_not_empty = 39,
  cmd_condition_operand1_operator_operand2 = 40,
  cmd_zop_file_version = 41,
  cmd_separator = 42,
  cmd_comment = 43,
  cmd_new_comment = 44, // no table record
  cmd_read_file_to_stream = 46,
  cmd_write_stream_to_file = 47,
  cmd_load_file_create_varplaceholders = 48,
  cmd_load_file_create_vartypecommands = 49,
  cmd_load_file_create_varpatterncommands = 50,
  cmd_generate_to_file = 51,
  cmd_copy_file = 52,
  cmd_generate_to_stream = 53,
  cmd_generation_user_input = 54,
  cmd_generation_user_output = kCommandUserOutput, // 55
  cmd_generation_zop_version_number = 56,
  cmd_generation_zop_build_number = 57,
  cmd_generation_date = 58,
  cmd_generation_time = 59,
  cmd_generation_guid = 60,
  cmd_generation_zop_argument_value = 61,
  cmd_generation_trace_off = 62,
  cmd_generation_trace_on = 63,
  cmd_generation_duration = 64,
  cmd_generation_install_dir = 65,
  cmd_clipboard_get_text = 66,
  cmd_clipboard_set_text = 67,
  cmd_dump = 68,
  cmd_list_reverse = 69,
  cmd_list_sort = 70,
  cmd_list_unify = 71,
  cmd_list_empty = 72,
  cmd_stream_merge = 73,
  cmd_stream_replace = 74,
  cmd_stream_replace2 = 75,
  cmd_stream_delete = 76,
  cmd_stream_clear = 77,
  cmd_stream_uppercase = 78,
  cmd_stream_lowercase = 79,
  cmd_stream_left = 80,
  cmd_stream_right = 81,
  cmd_stream_length = 82,
  cmd_internet_get_page_source = 83,
  cmd_internet_send_email = 84,
  cmd_shell_execute_redirect_to_stream = 85,
  cmd_shell_execute_redirect_to_file = 86,
  cmd_shell_execute_cmdline_wait = 87,
  cmd_shell_execute_cmdline_no_wait = 88,
  cmd_static_make_directory = 89,
  cmd_directory_method_make_directory = 90,
  cmd_directory_method_file = 91,
  cmd_directory_method_set_path = 92,
  cmd_directory_method_filenames = 93,
  cmd_static_file_unix_slash = 94,
  cmd_static_file_dos_backslash = 95,
  cmd_static_file_path_no_drive = 96,
  cmd_static_file_path_drive_and_dir = 97,
  cmd_static_file_path_drive_dir_no_last_dir = 98,
  md_static_file_last_dir = 99,
  cmd_static_file_name = 100,
  cmd_static_file_ext = 101,
  cmd_static_file_name_ext = 102,
  cmd_static_file_drive = 103,
  cmd_static_file_path_relative = 104,
  cmd_wrongdollar = 105,
  cmd_newline = 106,
  cmd_continueline = 107,
  cmd_identifier_value = 108,
  cmd_expression_value = 109,
  cmd_operator_assign = 110,
  cmd_operator_plus = 111,
  cmd_operator_minus = 112,
  cmd_operator_divide = 113,
  cmd_operator_multiply = 114,
  cmd_operator_modulo = 115,
  cmd_operator_or = 116,
  cmd_operator_and = 117,
  cmd_operator_equal = 118,
  cmd_operator_lt = 119,
  cmd_operator_lte = 120,
  cmd_operator_gt = 121,
  cmd_operator_gte = 122,
  cmd_literal_macro = 123,
  cmd_call_macro = 124,
  cmd_declare_main_macro = 125,
  cmd_declare_script_macro = 126,
  cmd_declare_pattern_macro = 127,
  cmd_stream = 128,
  cmd_empty_line = 129,
  cmd_loop_mode_double_change = 130,
  cmd_loop_mode_double_extend = 131,
  cmd_loop_mode_double_read = 132,
  cmd_loop_mode_single = 133,
  cmd_mark_end = 135,
};

// The number of a kind of any group, for dumps, messages and tables.
template <typename Kind>
  requires std::is_enum_v<Kind>
constexpr int ToInt(Kind kind) {
  return static_cast<int>(kind);
}

// The CommandKind of a group's value, to name it through the table.
template <typename Kind>
  requires std::is_enum_v<Kind>
constexpr CommandKind AsCommandKind(Kind kind) {
  return static_cast<CommandKind>(kind);
}

// The groups as the fields of the command records hold them. Each group keeps the
// numbers and names of its CommandKind values; None is the unset field. Loop modes are
// LoopMode (variables/LoopMode.h), which the running loops share.
#define ZOP_KIND(name) name = static_cast<std::int32_t>(CommandKind::name)

// A condition's negation; an IF or loop command carries condition_negation_no.
enum class Negation : std::int32_t {
  None = 0,
  ZOP_KIND(cmd_condition_negation_yes),
  ZOP_KIND(condition_negation_no),
};

// What evaluating a condition gives, already negated.
enum class ConditionResult : std::int32_t {
  ZOP_KIND(condition_true),
  ZOP_KIND(condition_false),
  ZOP_KIND(condition_error),
};

// BEGIN and END of a block command.
enum class BlockMarker : std::int32_t {
  None = 0,
  ZOP_KIND(cmd_begin),
  ZOP_KIND(cmd_end),
};

// What a command is; a BEGIN carries its block's kind.
enum class ElementKind : std::int32_t {
  None = 0,
  ZOP_KIND(cmd_kind_placeholder_normal),
  ZOP_KIND(cmd_kind_placeholder_identifier),
  ZOP_KIND(cmd_kind_placeholder_expression),
  ZOP_KIND(cmd_kind_variable_operand1_type_cast_operand2),
  ZOP_KIND(cmd_kind_variable_operand1_cast_operand2),
  ZOP_KIND(cmd_kind_variable_operand1_type_operand2),
  ZOP_KIND(cmd_kind_variable_operand1_operand2),
  ZOP_KIND(cmd_kind_variable_operand1_type),
  ZOP_KIND(cmd_kind_macro),
  ZOP_KIND(cmd_kind_begin_end_loop_list_condition),
  ZOP_KIND(cmd_kind_begin_end_loop_list),
  ZOP_KIND(cmd_kind_begin_end_if_condition),
  ZOP_KIND(cmd_kind_begin_end_verb_constant_string),
  ZOP_KIND(cmd_kind_begin_end_verb_stream),
  ZOP_KIND(cmd_kind_begin_end_declare_macro),
  ZOP_KIND(cmd_kind_stream),
  ZOP_KIND(cmd_kind_dummy_stream),
  ZOP_KIND(cmd_kind_new_comment),
};

// The operand forms (27 to 34) and the conditions (35 to 40) of IF and loop commands.
enum class ConditionForm : std::int32_t {
  None = 0,
  ZOP_KIND(cmd_with_list_and_condition),
  ZOP_KIND(cmd_with_list),
  ZOP_KIND(cmd_with_condition_operand_identifier),
  ZOP_KIND(cmd_with_condition_operand_list),
  ZOP_KIND(cmd_with_condition_operand_placeholder_normal),
  ZOP_KIND(cmd_with_condition_operand_placeholder_identifier),
  ZOP_KIND(cmd_with_condition_operand_macro),
  ZOP_KIND(cmd_with_condition_operand1_operand2),
  ZOP_KIND(cmd_condition_list_is_not_empty),
  ZOP_KIND(cmd_condition_placeholder_identifier_is_empty),
  ZOP_KIND(cmd_condition_placeholder_normal_is_not_empty),
  ZOP_KIND(cmd_condition_identifier_is_empty),
  ZOP_KIND(cmd_condition_macro_return_is_not_empty),
  ZOP_KIND(cmd_condition_operand1_operator_operand2),
};

// The binary operators of assignments, expressions and comparisons.
enum class Operator : std::int32_t {
  None = 0,
  ZOP_KIND(cmd_operator_assign),
  ZOP_KIND(cmd_operator_plus),
  ZOP_KIND(cmd_operator_minus),
  ZOP_KIND(cmd_operator_divide),
  ZOP_KIND(cmd_operator_multiply),
  ZOP_KIND(cmd_operator_modulo),
  ZOP_KIND(cmd_operator_or),
  ZOP_KIND(cmd_operator_and),
  ZOP_KIND(cmd_operator_equal),
  ZOP_KIND(cmd_operator_lt),
  ZOP_KIND(cmd_operator_lte),
  ZOP_KIND(cmd_operator_gt),
  ZOP_KIND(cmd_operator_gte),
};

#undef ZOP_KIND

// One row of the table. The flags are 0 or 1.

struct CommandKindRecord {
  CommandKind kind;
  std::u16string_view name;
  std::u16string_view hint;         // "hint", a marker, or the owner kind of a directory method
  std::int32_t reserved;          // always -1
  std::u16string_view keyword;      // empty unless the record is a built-in
  std::int32_t valueFlag;         // the built-in yields a value
  std::int32_t optionalValueFlag; // it may yield a value or run as a statement

  constexpr bool HasKeyword() const { return !keyword.empty(); }
};

// Hint of the four directory methods: they are called on a variable of this kind.
inline constexpr std::u16string_view kDirectoryMethodOwner = u"ZOP:DIRECTORY";

// All 132 records in ascending kind order, closed by cmd_mark_end. The gaps in the
// numbering make a record's position differ from its kind.
std::span<const CommandKindRecord> CommandKindTable();

// The record of kind, or null for an unassigned number.
const CommandKindRecord* FindCommandKindRecord(CommandKind kind);

// The record's name; empty for an unassigned number.
std::u16string_view GetCommandKindName(CommandKind kind);

// The record's built-in keyword; empty for an unassigned number or a record without one.
std::u16string_view GetCommandKeyword(CommandKind kind);

// True when some record's keyword equals name, whole and case-sensitive. The empty
// name matches too: the records without a built-in carry an empty keyword.
bool IsBuiltinKeyword(std::u16string_view name);

// True when some record's keyword equals name exactly and its hint is
// kDirectoryMethodOwner.
bool IsDirectoryMethod(std::u16string_view name);

} // namespace zop
