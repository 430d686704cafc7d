#include "runtime/CommandLine.h"

#include "foundation/FullPath.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"

namespace zop {
namespace {

std::u16string WithForwardSlashes(const std::u16string& path) { return ReplaceAll(path, u"\\", u"/"); }

void ReportArgument(int id, const std::u16string& argument, MessageLocation location) {
  location.argument = argument;
  CMessage message(id, location);
  message.Report();
}

} // namespace

bool ParseArgument(ArgumentRecord& record, const std::u16string& argument, const MessageLocation& location) {
  record = ArgumentRecord();
  record.text = argument;
  if (argument == u"-overwrite") {
    ReportArgument(msg::ERR_EXEC_COMMAND_ARG_21, argument, location);
    return false;
  }
  std::size_t equals = argument.find(u'=');
  if (equals == std::u16string::npos || equals == 0 || equals + 1 == argument.size()) {
    ReportArgument(msg::ERR_EXEC_COMMAND_ARG_11, argument, location);
    return false;
  }
  record.name = argument.substr(0, equals);
  record.value = argument.substr(equals + 1);

  const std::u16string& name = record.name;
  const bool yesNo = record.value == u"yes" || record.value == u"no";
  if (name == u"-zop_overwrite" || name == u"-zop_hidden") {
    record.isSwitch = true;
    if (!yesNo) {
      ReportArgument(msg::ERR_EXEC_COMMAND_ARG_14, argument, location);
      return false;
    }
    (name == u"-zop_overwrite" ? record.isOverwrite : record.isHidden) = true;
    return true;
  }
  if (name == u"-zop_handle_generation" || name == u"-zop_handle_visualizer") {
    record.isSwitch = true;
    (name == u"-zop_handle_generation" ? record.isHandleGeneration : record.isHandleVisualizer) = true;
    return true;
  }
  if (name.compare(0, 5, u"-zop_") == 0) {
    ReportArgument(msg::ERR_EXEC_COMMAND_ARG_13, argument, location);
    return false;
  }
  if (name == u"-overwrite") {
    ReportArgument(msg::ERR_EXEC_COMMAND_ARG_21, argument, location);
    return false;
  }
  return true;
}

bool ParseCommandLine(const std::vector<std::u16string>& arguments, const MessageLocation& location) {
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
      std::u16string full;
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

std::u16string ReadCommandLine(const std::vector<std::u16string>& arguments, const MessageLocation& location,
                             CommandLineValues& values) {
  values = CommandLineValues();
  if (!ParseCommandLine(arguments, location))
    return u"error";
  RunState& state = TheRunState();
  state.ProgramPath = WithForwardSlashes(state.ProgramPath);
  state.MainScriptPath = WithForwardSlashes(state.MainScriptPath);

  values.overwrite = state.ArgumentRecords.empty() ? u"no" : u"yes";
  values.hidden = u"no";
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

std::u16string GetArgumentText(int n) {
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
