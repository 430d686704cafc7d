#include "foundation/Message.h"

#include "foundation/ConsoleOutput.h"
#include "foundation/MessageParameters.h"
#include "foundation/PathUtils.h"
#include "foundation/RunFiles.h"
#include "foundation/RunState.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>

namespace zop {
namespace {

bool IdIn(int id, std::initializer_list<int> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Set(MessageParameter parameter, const std::wstring& value) {
  SetMessageParameter(parameter, value);
}

void Set(MessageParameter parameter, int value) { SetMessageParameter(parameter, std::to_wstring(value)); }

const std::wstring& Get(MessageParameter parameter) { return MessageParameterValue(parameter); }

void SetEntityPosition(const std::wstring& name, int line, const std::wstring& lineText,
                       const std::wstring& mark, int position) {
  Set(ERRSTR_ENTITYNAME, name);
  Set(ERRSTR_ENTITYLINENUMBER, line);
  Set(ERRSTR_ENTITYLINE, lineText);
  Set(ERRSTR_ENTITYLINEPOSITIONMARK, mark);
  Set(ERRSTR_ENTITYLINEPOSITION, position);
}


} // namespace

std::wstring EntityTypeText(int entityKind) {
  if (entityKind == 0 || entityKind == 6)
    return L"Script";
  if (entityKind == 8)
    return L"Pattern";
  return L"Unknown";
}

int GeneratorExitCode() {
  std::lock_guard<std::recursive_mutex> lock(MessageLock());
  const MessageState& state = TheMessageState();
  if (state.ErrorCount != 0)
    return 1;
  return state.WarningCount != 0 ? 2 : 0;
}

int CountedMessages() {
  std::lock_guard<std::recursive_mutex> lock(MessageLock());
  const MessageState& state = TheMessageState();
  return state.ErrorCount + state.WarningCount;
}

void CountWarning() {
  std::lock_guard<std::recursive_mutex> lock(MessageLock());
  ++TheMessageState().WarningCount;
}

CMessage::CMessage(int id) : lock_(MessageLock()) {
  MessageState& state = TheMessageState();
  if (state.vectorMessageParameters.size() != kMessageParameterCount)
    InitMessageParameters();
  ResetMessageParameters();
  state.CurrentMessageId = id;
}

CMessage::~CMessage() = default;


CMessage::CMessage(int id, ScanMessageLocation location, const std::wstring& detail) : CMessage(id) {
  SetEntityPosition(location.entityName, location.lineNumber, location.lineText,
                    location.positionMark, location.position);
  int& current = TheMessageState().CurrentMessageId;
  if (location.fileKind == 1) {
    Set(ERRSTR_ENTITYTYPE, L"Type");
  } else if (location.fileKind == 0 || location.fileKind == 6) {
    Set(ERRSTR_ENTITYTYPE, L"Script");
    if (current == -801002)
      current = -600802;
  } else {
    Set(ERRSTR_ENTITYTYPE, L"Pattern");
    if (current == -600802)
      current = -801002;
  }
  if (current == -600802 || current == -801002)
    Set(ERRSTR_FEATURE, detail);
  if (id == -100201)
    Set(ERRSTR_FATAL_REASON, detail);
}

CMessage::CMessage(int id, TypeMessageLocation location) : CMessage(id) {
  SetEntityPosition(location.entityName, location.lineNumber, location.lineText,
                    location.positionMark, location.position);
  Set(ERRSTR_ENTITYTYPE, L"Type");
  if (id == -600302)
    Set(ERRSTR_VAR_NAME, location.subjectText);
  else if (id == 300604)
    Set(ERRSTR_VAR_TYPE, location.subjectText);
  else if (id == -300406)
    Set(ERRSTR_VAR_NAME, location.elementName);
  else if (id == -300403) {
    Set(ERRSTR_VAR_TYPE, location.subjectText);
    Set(ERRSTR_VAR_NAME, location.elementName);
  } else if (IdIn(id, {-300202, -300203, -300206, -300207}))
    Set(ERRSTR_CATEGORY, location.subjectText);
  else if (id == -300602)
    Set(ERRSTR_FEATURE, location.featureText);
}

CMessage::CMessage(int id, DataMessageLocation location) : CMessage(id) {
  SetEntityPosition(location.inputName, location.inputLineNumber, location.inputLineText,
                    location.inputPositionMark, location.inputPosition);
  Set(ERRSTR_ENTITYTYPE, L"Data");
  if (id == -400202) {
    Set(ERRSTR_LABEL_FULL, location.outerLabel);
    Set(ERRSTR_LABEL_POSITION, location.innerLabel);
  }
  if (id == -400101 || id == -400102) {
    Set(ERRSTR_LABEL_FULL, location.innerLabel);
    Set(ERRSTR_LABEL_POSITION, location.userTypePosition);
    Set(ERRSTR_LITERAL, location.literal);
  }
  if (id == -400304)
    Set(ERRSTR_LIST_ID, location.elementLabel);
  if (IdIn(id, {-400201, -400301, -400302}))
    Set(ERRSTR_LABEL_FULL, location.elementLabel);
  if (IdIn(id, {-400301, -400302, -300201}))
    Set(ERRSTR_CATEGORY, location.categoryOrType);
  if (id == -400201 || id == -400202)
    Set(ERRSTR_VAR_TYPE, location.categoryOrType);
  if (id == -400302) {
    Set(ERRSTR_LITERAL_BEGIN, location.beginLiteral);
    Set(ERRSTR_LITERAL_END, location.endLiteral);
    Set(ERRSTR_LINE_RELATED_NUMBER, location.beginLiteralLineNumber);
  }
  if (id == -100201)
    Set(ERRSTR_FATAL_REASON, location.reason);
  Set(ERRSTR_USERTYPELINE, location.userTypeLineText);
  Set(ERRSTR_USERTYPELINEPOSITIONMARK, location.userTypePositionMark);
  Set(ERRSTR_USERTYPELINENUMBER, location.userTypeLineNumber);
  Set(ERRSTR_USERTYPELINEPOSITION, location.userTypePosition);
  Set(ERRSTR_USERTYPENAME, location.userTypeFile);
}

CMessage::CMessage(int id, DeclarationMessageLocation location) : CMessage(id) {
  SetEntityPosition(location.entityName, location.lineNumber, location.lineText,
                    location.positionMark, location.position);
  Set(ERRSTR_ENTITYTYPE, EntityTypeText(location.entityKind));
  auto related = [&] { Set(ERRSTR_LINE_RELATED_NUMBER, location.relatedLineNumber); };
  if (id == -600106) {
    Set(ERRSTR_SCRIPT_NAME, location.scriptName);
  } else if (id == -800106) {
    Set(ERRSTR_PATTERN_NAME, location.patternName);
  } else if (id == -600107) {
    Set(ERRSTR_BEGIN_SCRIPT_DEFINITION, location.scriptName);
  } else if (id == -800107) {
    Set(ERRSTR_BEGIN_PATTERN_DEFINITION, location.patternName);
  } else if (IdIn(id, {-600110, -800110, -600112, -800112})) {
    Set(ERRSTR_SCRIPT_NAME, location.scriptName);
    Set(ERRSTR_PATTERN_NAME, location.patternName);
    related();
  } else if (id == -600507 || id == -800507) {
    Set(ERRSTR_END_LOOP_DEFINITION, location.closingLoop);
  } else if (IdIn(id, {-600508, -800508, -600510, -800510})) {
    Set(ERRSTR_BEGIN_LOOP_DEFINITION, location.openLoop);
    related();
  } else if (id == -600509 || id == -800509) {
    Set(ERRSTR_BEGIN_LOOP_DEFINITION, location.beginLoop);
    related();
    Set(ERRSTR_END_LOOP_DEFINITION, location.closingLoop);
  } else if (id == -600607 || id == -800707) {
    Set(ERRSTR_END_CONDITION_DEFINITION, location.closingCondition);
  } else if (IdIn(id, {-600608, -800708, -600610, -800710})) {
    Set(ERRSTR_BEGIN_CONDITION_DEFINITION, location.openCondition);
    related();
  } else if (id == -600609 || id == -800709) {
    Set(ERRSTR_BEGIN_CONDITION_DEFINITION, location.beginCondition);
    related();
    Set(ERRSTR_END_CONDITION_DEFINITION, location.closingCondition);
  } else if (id == -800602) {
    related();
  } else if (id == -600205 || id == -800205) {
    Set(ERRSTR_VAR_NAME, location.variableName);
  }
}

CMessage::CMessage(int id, MessageLocation location) : CMessage(id) {
  SetEntityPosition(location.entityName, location.lineNumber, location.lineText,
                    location.positionMark, location.position);
  Set(ERRSTR_ENTITYTYPE, EntityTypeText(location.entityKind));
  const MessageLocation& l = location;
  if (id == -100101) {
    Set(ERRSTR_VAR_NAME, l.name);
    Set(ERRSTR_VAR_VALUE, l.value);
  } else if (id == -100201) {
    Set(ERRSTR_FATAL_REASON, l.commandText);
  } else if (IdIn(id, {-200101, -200111, -200112, -200113, -200114})) {
    Set(ERRSTR_ARGUMENT, l.argument);
  } else if (id == -600302 || id == -800302) {
    Set(ERRSTR_VAR_NAME, l.name);
    Set(ERRSTR_VAR_TYPE, l.type);
    Set(ERRSTR_LINE_RELATED_NUMBER, l.relatedLineNumber);
  } else if (IdIn(id, {-600303, -800303, -600311, -600312, -600313, -600315, -800315, -600905})) {
    Set(ERRSTR_VAR_NAME, l.name);
    Set(ERRSTR_VAR_TYPE, l.type);
  } else if (IdIn(id, {-600210, -800210, -600305, -800305, -600314, -800314, -600908, -800908,
                       -600911, -800911, 600403, 800403})) {
    Set(ERRSTR_VAR_NAME, l.name);
  } else if (id == -600307 || id == -800307) {
    Set(ERRSTR_LABEL_SHORT, l.shortLabel);
    Set(ERRSTR_LABEL_FULL1, l.fullLabel1);
    Set(ERRSTR_LABEL_FULL2, l.fullLabel2);
  } else if (id == -600308 || id == -800308) {
    Set(ERRSTR_VAR_TYPE1, l.type);
    Set(ERRSTR_VAR_TYPE2, l.secondType);
  } else if (IdIn(id, {-600501, -800501, -600502, -800502})) {
    Set(ERRSTR_LIST_ID, l.name);
  } else if (IdIn(id, {-600505, -800505, -600910, -800910})) {
    Set(ERRSTR_VAR_NAME, l.name);
    Set(ERRSTR_LIST_ID, l.listId);
  } else if (id == -600901 || id == -800901) {
    Set(ERRSTR_VAR_NAME, l.name);
    Set(ERRSTR_MACRO_NAME, l.name);
  } else if (IdIn(id, {-600904, -700201, -900201})) {
    Set(ERRSTR_MACRO_NAME, l.name);
  } else if (id == -600902 || id == -800902) {
    Set(ERRSTR_MACRO_DECLARATION, l.lineText);
  } else if (id == -600903 || id == -800903) {
    Set(ERRSTR_VAR_TYPE, l.type);
    Set(ERRSTR_VAR_NAME, l.name);
    Set(ERRSTR_VAR_TYPE2, l.secondType);
    Set(ERRSTR_VAR_NAME2, l.secondName);
    Set(ERRSTR_MACRO_DECLARATION, l.lineText);
  } else if (id == -700209) {
    Set(ERRSTR_COMMAND, l.commandText);
  } else if (id == -700301 || id == -900301) {
    Set(ERRSTR_ERROR_CODE, l.errorCode);
  } else if (id == -700401) {
    Set(ERRSTR_FILE_NAME, l.fileName);
    Set(ERRSTR_PATH, l.path);
  } else if (id == 700402) {
    Set(ERRSTR_FILE_NAME, l.fileName);
    Set(ERRSTR_PATH, l.path);
    Set(ERRSTR_PATH1, l.path1);
    Set(ERRSTR_PATH2, l.path2);
  } else if (IdIn(id, {-700403, -700408, -700410, -700411, -700412, -700415})) {
    Set(ERRSTR_FILE_NAME, l.fileName);
  } else if (id == -700404) {
    Set(ERRSTR_FILE_NAME, l.fileName);
    Set(ERRSTR_CHARACTER, l.character);
  } else if (id == -700405 || id == -700406) {
    Set(ERRSTR_PATH, l.folderPath);
  } else if (id == -700407) {
    Set(ERRSTR_PATH, l.folderPath);
    Set(ERRSTR_CHARACTER, l.character);
  } else if (id == 700416) {
    Set(ERRSTR_VAR_NAME, l.name);
    Set(ERRSTR_FILE_NAME, l.fileName);
    Set(ERRSTR_PATTERN_ENCODING, l.patternEncoding);
    Set(ERRSTR_FILE_ENCODING, l.fileEncoding);
  }
}

CMessage::CMessage(int id, const std::wstring& reason) : CMessage(id) {
  if (id != -100201 && id != -100204)
    return;
  Set(ERRSTR_ENTITYLINEPOSITION, L"-2");
  Set(ERRSTR_ENTITYTYPE, L"");
  if (id == -100201)
    Set(ERRSTR_FATAL_REASON, reason);
}

void CMessage::Report() {
  // The record keeps the full names; the text shows them shortened.
  const std::wstring fullEntityName = Get(ERRSTR_ENTITYNAME);
  const std::wstring fullUserTypeFile = Get(ERRSTR_USERTYPENAME);
  const bool hasUserType = fullUserTypeFile != PlaceholderText(ERRSTR_USERTYPENAME);
  Set(ERRSTR_ENTITYNAME, GetPathPart(fullEntityName, hasUserType ? PathPart::FileName
                                                                 : PathPart::PathWithoutDrive));
  if (hasUserType)
    Set(ERRSTR_USERTYPENAME, GetPathPart(fullUserTypeFile, PathPart::BaseName));

  const std::wstring text = ComposeMessageText();

  std::wstring symbol;
  std::size_t start = text.find(L"ERROR: ");
  if (start != std::wstring::npos) {
    start += 7;
    symbol = text.substr(start, text.find(L'\n', start) - start);
  }

  MessageState& state = TheMessageState();
  const bool warning = !Get(ERRSTR_ISWARNING).empty();
  ++(warning ? state.WarningCount : state.ErrorCount);

  MessageRecord record;
  if (warning) {
    record.kind = kRecordWarning;
  } else {
    record.kind = kRecordError;
    record.messageId = state.CurrentMessageId;
    record.messageSymbol = symbol;
    record.helpPage = L"ZOP_Help_Fehlermeldung_" + symbol + L".htm";
    record.sourceFile1 = fullEntityName;
    record.line1 = LeadingInteger(Get(ERRSTR_ENTITYLINENUMBER));
    record.column1 = LeadingInteger(Get(ERRSTR_ENTITYLINEPOSITION));
    record.sourceFile2 = fullUserTypeFile;
    record.line2 = LeadingInteger(Get(ERRSTR_USERTYPELINENUMBER));
    record.column2 = LeadingInteger(Get(ERRSTR_USERTYPELINEPOSITION));
  }

  if (!text.empty())
    WriteConsoleColored(text, warning ? kColourYellow : kColourLightRed, &record, kNoCommandKind);
  WriteLogLine(text);
}

} // namespace zop
