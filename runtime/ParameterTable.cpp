#include "runtime/ParameterTable.h"

#include "foundation/StringUtils.h"
#include "platform/Process.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunState.h"

namespace zop {

const ParameterRecord ParameterTable[9] = {
    {0, ContextEnvironment, L"zopgen_testdif", L"help on zopgen_testdif", L"no", L"yes;no"},
    {1, ContextEnvironment, L"zopgen_merge", L"help on zopgen_merge", L"no", L"yes;no"},
    {2, ContextEnvironment, L"zopgen_first", L"help on zopgen_first", L"", L""},
    {3, ContextEnvironment, L"zopgen_ptype", L"help on zopgen_ptype", L"vc2008", L"vc2008;vc6"},
    {4, ContextEnvironment, L"zopgen_runextended", L"help on zopgen_runextended", L"yes", L"yes;no"},
    {5, ContextEnvironment, L"zopgen_logfile", L"help on zopgen_logfile", L"no", L"yes;no"},
    {6, ContextEnvironment, L"zopgen_statfile", L"help on zopgen_statfile", L"no", L"yes;no"},
    {7, ContextEnvironment, L"zop_regression_test", L"help on zop_regression_test", L"no", L"yes;no"},
    {kParameterEnd, ContextEnvironment, L"", L"", L"", L""},
};

namespace {

void ReportWrongValue(const ParameterRecord& record, const std::wstring& text) {
  MessageLocation location;
  location.name = record.name;
  location.value = text;
  location.lineNumber = -1;
  location.position = -1;
  CMessage message(msg::ERR_EXEC_ENVIRON_VAR_1, location);
  message.Report();
}

} // namespace

bool ReadYesNoParameter(int& setting, const ParameterRecord& record) {
  std::wstring text;
  if (FindEnvironmentVariable(record.name, text))
    MakeLower(text);
  else
    text = record.defaultValue;
  if (text == L"yes") {
    setting = kYes;
    return true;
  }
  if (text == L"no") {
    setting = kNo;
    return true;
  }
  ReportWrongValue(record, text);
  return false;
}

bool ReadTextParameter(const ParameterRecord& record) {
  std::wstring text;
  FindEnvironmentVariable(record.name, text); // nothing reads the text yet
  return true;
}

bool ReadChoiceParameter(const ParameterRecord& record) {
  std::wstring text;
  if (!FindEnvironmentVariable(record.name, text))
    text = record.defaultValue;
  if (text == L"vc2008" || text == L"vc6")
    return true;
  ReportWrongValue(record, text);
  return false;
}

bool ReadEnvironmentParameters() {
  RunState& state = TheRunState();
  bool allAccepted = true;
  for (const ParameterRecord& record : ParameterTable) {
    int unused = kNo;
    switch (record.id) {
    case 0:
    case 1:
    case 4:
      allAccepted = ReadYesNoParameter(unused, record) && allAccepted;
      break;
    case 2:
      allAccepted = ReadTextParameter(record) && allAccepted;
      break;
    case 3:
      allAccepted = ReadChoiceParameter(record) && allAccepted;
      break;
    case 5:
      allAccepted = ReadYesNoParameter(state.LogFileSetting, record) && allAccepted;
      break;
    case 6:
      allAccepted = ReadYesNoParameter(state.StatFileSetting, record) && allAccepted;
      break;
    case 7:
      allAccepted = ReadYesNoParameter(state.RegressionTestSetting, record) && allAccepted;
      break;
    case kParameterEnd:
      return allAccepted;
    default:
      return false;
    }
  }
  return allAccepted;
}

} // namespace zop
