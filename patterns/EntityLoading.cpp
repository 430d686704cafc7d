// Sources loaded while a generation runs (MAIN, PATTERN, SCRIPT and TYPE files and
// texts), and the text of a variable for the user input and output built-ins.
#include "patterns/EntityLoading.h"

#include "foundation/PathUtils.h"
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

// Progress is reported last because it is given the filled target; stream name and phase left by
// an earlier load must be gone by then.
void StartFileTarget(ParseTarget& target, const std::u16string& path) {
  target.fileName = GetPathPart(path, PathPart::FileName);
  target.filePath = path;
  // Only the target's copy changes: gen\main becomes gen/main there, while path keeps the caller's
  // spelling for opening the file and for SetOriginTexts.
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
  // The phase is filled only after a successful parse; a failed load returns with the one
  // StartFileTarget cleared.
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
  // A text has no path or file name, so the stream name alone identifies its origin.
  schema->SetOriginTexts(u"", u"", target.streamName);
  target.phase = GetEntityKindName(schema->GetEntityKind());
  return true;
}


bool LoadPatternFile(CVREntity& loader, int entityKind, std::unique_ptr<CPatternSchema>& schema, ParseTarget& target,
                     const std::u16string& path) {
  // The caller's former schema is released before anything else, so it is lost even when this load
  // fails.
  schema.reset();
  StartFileTarget(target, path);
  if (!CPatternParser().ParsePatternFile(entityKind, schema, &loader, path))
    return false;
  schema->SetOriginTexts(path, target.fileName, u"");
  // The origin has to be set by now, since an error in these passes names the schema's source. The
  // term pass runs only if the first one succeeded.
  if (!ResolveEmbeddedTexts(loader, *schema) || !ResolveTermEmbeddedTexts(loader, *schema))
    return false;
  // Runs after the passes have added the embedded commands. ExecutionContext sizes its cache cells
  // from the slot count, so numbering must be finished before the schema is run.
  schema->NumberCaches();
  target.phase += GetEntityKindName(schema->GetEntityKind());
  return true;
}

bool LoadPatternText(CVREntity& loader, int entityKind, const std::u16string& text,
                     std::unique_ptr<CPatternSchema>& schema, ParseTarget& target, const std::u16string& streamName) {
  schema.reset();
  // Every field of an earlier load is replaced, so the progress report cannot show a file name
  // beside this stream.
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
