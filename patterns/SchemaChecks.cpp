// The check of a parsed MAIN, PATTERN or SCRIPT text before it runs.
#include "patterns/SchemaChecks.h"

#include "foundation/VersionCheck.h"
#include "patterns/BlockPairing.h"
#include "patterns/CommandBuilding.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"

#include <algorithm>

namespace zop {
namespace {

// The block's wording for the message about a block declared twice; other commands give an empty
// text.
const char16_t* BlockName(CommandKind command) {
  switch (command) {
  case CommandKind::cmd_zop_file_version:
    return u"ZOP Version";
  case CommandKind::cmd_declare_main_macro:
    return u"Declare Main Macro";
  case CommandKind::cmd_declare_script_macro:
    return u"Declare Script Macro";
  case CommandKind::cmd_declare_pattern_macro:
    return u"Declare Pattern Macro";
  default:
    return u"";
  }
}

void Report(int id, const DeclarationMessageLocation& location) {
  CMessage message(id, location);
  message.Report();
}

// A loop with a condition runs without its body; it is refused until it is built.
bool RejectUnbuiltCommands(const CPatternSchema& schema) {
  for (const PatternElement& command : schema.GetCommands()) {
    if (command.elementKind != ElementKind::cmd_kind_begin_end_loop_list_condition)
      continue;
    // No body is running yet, so the location is put together from the schema and the command's
    // own line. The first such loop ends the check.
    MessageLocation location;
    location.entityName = schema.GetSourceName();
    location.lineNumber = command.line;
    location.lineText = schema.GetSourceLine(command.line);
    location.positionMark = u"^";
    location.entityKind = static_cast<int>(schema.GetEntityKind());
    location.commandText = command.commandText;
    CMessage message(msg::ERR_EXEC_SCRIPT_MACRO_9, location);
    message.Report();
    return false;
  }
  return true;
}

bool CheckDeclaredParameters(const CPatternSchema& schema, const PatternElement& declaration) {
  const bool script = schema.IsScriptEntity();
  // The '#' mark is required of parameters in a MAIN script and in patterns; a SCRIPT macro's
  // parameters may go without it.
  const bool marked = !script || schema.GetEntityKind() == EntityKind::MainScript;
  for (const MacroParameter& parameter : declaration.parameters)
    if (marked && parameter.referenceMark != u"#") {
      Report(TwinMessage(msg::ERR_DECL_SCRIPT_PARAM_9, !script),
             MakeDeclarationLocation(schema, nullptr, declaration));
      return false;
    }
  std::vector<std::u16string> names;
  for (const MacroParameter& parameter : declaration.parameters)
    names.push_back(parameter.name);
  // Sorting a list of copied names brings equal ones together and leaves the declared order alone:
  // b, a, b becomes a, b, b and reports b. With several duplicates, the one that sorts first is
  // named.
  std::sort(names.begin(), names.end());
  const auto twin = std::adjacent_find(names.begin(), names.end());
  if (twin == names.end())
    return true;
  DeclarationMessageLocation location = MakeDeclarationLocation(schema, nullptr, declaration);
  location.variableName = *twin;
  Report(TwinMessage(msg::ERR_DECL_SCRIPT_PARAM_5, !script), location);
  return false;
}

// The one block of command; its BEGIN and END indices. False after reporting.
bool CheckBlock(const CPatternSchema& schema, CommandKind command, std::int32_t& begin, std::int32_t& end) {
  // Set before anything can fail, so a missing or repeated block leaves both at -1.
  begin = end = -1;
  // The pointers lead into the schema's block table, which must not change while they are in use.
  std::vector<const BlockPair*> pairs;
  for (const BlockPair& pair : schema.GetBlockTable())
    if (pair.begin.command == command)
      pairs.push_back(&pair);
  if (pairs.empty()) {
    // There is no BEGIN to point at, so an element with just the command and line -1 tells
    // ReportMissingBegin what was expected.
    PatternElement missing;
    missing.command = command;
    missing.line = -1;
    ReportMissingBegin(schema, nullptr, missing);
    return false;
  }
  const bool script = schema.IsScriptEntity();
  if (pairs.size() > 1) {
    // A block declared twice: at the last BEGIN, naming the first one's line.
    const BlockPair& last = *pairs.back();
    DeclarationMessageLocation location = MakeDeclarationLocation(schema, &pairs.front()->begin, last.begin);
    location.blockName = BlockName(command);
    // A block that carries no main name is reported under its script name.
    location.scriptName = last.begin.mainName.empty() ? last.begin.scriptName : last.begin.mainName;
    Report(TwinMessage(msg::ERR_DECL_SCRIPT_HEADER_12, !script), location);
    return false;
  }
  const BlockPair& pair = *pairs.front();
  // Only the attribute keyed VERSION is judged, and only on the file version block.
  if (command == CommandKind::cmd_zop_file_version)
    for (const EmbeddedText& attribute : pair.begin.embeddedTexts)
      if (attribute.key == u"VERSION" && !CheckVersion(attribute.literal)) {
        Report(TwinMessage(msg::ERR_DECL_SCRIPT_HEADER_9, !script),
               MakeDeclarationLocation(schema, nullptr, pair.begin));
        return false;
      }
  // These are positions in the schema's command list, which lets CheckFile compare the order of
  // two blocks directly.
  begin = pair.beginIndex;
  end = pair.endIndex;
  const PatternElement& declaration = schema.GetCommands()[static_cast<std::size_t>(begin)];
  if (declaration.command == CommandKind::cmd_declare_main_macro ||
      declaration.command == CommandKind::cmd_declare_script_macro ||
      declaration.command == CommandKind::cmd_declare_pattern_macro)
    return CheckDeclaredParameters(schema, declaration);
  return true;
}

// The frame of each file kind; name receives the declared name.
bool CheckFile(const CPatternSchema& schema, CommandKind declarationCommand, std::u16string& name) {
  std::int32_t header, footer, begin, end;
  // CheckBlock writes both indices before it can fail, so they need no starting value. If the
  // first call fails, the second is skipped and begin and end are not read.
  if (!CheckBlock(schema, CommandKind::cmd_zop_file_version, header, footer) ||
      !CheckBlock(schema, declarationCommand, begin, end))
    return false;
  const std::vector<PatternElement>& commands = schema.GetCommands();
  const PatternElement& declaration = commands[static_cast<std::size_t>(begin)];
  // The declaration must lie wholly inside the version block. Header 0, begin 2, end 9 and footer
  // 10 pass; with the footer at 7 the test fails, because 9 is not below 7.
  if (header < begin && begin < end && end < footer) {
    if (declarationCommand == CommandKind::cmd_declare_main_macro)
      name = declaration.mainName;
    else if (declarationCommand == CommandKind::cmd_declare_script_macro)
      name = declaration.scriptName;
    else
      name = declaration.patternName;
    return true;
  }
  // Out of the frame: at the declaration, naming the footer's line.
  PatternElement at;
  // This element carries only the line; the names the message needs are filled in below according
  // to the declaration.
  at.line = declaration.line;
  DeclarationMessageLocation location = MakeDeclarationLocation(schema, nullptr, at);
  location.mainName = declaration.mainName;
  location.relatedLineNumber = commands[static_cast<std::size_t>(footer)].line;
  if (declarationCommand == CommandKind::cmd_declare_pattern_macro) {
    location.patternName = declaration.patternName;
    Report(msg::ERR_DECL_PATTERN_HEADER_10, location);
  } else {
    if (declarationCommand == CommandKind::cmd_declare_script_macro)
      location.scriptName = declaration.scriptName;
    Report(msg::ERR_DECL_SCRIPT_HEADER_10, location);
  }
  return false;
}

// Walks back from the last command to the nearest version command, so of several stray texts after
// the footer the last one is reported.
bool CheckAfterFooter(const CPatternSchema& schema) {
  const std::vector<PatternElement>& commands = schema.GetCommands();
  // The index is lowered as it is tested, so three commands are visited as 2, 1, 0 and an empty
  // list is not entered.
  for (std::size_t i = commands.size(); i-- > 0;) {
    const PatternElement& command = commands[i];
    if (command.command == CommandKind::cmd_zop_file_version)
      return true;
    // Plain stream text, comments and commands with empty text may follow the footer.
    if (command.command == CommandKind::cmd_stream || command.command == CommandKind::cmd_comment ||
        command.command == CommandKind::cmd_new_comment || command.commandText.empty())
      continue;
    Report(TwinMessage(msg::ERR_DECL_SCRIPT_HEADER_5, !schema.IsScriptEntity()),
           MakeDeclarationLocation(schema, nullptr, command));
    return false;
  }
  // Reached when the list holds no version command, which can happen for an entity kind that
  // CheckSchema lets through without CheckFile.
  return true;
}

} // namespace

// PairBlocks must come first, because it fills the block table that the later checks read. name is
// set once the frame is right, so it may hold a value even though a later check returns false;
// callers must go by the result.
bool CheckSchema(CPatternSchema& schema, std::u16string& name) {
  if (!PairBlocks(schema, schema.MutableBlockTable()))
    return false;
  schema.IndexBlockEnds();
  const std::vector<BlockPair>& blocks = schema.GetBlockTable();
  bool ok = true;
  switch (schema.GetEntityKind()) {
  case EntityKind::MainScript: {
    // A main script file may declare either a MAIN or a SCRIPT macro. With neither, the SCRIPT
    // declaration is the one looked for and reported missing.
    const bool hasMain = std::any_of(blocks.begin(), blocks.end(), [](const BlockPair& pair) {
      return pair.begin.command == CommandKind::cmd_declare_main_macro;
    });
    ok = CheckFile(schema, hasMain ? CommandKind::cmd_declare_main_macro : CommandKind::cmd_declare_script_macro,
                   name);
    break;
  }
  case EntityKind::MacroScript:
    ok = CheckFile(schema, CommandKind::cmd_declare_script_macro, name);
    break;
  case EntityKind::MacroPattern:
    ok = CheckFile(schema, CommandKind::cmd_declare_pattern_macro, name);
    break;
  default:
    break;
  }
  // The checks stop at the first failure, so stray text after the footer hides an unbuilt loop
  // until it is removed.
  return ok && CheckAfterFooter(schema) && RejectUnbuiltCommands(schema);
}

} // namespace zop
