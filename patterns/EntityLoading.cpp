// Sources loaded while a generation runs (MAIN, PATTERN, SCRIPT and TYPE files and
// texts), and the text of a variable for the user input and output built-ins.
#include "patterns/EntityLoading.h"

#include "foundation/PathUtils.h"
#include "patterns/BuiltinCommands.h"
#include "patterns/PatternParser.h"
#include "patterns/EmbeddedCommands.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"
#include "types/TypeParser.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

namespace zop {

void StartFileTarget(ParseTarget& target, const std::u16string& path) {
  target.fileName = GetPathPart(path, PathPart::FileName);
  target.filePath = path;
  ToForwardSlashes(target.filePath);
  target.streamName.clear();
  target.phase.clear();
  ReportParseProgress(target);
}

bool LoadTypeFile(CVREntity& loader, std::unique_ptr<CTypeSchema>& schema, ParseTarget& target,
                  const std::u16string& path) {
  StartFileTarget(target, path);
  if (!CTypeParser().ParseTypeFile(schema, path, &loader))
    return false;
  schema->SetOriginTexts(path, target.fileName, u"");
  target.phase = GetEntityKindName(schema->GetEntityKind());
  return true;
}

bool LoadTypeText(CVREntity& loader, const std::u16string& text, std::unique_ptr<CTypeSchema>& schema,
                  ParseTarget& target, const std::u16string& streamName) {
  target.phase.clear();
  target.streamName = streamName;
  ReportParseProgress(target);
  if (!CTypeParser().ParseTypeStream(static_cast<int>(EntityKind::Type), text, schema, loader, streamName))
    return false;
  schema->SetOriginTexts(u"", u"", target.streamName);
  target.phase = GetEntityKindName(schema->GetEntityKind());
  return true;
}

bool GetUserIoVariableText(CRunningBody& schema, CVariable& variable, const LoopStack& loops, std::u16string& text) {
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
    schema.ReportListOutsideLoop(variable.GetName(), list->GetName());
    return false;
  }
  const PinnedRecord* record = own->RecordFor(list);
  const CVariable* member = list->FindMemberByName(variable.GetName());
  const std::optional<std::u16string_view> value = member && record ? record->Text(*member) : std::nullopt;
  if (!value) {
    MessageLocation location = schema.GetSourceLocation();
    location.name = variable.GetName();
    CMessage message(TwinMessage(msg::ERR_DECL_SCRIPT_VAR_5, !schema.IsScriptEntity()), location);
    message.Report();
    return false;
  }
  text.assign(*value);
  if (variable.GetKind() == VariableKind::List && text == u"$?$") {
    schema.ReportListOutsideLoop(variable.GetName(), list->GetName());
    return false;
  }
  return true;
}

bool LoadPatternFile(CVREntity& loader, int entityKind, std::unique_ptr<CPatternSchema>& schema, ParseTarget& target,
                     const std::u16string& path) {
  schema.reset();
  StartFileTarget(target, path);
  if (!CPatternParser().ParsePatternFile(entityKind, schema, &loader, path))
    return false;
  schema->SetOriginTexts(path, target.fileName, u"");
  if (!ResolveEmbeddedTexts(loader, *schema) || !ResolveTermEmbeddedTexts(loader, *schema))
    return false;
  schema->NumberCaches();
  target.phase += GetEntityKindName(schema->GetEntityKind());
  return true;
}

bool LoadPatternText(CVREntity& loader, int entityKind, const std::u16string& text,
                     std::unique_ptr<CPatternSchema>& schema, ParseTarget& target, const std::u16string& streamName) {
  schema.reset();
  target.phase.clear();
  target.fileName.clear();
  target.filePath.clear();
  target.streamName = streamName;
  ReportParseProgress(target);
  if (!CPatternParser().ParsePatternText(entityKind, text, schema, loader, streamName))
    return false;
  schema->SetOriginTexts(u"", u"", streamName);
  if (!ResolveEmbeddedTexts(loader, *schema) || !ResolveTermEmbeddedTexts(loader, *schema))
    return false;
  schema->NumberCaches();
  target.phase = GetEntityKindName(schema->GetEntityKind());
  return true;
}

} // namespace zop
