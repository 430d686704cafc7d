// The built-in dispatcher: one table from command kind to handler, filled from the
// families' handlers. A new built-in is a handler in its family's file and one row here.
#include "patterns/BuiltinCommands.h"

#include "patterns/CommandKind.h"
#include "patterns/DirectoryBuiltins.h"
#include "patterns/GenerationBuiltins.h"
#include "patterns/ListBuiltins.h"
#include "patterns/PathBuiltins.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunFactBuiltins.h"
#include "patterns/ShellBuiltins.h"
#include "patterns/StreamBuiltins.h"
#include "patterns/UserIoBuiltins.h"
#include "patterns/WebBuiltins.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

#include <array>
#include <utility>

namespace zop {
namespace {

// Pairs a kind with the function that runs it; kHandlers turns these rows into an array indexed by
// kind.
struct BuiltinRow {
  CommandKind kind;
  BuiltinHandler handler;
};

// The order of the rows is free, because kHandlers places each one by its kind. Kinds may share a
// handler: date and time both go to WriteDateOrTime, which receives the kind in BuiltinCall::kind
// and can tell them apart there. A kind may have one row only.
constexpr BuiltinRow kRows[] = {
    {CommandKind::cmd_generation_zop_version_number, &WriteVersionNumber},
    {CommandKind::cmd_generation_zop_build_number, &WriteBuildNumber},
    {CommandKind::cmd_generation_date, &WriteDateOrTime},
    {CommandKind::cmd_generation_time, &WriteDateOrTime},
    {CommandKind::cmd_generation_guid, &WriteGuid},
    {CommandKind::cmd_generation_trace_off, &SwitchTracing},
    {CommandKind::cmd_generation_trace_on, &SwitchTracing},
    {CommandKind::cmd_generation_user_input, &AskUserInput},
    {CommandKind::cmd_generation_user_output, &ShowUserOutput},
    {CommandKind::cmd_generation_zop_argument_value, &WriteArgumentValue},
    {CommandKind::cmd_generation_duration, &WriteDuration},
    {CommandKind::cmd_generation_install_dir, &WriteInstallFolder},
    {CommandKind::cmd_clipboard_get_text, &GetClipboardText},
    {CommandKind::cmd_clipboard_set_text, &SetClipboardText},
    {CommandKind::cmd_dump, &DumpStreams},
    {CommandKind::cmd_list_reverse, &ReverseListCommand},
    {CommandKind::cmd_list_sort, &SortListCommand},
    {CommandKind::cmd_list_unify, &UnifyListCommand},
    {CommandKind::cmd_list_empty, &EmptyListCommand},
    {CommandKind::cmd_stream_replace, &ReplaceInStream},
    {CommandKind::cmd_stream_merge, &MergeStreamsCommand},
    {CommandKind::cmd_stream_replace2, &ReplaceSpansInStream},
    {CommandKind::cmd_stream_delete, &DeleteFromStream},
    {CommandKind::cmd_stream_clear, &ClearStream},
    {CommandKind::cmd_stream_uppercase, &ChangeStreamCase},
    {CommandKind::cmd_stream_lowercase, &ChangeStreamCase},
    {CommandKind::cmd_stream_left, &CutStream},
    {CommandKind::cmd_stream_right, &CutStream},
    {CommandKind::cmd_stream_length, &MeasureStream},
    {CommandKind::cmd_shell_execute_redirect_to_stream, &RunProgramWithText},
    {CommandKind::cmd_shell_execute_redirect_to_file, &RunProgramWithFiles},
    {CommandKind::cmd_shell_execute_cmdline_wait, &RunCommandLine},
    {CommandKind::cmd_shell_execute_cmdline_no_wait, &RunCommandLine},
    {CommandKind::cmd_static_make_directory, &MakeDirectoryCommand},
    {CommandKind::cmd_directory_method_make_directory, &MakeDirectoryCommand},
    {CommandKind::cmd_directory_method_file, &ComposeDirectoryFile},
    {CommandKind::cmd_directory_method_set_path, &SetDirectoryPath},
    {CommandKind::cmd_directory_method_filenames, &ListDirectoryFileNames},
    {CommandKind::cmd_static_file_unix_slash, &TakePathPart},
    {CommandKind::cmd_static_file_dos_backslash, &TakePathPart},
    {CommandKind::cmd_static_file_path_no_drive, &TakePathPart},
    {CommandKind::cmd_static_file_path_drive_and_dir, &TakePathPart},
    {CommandKind::cmd_static_file_path_drive_dir_no_last_dir, &TakePathPart},
    {CommandKind::md_static_file_last_dir, &TakePathPart},
    {CommandKind::cmd_static_file_name, &TakePathPart},
    {CommandKind::cmd_static_file_ext, &TakePathPart},
    {CommandKind::cmd_static_file_name_ext, &TakePathPart},
    {CommandKind::cmd_static_file_drive, &TakePathPart},
    {CommandKind::cmd_static_file_path_relative, &TakePathPart},
    {CommandKind::cmd_internet_get_page_source, &DownloadWebPage},
    {CommandKind::cmd_internet_send_email, &SendEmail},
    {CommandKind::cmd_wrongdollar, &WriteCharacterOfCode},
    {CommandKind::cmd_newline, &WriteNewline},
    {CommandKind::cmd_continueline, &WriteContinueLine},
};

// The built-ins and the line marks.
constexpr int kFirst = ToInt(CommandKind::cmd_generation_user_input);
// Both ends belong to the range. With cmd_generation_user_input at 54 and cmd_continueline at 107
// the table has 107 - 54 + 1 = 54 slots, and kind 54 sits in slot 0. A built-in numbered outside
// these ends needs the range widened first, or its row stops the build.
constexpr int kLast = ToInt(CommandKind::cmd_continueline);

// Filled during compilation, so a lookup is one index and nothing depends on the order of
// initialisation at start-up. The braces set each slot to null first; the test for a duplicate row
// relies on that, and a kind in the range without a row would keep its null.
constexpr std::array<BuiltinHandler, kLast - kFirst + 1> kHandlers = [] {
  std::array<BuiltinHandler, kLast - kFirst + 1> table{};
  for (const BuiltinRow& row : kRows) {
    const int kind = ToInt(row.kind);
    // A kind outside the range or given twice does not compile.
    if (kind < kFirst || kind > kLast || table[kind - kFirst] != nullptr)
      throw "bad built-in row";
    table[kind - kFirst] = row.handler;
  }
  return table;
}();

} // namespace

// Tests the range alone and does not look into the table, so true is no promise of a handler.
bool IsBuiltinCommandKind(CommandKind kind) {
  const int value = ToInt(kind);
  return value >= kFirst && value <= kLast;
}

// The range has to be tested before the subtraction serves as an index: a kind below kFirst would
// give a negative one.
BuiltinHandler FindBuiltinHandler(CommandKind kind) {
  return IsBuiltinCommandKind(kind) ? kHandlers[ToInt(kind) - kFirst] : nullptr;
}

// For calls without a receiver: receiver and receiverKind keep their empty defaults. A method
// called like dir:FILE has to come through the other overload with both set.
bool ExecuteBuiltinCommand(const PatternElement& element, CommandKind kind, BuiltinResult& result,
                           ExecutionContext& run) {
  return ExecuteBuiltinCommand(BuiltinCall{element, kind, run}, result);
}

bool ExecuteBuiltinCommand(const BuiltinCall& call, BuiltinResult& result) {
  // Cleared before any test, so a call that fails in this function leaves no text of an earlier
  // call behind. The rest of result must stay, since the handler finds its bound arguments there.
  result.text.clear();
  if (!IsBuiltinCommandKind(call.kind))
    return false;
  const BuiltinHandler handler = FindBuiltinHandler(call.kind);
  // Null means a kind inside the range that has no row. The report names it by its keyword,
  // whereas a kind outside the range has already failed above without a message.
  if (!handler) {
    call.run.body.ReportMissingImplementation(std::u16string(GetCommandKeyword(call.kind)));
    return false;
  }
  return handler(call, result);
}

} // namespace zop
