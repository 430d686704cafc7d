#include "runtime/CommandLine.h"

#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"

namespace zop {
namespace {

std::wstring WithForwardSlashes(const std::wstring& path) { return ReplaceAll(path, L"\\", L"/"); }

void ReportArgument(int id, const std::wstring& argument, MessageLocation location) {
  location.argument = argument;
  CMessage message(id, location);
  message.Report();
}

} // namespace

bool ParseArgument(ArgumentRecord& record, const std::wstring& argument, const MessageLocation& location) {
  record = ArgumentRecord();
  record.text = argument;
  if (argument == L"-overwrite") {
    ReportArgument(msg::ERR_EXEC_COMMAND_ARG_21, argument, location);
    return false;
  }
  std::size_t equals = argument.find(L'=');
  if (equals == std::wstring::npos || equals == 0 || equals + 1 == argument.size()) {
    ReportArgument(msg::ERR_EXEC_COMMAND_ARG_11, argument, location);
    return false;
  }
  record.name = argument.substr(0, equals);
  record.value = argument.substr(equals + 1);

  const std::wstring& name = record.name;
  const bool yesNo = record.value == L"yes" || record.value == L"no";
  if (name == L"-zop_overwrite" || name == L"-zop_hidden") {
    record.isSwitch = true;
    if (!yesNo) {
      ReportArgument(msg::ERR_EXEC_COMMAND_ARG_14, argument, location);
      return false;
    }
    (name == L"-zop_overwrite" ? record.isOverwrite : record.isHidden) = true;
    return true;
  }
  if (name == L"-zop_handle_generation" || name == L"-zop_handle_visualizer") {
    record.isSwitch = true;
    (name == L"-zop_handle_generation" ? record.isHandleGeneration : record.isHandleVisualizer) = true;
    return true;
  }
  if (name.compare(0, 5, L"-zop_") == 0) {
    ReportArgument(msg::ERR_EXEC_COMMAND_ARG_13, argument, location);
    return false;
  }
  if (name == L"-overwrite") {
    ReportArgument(msg::ERR_EXEC_COMMAND_ARG_21, argument, location);
    return false;
  }
  return true;
}

bool ParseCommandLine(const std::vector<std::wstring>& arguments, const MessageLocation& location) {
  RunState& state = TheRunState();
  state.ArgumentRecords.clear();
  state.ProgramPath.clear();
  state.MainScriptPath.clear();
  if (arguments.empty())
    return true;
  state.ProgramPath = arguments[0];
  if (arguments.size() >= 2) {
    state.MainScriptPath = arguments[1];
    if (IsRelativePath(state.MainScriptPath)) {
      std::wstring full;
      if (!GetReportedFullPath(state.MainScriptPath, full))
        return false;
      state.MainScriptPath = full;
    }
  }
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    ArgumentRecord record;
    if (!ParseArgument(record, arguments[i], location))
      return false;
    record.index = static_cast<int>(i);
    state.ArgumentRecords.push_back(std::move(record));
  }
  // Name=value arguments first, switches last.
  const std::vector<ArgumentRecord>& records = state.ArgumentRecords;
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    if (records[i].isSwitch && !records[i + 1].isSwitch) {
      ReportArgument(msg::ERR_EXEC_COMMAND_ARG_12, records[i + 1].text, location);
      return false;
    }
  }
  return true;
}

std::wstring ReadCommandLine(const std::vector<std::wstring>& arguments, const MessageLocation& location,
                             CommandLineValues& values) {
  values = CommandLineValues();
  if (!ParseCommandLine(arguments, location))
    return L"error";
  RunState& state = TheRunState();
  state.ProgramPath = WithForwardSlashes(state.ProgramPath);
  state.MainScriptPath = WithForwardSlashes(state.MainScriptPath);

  values.overwrite = state.ArgumentRecords.empty() ? L"no" : L"yes";
  values.hidden = L"no";
  for (const ArgumentRecord& record : state.ArgumentRecords) {
    if (record.isOverwrite)
      values.overwrite = record.value;
    else if (record.isHandleGeneration)
      values.handleGeneration = record.value;
    else if (record.isHandleVisualizer)
      values.handleVisualizer = record.value;
    else if (record.isHidden)
      values.hidden = record.value;
  }
  return state.MainScriptPath;
}

std::wstring GetArgumentText(int n) {
  const RunState& state = TheRunState();
  if (n == 0)
    return state.ProgramPath;
  if (n == 1)
    return state.MainScriptPath;
  if (n >= 2 && static_cast<std::size_t>(n - 2) < state.ArgumentRecords.size())
    return state.ArgumentRecords[static_cast<std::size_t>(n - 2)].text;
  return {};
}

} // namespace zop
