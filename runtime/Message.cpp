#include "runtime/Message.h"

#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"

#include <cstddef>

namespace zop {
namespace {

void Set(MessageParameter parameter, const std::u16string& value) {
  SetMessageParameter(parameter, value);
}

void Set(MessageParameter parameter, int value) { SetMessageParameter(parameter, ToText(value)); }

const std::u16string& Get(MessageParameter parameter) { return MessageParameterValue(parameter); }

void SetEntityPosition(const std::u16string& name, int line, const std::u16string& lineText,
                       const std::u16string& mark, int position) {
  Set(ERRSTR_ENTITYNAME, name);
  Set(ERRSTR_ENTITYLINENUMBER, line);
  Set(ERRSTR_ENTITYLINE, lineText);
  Set(ERRSTR_ENTITYLINEPOSITIONMARK, mark);
  Set(ERRSTR_ENTITYLINEPOSITION, position);
}

// One parameter a message takes from a field of its location, a text or a number.
template <typename Location>
struct LocationField {
  constexpr LocationField() = default;
  constexpr LocationField(MessageParameter parameter, std::u16string Location::*text)
      : parameter(parameter), text(text) {}
  constexpr LocationField(MessageParameter parameter, int Location::*number)
      : parameter(parameter), number(number) {}

  MessageParameter parameter = ERRSTR_ISWARNING;
  std::u16string Location::*text = nullptr;
  int Location::*number = nullptr;
};

// The messages (ids packed at the front, 0 after the last) that fill these parameters
// from their location, beyond the position every message fills.
template <typename Location>
struct ParameterFill {
  int ids[12];
  LocationField<Location> fields[5];
};

template <typename Location>
constexpr bool HasId(const ParameterFill<Location>& fill, int id) {
  for (int known : fill.ids) {
    if (known == 0)
      return false;
    if (known == id)
      return true;
  }
  return false;
}

// No message in two rows, so the row that has it says all it fills.
template <typename Location, std::size_t N>
constexpr bool EachIdOnce(const ParameterFill<Location> (&fills)[N]) {
  for (std::size_t row = 0; row < N; ++row) {
    for (int id : fills[row].ids) {
      for (std::size_t later = row + 1; id != 0 && later < N; ++later) {
        if (HasId(fills[later], id))
          return false;
      }
    }
  }
  return true;
}

template <typename Location, std::size_t N>
void FillParameters(const ParameterFill<Location> (&fills)[N], int id, const Location& location) {
  for (const ParameterFill<Location>& fill : fills) {
    if (!HasId(fill, id))
      continue;
    for (const LocationField<Location>& field : fill.fields) {
      if (field.text)
        Set(field.parameter, location.*field.text);
      else if (field.number)
        Set(field.parameter, location.*field.number);
    }
    return;
  }
}

using TypeLoc = TypeMessageLocation;
constexpr ParameterFill<TypeLoc> kTypeFills[] = {
    {{msg::ERR_DECL_SCRIPT_VAR_2}, {{ERRSTR_VAR_NAME, &TypeLoc::subjectText}}},
    {{msg::WARN_DECL_TYPE_ELSE_4}, {{ERRSTR_VAR_TYPE, &TypeLoc::subjectText}}},
    {{msg::ERR_DECL_TYPE_ELEM_6}, {{ERRSTR_VAR_NAME, &TypeLoc::elementName}}},
    {{msg::ERR_DECL_TYPE_ELEM_3},
     {{ERRSTR_VAR_TYPE, &TypeLoc::subjectText}, {ERRSTR_VAR_NAME, &TypeLoc::elementName}}},
    {{msg::ERR_DECL_TYPE_CAT_2, msg::ERR_DECL_TYPE_CAT_3, msg::ERR_DECL_TYPE_CAT_6,
      msg::ERR_DECL_TYPE_CAT_7},
     {{ERRSTR_CATEGORY, &TypeLoc::subjectText}}},
    {{msg::ERR_DECL_TYPE_ELSE_2}, {{ERRSTR_FEATURE, &TypeLoc::featureText}}},
};
static_assert(EachIdOnce(kTypeFills));

using DataLoc = DataMessageLocation;
constexpr ParameterFill<DataLoc> kDataFills[] = {
    {{msg::ERR_PARSE_TYPE_ELEM_2},
     {{ERRSTR_LABEL_FULL, &DataLoc::outerLabel},
      {ERRSTR_LABEL_POSITION, &DataLoc::innerLabel},
      {ERRSTR_VAR_TYPE, &DataLoc::categoryOrType}}},
    {{msg::ERR_PARSE_TYPE_LIT_1, msg::ERR_PARSE_TYPE_LIT_2},
     {{ERRSTR_LABEL_FULL, &DataLoc::innerLabel},
      {ERRSTR_LABEL_POSITION, &DataLoc::userTypePosition},
      {ERRSTR_LITERAL, &DataLoc::literal}}},
    {{msg::ERR_PARSE_TYPE_CAT_4}, {{ERRSTR_LIST_ID, &DataLoc::elementLabel}}},
    {{msg::ERR_PARSE_TYPE_ELEM_1},
     {{ERRSTR_LABEL_FULL, &DataLoc::elementLabel}, {ERRSTR_VAR_TYPE, &DataLoc::categoryOrType}}},
    {{msg::ERR_PARSE_TYPE_CAT_1},
     {{ERRSTR_LABEL_FULL, &DataLoc::elementLabel}, {ERRSTR_CATEGORY, &DataLoc::categoryOrType}}},
    {{msg::ERR_PARSE_TYPE_CAT_2},
     {{ERRSTR_LABEL_FULL, &DataLoc::elementLabel},
      {ERRSTR_CATEGORY, &DataLoc::categoryOrType},
      {ERRSTR_LITERAL_BEGIN, &DataLoc::beginLiteral},
      {ERRSTR_LITERAL_END, &DataLoc::endLiteral},
      {ERRSTR_LINE_RELATED_NUMBER, &DataLoc::beginLiteralLineNumber}}},
    {{msg::ERR_DECL_TYPE_CAT_1}, {{ERRSTR_CATEGORY, &DataLoc::categoryOrType}}},
    {{msg::ERR_EXEC_ENVIRON_FATAL_1}, {{ERRSTR_FATAL_REASON, &DataLoc::reason}}},
};
static_assert(EachIdOnce(kDataFills));

using DeclLoc = DeclarationMessageLocation;
constexpr ParameterFill<DeclLoc> kDeclarationFills[] = {
    {{msg::ERR_DECL_SCRIPT_HEADER_6}, {{ERRSTR_SCRIPT_NAME, &DeclLoc::scriptName}}},
    {{msg::ERR_DECL_PATTERN_HEADER_6}, {{ERRSTR_PATTERN_NAME, &DeclLoc::patternName}}},
    {{msg::ERR_DECL_SCRIPT_HEADER_7}, {{ERRSTR_BEGIN_SCRIPT_DEFINITION, &DeclLoc::scriptName}}},
    {{msg::ERR_DECL_PATTERN_HEADER_7}, {{ERRSTR_BEGIN_PATTERN_DEFINITION, &DeclLoc::patternName}}},
    {{msg::ERR_DECL_SCRIPT_HEADER_10, msg::ERR_DECL_PATTERN_HEADER_10, msg::ERR_DECL_SCRIPT_HEADER_12,
      msg::ERR_DECL_PATTERN_HEADER_12},
     {{ERRSTR_SCRIPT_NAME, &DeclLoc::scriptName},
      {ERRSTR_PATTERN_NAME, &DeclLoc::patternName},
      {ERRSTR_LINE_RELATED_NUMBER, &DeclLoc::relatedLineNumber}}},
    {{msg::ERR_DECL_SCRIPT_LIST_7, msg::ERR_DECL_PATTERN_LIST_7},
     {{ERRSTR_END_LOOP_DEFINITION, &DeclLoc::closingLoop}}},
    {{msg::ERR_DECL_SCRIPT_LIST_8, msg::ERR_DECL_PATTERN_LIST_8, msg::ERR_DECL_SCRIPT_LIST_10,
      msg::ERR_DECL_PATTERN_LIST_10},
     {{ERRSTR_BEGIN_LOOP_DEFINITION, &DeclLoc::openLoop},
      {ERRSTR_LINE_RELATED_NUMBER, &DeclLoc::relatedLineNumber}}},
    {{msg::ERR_DECL_SCRIPT_LIST_9, msg::ERR_DECL_PATTERN_LIST_9},
     {{ERRSTR_BEGIN_LOOP_DEFINITION, &DeclLoc::beginLoop},
      {ERRSTR_LINE_RELATED_NUMBER, &DeclLoc::relatedLineNumber},
      {ERRSTR_END_LOOP_DEFINITION, &DeclLoc::closingLoop}}},
    {{msg::ERR_DECL_SCRIPT_COND_7, msg::ERR_DECL_PATTERN_COND_7},
     {{ERRSTR_END_CONDITION_DEFINITION, &DeclLoc::closingCondition}}},
    {{msg::ERR_DECL_SCRIPT_COND_8, msg::ERR_DECL_PATTERN_COND_8, msg::ERR_DECL_SCRIPT_COND_10,
      msg::ERR_DECL_PATTERN_COND_10},
     {{ERRSTR_BEGIN_CONDITION_DEFINITION, &DeclLoc::openCondition},
      {ERRSTR_LINE_RELATED_NUMBER, &DeclLoc::relatedLineNumber}}},
    {{msg::ERR_DECL_SCRIPT_COND_9, msg::ERR_DECL_PATTERN_COND_9},
     {{ERRSTR_BEGIN_CONDITION_DEFINITION, &DeclLoc::beginCondition},
      {ERRSTR_LINE_RELATED_NUMBER, &DeclLoc::relatedLineNumber},
      {ERRSTR_END_CONDITION_DEFINITION, &DeclLoc::closingCondition}}},
    {{msg::ERR_DECL_PATTERN_SEPAR_2}, {{ERRSTR_LINE_RELATED_NUMBER, &DeclLoc::relatedLineNumber}}},
    {{msg::ERR_DECL_SCRIPT_PARAM_5, msg::ERR_DECL_PATTERN_PARAM_5},
     {{ERRSTR_VAR_NAME, &DeclLoc::variableName}}},
};
static_assert(EachIdOnce(kDeclarationFills));

using Loc = MessageLocation;
constexpr ParameterFill<Loc> kFills[] = {
    {{msg::ERR_EXEC_ENVIRON_VAR_1}, {{ERRSTR_VAR_NAME, &Loc::name}, {ERRSTR_VAR_VALUE, &Loc::value}}},
    {{msg::ERR_EXEC_ENVIRON_FATAL_1}, {{ERRSTR_FATAL_REASON, &Loc::commandText}}},
    {{msg::ERR_DECL_SCRIPT_ELSE_2, msg::ERR_DECL_PATTERN_ELSE_2}, {{ERRSTR_FEATURE, &Loc::feature}}},
    {{msg::ERR_EXEC_COMMAND_ARG_1, msg::ERR_EXEC_COMMAND_ARG_11, msg::ERR_EXEC_COMMAND_ARG_12,
      msg::ERR_EXEC_COMMAND_ARG_13, msg::ERR_EXEC_COMMAND_ARG_14},
     {{ERRSTR_ARGUMENT, &Loc::argument}}},
    {{msg::ERR_DECL_SCRIPT_VAR_2, msg::ERR_DECL_PATTERN_VAR_2},
     {{ERRSTR_VAR_NAME, &Loc::name},
      {ERRSTR_VAR_TYPE, &Loc::type},
      {ERRSTR_LINE_RELATED_NUMBER, &Loc::relatedLineNumber}}},
    {{msg::ERR_DECL_SCRIPT_VAR_3, msg::ERR_DECL_PATTERN_VAR_3, msg::ERR_DECL_SCRIPT_VAR_11,
      msg::ERR_DECL_SCRIPT_VAR_12, msg::ERR_DECL_SCRIPT_VAR_13, msg::ERR_DECL_SCRIPT_VAR_15,
      msg::ERR_DECL_PATTERN_VAR_15, msg::ERR_DECL_SCRIPT_MACRO_5},
     {{ERRSTR_VAR_NAME, &Loc::name}, {ERRSTR_VAR_TYPE, &Loc::type}}},
    // The pattern twin names the parameter where its text has <VAR_TYPE>.
    {{msg::ERR_DECL_PATTERN_PARAM_10}, {{ERRSTR_VAR_TYPE, &Loc::name}}},
    {{msg::ERR_DECL_SCRIPT_PARAM_10, msg::ERR_DECL_SCRIPT_VAR_5,
      msg::ERR_DECL_PATTERN_VAR_5, msg::ERR_DECL_SCRIPT_VAR_14, msg::ERR_DECL_PATTERN_VAR_14,
      msg::ERR_DECL_SCRIPT_MACRO_8, msg::ERR_DECL_PATTERN_MACRO_8, msg::ERR_DECL_SCRIPT_MACRO_11,
      msg::ERR_DECL_PATTERN_MACRO_11, msg::WARN_DECL_SCRIPT_LIT_3, msg::WARN_DECL_PATTERN_LIT_3},
     {{ERRSTR_VAR_NAME, &Loc::name}}},
    {{msg::ERR_DECL_SCRIPT_VAR_7, msg::ERR_DECL_PATTERN_VAR_7},
     {{ERRSTR_LABEL_SHORT, &Loc::shortLabel},
      {ERRSTR_LABEL_FULL1, &Loc::fullLabel1},
      {ERRSTR_LABEL_FULL2, &Loc::fullLabel2}}},
    {{msg::ERR_DECL_SCRIPT_VAR_8, msg::ERR_DECL_PATTERN_VAR_8},
     {{ERRSTR_VAR_TYPE1, &Loc::type}, {ERRSTR_VAR_TYPE2, &Loc::secondType}}},
    {{msg::ERR_DECL_SCRIPT_LIST_1, msg::ERR_DECL_PATTERN_LIST_1, msg::ERR_DECL_SCRIPT_LIST_2,
      msg::ERR_DECL_PATTERN_LIST_2},
     {{ERRSTR_LIST_ID, &Loc::name}}},
    {{msg::ERR_DECL_SCRIPT_LIST_5, msg::ERR_DECL_PATTERN_LIST_5, msg::ERR_DECL_SCRIPT_MACRO_10,
      msg::ERR_DECL_PATTERN_MACRO_10},
     {{ERRSTR_VAR_NAME, &Loc::name}, {ERRSTR_LIST_ID, &Loc::listId}}},
    {{msg::ERR_DECL_SCRIPT_MACRO_1, msg::ERR_DECL_PATTERN_MACRO_1},
     {{ERRSTR_VAR_NAME, &Loc::name}, {ERRSTR_MACRO_NAME, &Loc::name}}},
    {{msg::ERR_DECL_SCRIPT_MACRO_4, msg::ERR_EXEC_SCRIPT_MACRO_1, msg::ERR_EXEC_PATTERN_MACRO_1},
     {{ERRSTR_MACRO_NAME, &Loc::name}}},
    {{msg::ERR_DECL_SCRIPT_MACRO_2, msg::ERR_DECL_PATTERN_MACRO_2},
     {{ERRSTR_MACRO_DECLARATION, &Loc::lineText}}},
    {{msg::ERR_DECL_SCRIPT_MACRO_3, msg::ERR_DECL_PATTERN_MACRO_3},
     {{ERRSTR_VAR_TYPE, &Loc::type},
      {ERRSTR_VAR_NAME, &Loc::name},
      {ERRSTR_VAR_TYPE2, &Loc::secondType},
      {ERRSTR_VAR_NAME2, &Loc::secondName},
      {ERRSTR_MACRO_DECLARATION, &Loc::lineText}}},
    {{msg::ERR_EXEC_SCRIPT_MACRO_9}, {{ERRSTR_COMMAND, &Loc::commandText}}},
    {{msg::ERR_DECL_SCRIPT_HEADER_6}, {{ERRSTR_SCRIPT_NAME, &Loc::name}}},
    {{msg::ERR_DECL_PATTERN_HEADER_6}, {{ERRSTR_PATTERN_NAME, &Loc::name}}},
    {{msg::ERR_EXEC_SCRIPT_FUNC_1, msg::ERR_EXEC_PATTERN_FUNC_1}, {{ERRSTR_ERROR_CODE, &Loc::errorCode}}},
    {{msg::ERR_EXEC_SCRIPT_FILE_1}, {{ERRSTR_FILE_NAME, &Loc::fileName}, {ERRSTR_PATH, &Loc::path}}},
    {{msg::WARN_EXEC_SCRIPT_FILE_2},
     {{ERRSTR_FILE_NAME, &Loc::fileName},
      {ERRSTR_PATH, &Loc::path},
      {ERRSTR_PATH1, &Loc::path1},
      {ERRSTR_PATH2, &Loc::path2}}},
    {{msg::ERR_EXEC_SCRIPT_FILE_3, msg::ERR_EXEC_SCRIPT_FILE_8, msg::ERR_EXEC_SCRIPT_FILE_10,
      msg::ERR_EXEC_SCRIPT_FILE_11, msg::ERR_EXEC_SCRIPT_FILE_12, msg::ERR_EXEC_SCRIPT_FILE_15,
      msg::WARN_EXEC_SCRIPT_FILE_17},
     {{ERRSTR_FILE_NAME, &Loc::fileName}}},
    {{msg::ERR_EXEC_SCRIPT_FILE_4},
     {{ERRSTR_FILE_NAME, &Loc::fileName}, {ERRSTR_CHARACTER, &Loc::character}}},
    {{msg::ERR_EXEC_SCRIPT_FILE_5, msg::ERR_EXEC_SCRIPT_FILE_6}, {{ERRSTR_PATH, &Loc::folderPath}}},
    {{msg::ERR_EXEC_SCRIPT_FILE_7}, {{ERRSTR_PATH, &Loc::folderPath}, {ERRSTR_CHARACTER, &Loc::character}}},
    {{msg::WARN_EXEC_SCRIPT_FILE_16},
     {{ERRSTR_VAR_NAME, &Loc::name},
      {ERRSTR_FILE_NAME, &Loc::fileName},
      {ERRSTR_PATTERN_ENCODING, &Loc::patternEncoding},
      {ERRSTR_FILE_ENCODING, &Loc::fileEncoding}}},
};
static_assert(EachIdOnce(kFills));

} // namespace

std::u16string EntityTypeText(int entityKind) {
  if (entityKind == kEntityKindMainScript || entityKind == kEntityKindMacroScript)
    return u"Script";
  if (entityKind == kEntityKindMacroPattern)
    return u"Pattern";
  return u"Unknown";
}

int GeneratorExitCode() {
  std::lock_guard<std::recursive_mutex> lock(MessageLock());
  const MessageState& state = TheMessageState();
  if (state.ErrorCount != 0)
    return 1;
  return state.WarningCount != 0 ? 2 : 0;
}

CMessage::CMessage(int id) : lock_(MessageLock()) {
  MessageState& state = TheMessageState();
  if (state.vectorMessageParameters.size() != kMessageParameterCount)
    InitMessageParameters();
  ResetMessageParameters();
  state.CurrentMessageId = id;
  state.failureReason.clear();
}

CMessage::~CMessage() = default;


CMessage::CMessage(int id, ScanMessageLocation location, const std::u16string& detail) : CMessage(id) {
  SetEntityPosition(location.entityName, location.lineNumber, location.lineText,
                    location.positionMark, location.position);
  int& current = TheMessageState().CurrentMessageId;
  if (location.fileKind == 1) {
    Set(ERRSTR_ENTITYTYPE, u"Type");
  } else if (location.fileKind == 0 || location.fileKind == 6) {
    Set(ERRSTR_ENTITYTYPE, u"Script");
    if (current == msg::ERR_DECL_PATTERN_ELSE_2)
      current = msg::ERR_DECL_SCRIPT_ELSE_2;
  } else {
    Set(ERRSTR_ENTITYTYPE, u"Pattern");
    if (current == msg::ERR_DECL_SCRIPT_ELSE_2)
      current = msg::ERR_DECL_PATTERN_ELSE_2;
  }
  if (current == msg::ERR_DECL_SCRIPT_ELSE_2 || current == msg::ERR_DECL_PATTERN_ELSE_2)
    Set(ERRSTR_FEATURE, detail);
  if (id == msg::ERR_EXEC_ENVIRON_FATAL_1)
    Set(ERRSTR_FATAL_REASON, detail);
}

CMessage::CMessage(int id, TypeMessageLocation location) : CMessage(id) {
  SetEntityPosition(location.entityName, location.lineNumber, location.lineText,
                    location.positionMark, location.position);
  Set(ERRSTR_ENTITYTYPE, u"Type");
  FillParameters(kTypeFills, id, location);
}

CMessage::CMessage(int id, DataMessageLocation location) : CMessage(id) {
  SetEntityPosition(location.inputName, location.inputLineNumber, location.inputLineText,
                    location.inputPositionMark, location.inputPosition);
  Set(ERRSTR_ENTITYTYPE, u"Data");
  FillParameters(kDataFills, id, location);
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
  FillParameters(kDeclarationFills, id, location);
}

CMessage::CMessage(int id, MessageLocation location) : CMessage(id) {
  SetEntityPosition(location.entityName, location.lineNumber, location.lineText,
                    location.positionMark, location.position);
  Set(ERRSTR_ENTITYTYPE, EntityTypeText(location.entityKind));
  FillParameters(kFills, id, location);
  TheMessageState().failureReason = location.reason;
}

CMessage::CMessage(int id, const std::u16string& reason) : CMessage(id) {
  if (id != msg::ERR_EXEC_ENVIRON_FATAL_1 && id != msg::ERR_EXEC_ENVIRON_FATAL_4)
    return;
  Set(ERRSTR_ENTITYLINEPOSITION, u"-2");
  Set(ERRSTR_ENTITYTYPE, u"");
  if (id == msg::ERR_EXEC_ENVIRON_FATAL_1)
    Set(ERRSTR_FATAL_REASON, reason);
}

void CMessage::Report() {
  // The record keeps the full names; the text shows them shortened.
  const std::u16string fullEntityName = Get(ERRSTR_ENTITYNAME);
  const std::u16string fullUserTypeFile = Get(ERRSTR_USERTYPENAME);
  const bool hasUserType = fullUserTypeFile != PlaceholderText(ERRSTR_USERTYPENAME);
  Set(ERRSTR_ENTITYNAME, GetPathPart(fullEntityName, hasUserType ? PathPart::FileName
                                                                 : PathPart::PathWithoutDrive));
  if (hasUserType)
    Set(ERRSTR_USERTYPENAME, GetPathPart(fullUserTypeFile, PathPart::BaseName));

  const std::u16string text = ComposeMessageText();

  std::u16string symbol;
  std::size_t start = text.find(u"ERROR: ");
  if (start != std::u16string::npos) {
    start += 7;
    symbol = text.substr(start, text.find(u'\n', start) - start);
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
    record.helpPage = u"ZOP_Help_Fehlermeldung_" + symbol + u".htm";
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
