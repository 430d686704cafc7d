#include "patterns/UserIoBuiltins.h"

#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/CharClass.h"
#include "platform/StandardInput.h"
#include "platform/Utf8.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/GeneratorMain.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

#include <algorithm>

namespace zop {
namespace {

// The text a user input or output built-in shows for variable: its value, an
// instance's root value, or a list member's value at the loop that walks the list.
// False after reporting a list member outside such a loop or a missing member.
bool GetUserIoVariableText(CRunningBody& body, CVariable& variable, const LoopStack& loops, std::u16string& text) {
  CVariableZOPCategoryList* list = variable.GetParent();
  if (!list) {
    text = variable.GetValue();
    if (variable.GetKind() == VariableKind::TypeInstance)
      if (auto* type = dynamic_cast<CTypeSchema*>(variable.GetTypeSchema()))
        if (CVariable* root = type->GetRootVariable())
          text = root->GetValue();
    return true;
  }
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* enclosing = nullptr;
  list->GetLoopPositions(own, enclosing, loops);
  if (!own) {
    body.ReportListOutsideLoop(variable.GetName(), list->GetName());
    return false;
  }
  const PinnedRecord* record = own->RecordFor(list);
  const CVariable* member = list->FindMemberByName(variable.GetName());
  const std::optional<std::u16string_view> value = member && record ? record->Text(*member) : std::nullopt;
  if (!value) {
    MessageLocation location = body.GetSourceLocation();
    location.name = variable.GetName();
    CMessage message(TwinMessage(msg::ERR_DECL_SCRIPT_VAR_5, !body.IsScriptEntity()), location);
    message.Report();
    return false;
  }
  text.assign(*value);
  if (variable.GetKind() == VariableKind::List && text == u"$?$") {
    body.ReportListOutsideLoop(variable.GetName(), list->GetName());
    return false;
  }
  return true;
}

// The one operand's text: a constant's as written, a variable's current value. False
// after reporting a wrong count or an operand that is neither.
bool TakeOperandText(const BuiltinCall& call, const BuiltinResult& result, std::u16string& text) {
  CRunningBody& body = call.run.body;
  if (result.arguments.size() != 1) {
    ReportParameterCountMismatch(body, body.GetSourceLocation());
    return false;
  }
  const PatternOperand& operand = result.arguments.front();
  if (operand.variable)
    return GetUserIoVariableText(body, *operand.variable, call.run.loops, text);
  if (!IsConstantKind(operand.kind)) {
    ReportRefusedOperand(body, operand, u"STREAM", std::u16string(GetCommandKeyword(call.kind)));
    return false;
  }
  text = operand.text;
  return true;
}

void WriteInPromptColour(const std::u16string& text, const MessageRecord* record, int commandKind) {
  FlushStreamToConsole(text, kColourYellow, record, commandKind);
}

} // namespace

std::u16string DecodeAnswerLine(std::string_view bytes) {
  std::u16string text = Utf8ToUtf16(bytes);
  text.erase(std::remove_if(text.begin(), text.end(), &IsControlUnit), text.end());
  return text;
}

bool AskUserInput(const BuiltinCall& call, BuiltinResult& result) {
  std::u16string prompt;
  if (!TakeOperandText(call, result, prompt))
    return false;
  MessageRecord question; // every field zero: a prompt record
  question.kind = kRecordInputPrompt;
  WriteInPromptColour(u"\n" + prompt, &question, kNoCommandKind);

  const StandardInputLine line = ReadLineFromStandardInput(&CancelRequested, kCancelCheckMilliseconds);
  if (line.stopped)
    return false;
  // The console's next text starts on a line of its own; the editor reads records only.
  if (!call.run.generation.recordMode)
    WriteInPromptColour(u"\n", nullptr, kCommandUserOutput);
  if (line.ended && line.bytes.empty())
    WriteInPromptColour(u"No answer on standard input: an empty answer is taken.\n", nullptr, kNoCommandKind);
  result.text = DecodeAnswerLine(line.bytes);
  return true;
}

bool ShowUserOutput(const BuiltinCall& call, BuiltinResult& result) {
  std::u16string text;
  if (!TakeOperandText(call, result, text))
    return false;
  WriteInPromptColour(text, nullptr, kCommandUserOutput);
  result.text.clear();
  return true;
}

} // namespace zop
