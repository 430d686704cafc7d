// The second pass over a parsed text: placeholders inside escaped literals become
// embedded commands, parsed once at load time instead of at every run.
#include "patterns/EmbeddedCommands.h"

#include "foundation/StringUtils.h"
#include "patterns/PatternParseContext.h"
#include "patterns/PatternParser.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"

namespace zop {
namespace {

// Parses one embedded text's value; false when it does not parse.
bool ParseEmbeddedText(CPatternSchema& parsed, EmbeddedText& text) {
  // The parse builds a schema of its own that lives only for this call. FillEmbeddedCommands
  // copies what the text needs out of it before it is freed.
  std::unique_ptr<CPatternSchema> commands;
  int id = 0;
  if (!CPatternParser().ParseConstantString(static_cast<int>(parsed.GetEntityKind()), text.literal, parsed,
                                            commands, id))
    return false;
  FillEmbeddedCommands(*commands, text);
  return true;
}

// Constant-string operands; the caller reports a failure.
bool ResolveConstantStringOperands(std::vector<PatternOperand>& operands, CPatternSchema& parsed) {
  for (PatternOperand& operand : operands) {
    if (operand.kind != VariableKind::ConstantString)
      continue;
    for (EmbeddedText& text : operand.embeddedTexts)
      if (!ParseEmbeddedText(parsed, text))
        return false;
  }
  return true;
}

} // namespace

// Clearing comes first, so filling the same text twice gives one set of commands and not two in a
// row. Commands keep their parsed order, which is the order in which ExpandEmbeddedText appends
// them.
void FillEmbeddedCommands(const CPatternSchema& parsed, EmbeddedText& text) {
  text.commands.clear();
  for (const PatternElement& command : parsed.GetCommands()) {
    EmbeddedCommand& added =
        text.commands.emplace_back(EmbeddedCommand{command.elementKind, command.command, command.placeholderText, -1,
                                                   command.streamText, command.macroName, -1, command.arguments, {}});
    // Resolved once here rather than at every expansion.
    if (added.elementKind == ElementKind::cmd_kind_stream) {
      // The escaped form stays in literalText and only the copy is unescaped; expansion appends
      // resolvedText as it is.
      added.resolvedText = added.literalText;
      UnescapeString(added.resolvedText);
    }
  }
}

// Covers a command's own texts, then its left, right and argument operands. Expression terms are
// left to ResolveTermEmbeddedTexts. The first failure ends the whole pass, so it reports at most
// one error.
bool ResolveEmbeddedTexts(const CVREntity& loader, CPatternSchema& parsed) {
  for (PatternElement& command : parsed.MutableCommands()) {
    for (EmbeddedText& text : command.embeddedTexts)
      if (!ParseEmbeddedText(parsed, text)) {
        ReportEmbeddedPlaceholderError(loader, parsed, command.line);
        return false;
      }
    for (std::vector<PatternOperand>* operands : {&command.leftOperands, &command.rightOperands, &command.arguments})
      if (!ResolveConstantStringOperands(*operands, parsed)) {
        ReportEmbeddedPlaceholderError(loader, parsed, command.line);
        return false;
      }
  }
  return true;
}

// Unlike ResolveEmbeddedTexts, this goes on to the next command after a failure. With bad literals
// in commands 2 and 5, both lines are reported, but each command is reported once at most because
// commandOk skips its remaining terms.
bool ResolveTermEmbeddedTexts(const CVREntity& loader, CPatternSchema& parsed) {
  bool ok = true;
  for (PatternElement& command : parsed.MutableCommands()) {
    bool commandOk = true;
    for (ExpressionTerm& term : command.expressionTerms) {
      if (term.kind != TermKind::Operand || !commandOk)
        continue;
      for (EmbeddedText& text : term.embeddedTexts)
        if (!ParseEmbeddedText(parsed, text)) {
          ReportEmbeddedPlaceholderError(loader, parsed, command.line);
          commandOk = false;
          break;
        }
    }
    ok = ok && commandOk;
  }
  // The arguments of terms are parsed only when every term's own texts were fine, so errors in
  // arguments stay unreported until the terms are corrected.
  return ok ? ResolveTermArgumentTexts(loader, parsed) : false;
}

bool ResolveTermArgumentTexts(const CVREntity& loader, CPatternSchema& parsed) {
  bool ok = true;
  for (PatternElement& command : parsed.MutableCommands())
    for (ExpressionTerm& term : command.expressionTerms) {
      if (term.kind != TermKind::Operand)
        continue;
      // Reset for each term, so a command with two failing terms is reported twice, both times
      // with the same line. Once it is false, the remaining arguments of this term are passed
      // over.
      bool termOk = true;
      for (PatternOperand& argument : term.arguments) {
        // The first, the third and every second text after them.
        for (std::size_t i = 0; i < argument.embeddedTexts.size() && termOk; i += 2)
          if (!ParseEmbeddedText(parsed, argument.embeddedTexts[i])) {
            ReportEmbeddedPlaceholderError(loader, parsed, command.line);
            termOk = false;
          }
      }
      ok = ok && termOk;
    }
  return ok;
}

// The place comes from the parsed schema and the message family from the loader: when a script
// loads a pattern, the message shows the pattern's line in the script's wording.
void ReportEmbeddedPlaceholderError(const CVREntity& loader, const CPatternSchema& parsed, std::int32_t line) {
  ParsePosition position;
  position.lineNumber = line;
  position.lineText = parsed.GetSourceLine(line);
  position.positionMark = u"^";
  position.position = -1;
  position.entityName = parsed.GetSourceName();
  position.fileKind = static_cast<int>(parsed.GetEntityKind());
  CMessage message(TwinMessage(msg::ERR_DECL_SCRIPT_LIT_2, !loader.IsScriptEntity()), position,
                   std::u16string());
  message.Report();
}

} // namespace zop
