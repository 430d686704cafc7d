#include "runtime/ParameterTable.h"

#include "foundation/StringUtils.h"
#include "platform/Process.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunState.h"

namespace zop {

const ParameterRecord ParameterTable[9] = {
    {0, ContextEnvironment, u"zopgen_testdif", u"help on zopgen_testdif", u"no", u"yes;no"},
    {1, ContextEnvironment, u"zopgen_merge", u"help on zopgen_merge", u"no", u"yes;no"},
    {2, ContextEnvironment, u"zopgen_first", u"help on zopgen_first", u"", u""},
    {3, ContextEnvironment, u"zopgen_ptype", u"help on zopgen_ptype", u"vc2008", u"vc2008;vc6"},
    {4, ContextEnvironment, u"zopgen_runextended", u"help on zopgen_runextended", u"yes", u"yes;no"},
    {5, ContextEnvironment, u"zopgen_logfile", u"help on zopgen_logfile", u"no", u"yes;no"},
    {6, ContextEnvironment, u"zopgen_statfile", u"help on zopgen_statfile", u"no", u"yes;no"},
    {7, ContextEnvironment, u"zop_regression_test", u"help on zop_regression_test", u"no", u"yes;no"},
    {kParameterEnd, ContextEnvironment, u"", u"", u"", u""},
};

namespace {

void ReportWrongValue(const ParameterRecord& record, const std::u16string& text) {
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
  std::u16string text;
  if (FindEnvironmentVariable(record.name, text))
    MakeLower(text);
  else
    text = record.defaultValue;
  if (text == u"yes") {
    setting = kYes;
    return true;
  }
  if (text == u"no") {
    setting = kNo;
    return true;
  }
  ReportWrongValue(record, text);
  return false;
}

bool ReadTextParameter(const ParameterRecord& record) {
  std::u16string text;
  FindEnvironmentVariable(record.name, text); // nothing reads the text yet
  return true;
}

bool ReadChoiceParameter(const ParameterRecord& record) {
  std::u16string text;
  if (!FindEnvironmentVariable(record.name, text))
    text = record.defaultValue;
  if (text == u"vc2008" || text == u"vc6")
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
