// The block pass: every BEGIN meets the END that closes it. Blocks nest; the innermost
// open block must close first. COMMENT and SEPARATOR blocks are opaque: what they hold
// is neither paired nor numbered.
#include "patterns/BlockPairing.h"

#include "patterns/CommandBuilding.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageTwin.h"

namespace zop {
namespace {

bool IsLoopKind(ElementKind kind) {
  return kind == ElementKind::cmd_kind_begin_end_loop_list ||
         kind == ElementKind::cmd_kind_begin_end_loop_list_condition;
}
// Only these kinds have messages that name a second line, so Run passes a related command just for
// them.
bool IsCheckedBlockKind(ElementKind kind) {
  return kind == ElementKind::cmd_kind_begin_end_if_condition || IsLoopKind(kind);
}

// Order counts as well as content: the same texts in another order do not match, and two empty
// lists do.
bool EmbeddedTextsMatch(const std::vector<EmbeddedText>& a, const std::vector<EmbeddedText>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].literal != b[i].literal)
      return false;
  return true;
}

// An END that changes a parameter's name, type, kind or reference mark, or lists the same
// parameters in another order, does not close its BEGIN.
bool ParameterListsMatch(const std::vector<MacroParameter>& a, const std::vector<MacroParameter>& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].changeableReference != b[i].changeableReference ||
        a[i].name != b[i].name || a[i].typeName != b[i].typeName)
      return false;
  return true;
}

bool LoopListPartsMatch(const PatternElement& a, const PatternElement& b) {
  return a.loopPairing == b.loopPairing && a.firstListName == b.firstListName &&
         a.listSeparatorText == b.listSeparatorText && a.secondListName == b.secondListName;
}

bool PlaceholderOperandsMatch(const PatternElement& a, const PatternElement& b) {
  return a.placeholderCommand == b.placeholderCommand && a.placeholderText == b.placeholderText;
}

bool ConditionPartsMatch(const PatternElement& a, const PatternElement& b) {
  return a.conditionKind == b.conditionKind && a.conditionOperandText == b.conditionOperandText &&
         a.leftOperandName == b.leftOperandName && a.rightOperandText == b.rightOperandText &&
         a.operatorKind == b.operatorKind;
}

// The command is the BEGIN left open; related, when given, is the END that closed a block further
// out. The chain of tests picks one message, and an entity that is not a script gets the twin of
// an id that has one.
void ReportMissingEnd(const CEntityOrigin& entity, const PatternElement* related, const PatternElement& command) {
  DeclarationMessageLocation location = MakeDeclarationLocation(entity, related, command);
  const bool script = entity.IsScriptEntity();
  int id = 0;
  // For a block left open when another closed, the message points at that END and
  // names the open BEGIN's line.
  const auto pointAtRelated = [&] {
    // With a single line to name, both line numbers are made equal, so the message never carries
    // an unset second line.
    if (!related) {
      location.relatedLineNumber = location.lineNumber;
      return;
    }
    std::swap(location.lineNumber, location.relatedLineNumber);
    std::swap(location.lineText, location.relatedLineText);
  };
  if (command.command == CommandKind::cmd_zop_file_version) {
    id = TwinMessage(msg::ERR_DECL_SCRIPT_HEADER_2, !script);
  } else if (command.command == CommandKind::cmd_declare_script_macro) {
    id = msg::ERR_DECL_SCRIPT_HEADER_7;
  } else if (command.command == CommandKind::cmd_declare_pattern_macro) {
    id = msg::ERR_DECL_PATTERN_HEADER_7;
  } else if (command.command == CommandKind::cmd_declare_main_macro) {
    id = msg::ERR_DECL_MAIN_HEADER_7; // an unclosed MAIN declaration is no silent failure
  } else if (command.command == CommandKind::cmd_separator) {
    if (!related)
      location.relatedLineNumber = location.lineNumber;
    id = msg::ERR_DECL_PATTERN_SEPAR_2;
  } else if (command.elementKind == ElementKind::cmd_kind_begin_end_if_condition) {
    pointAtRelated();
    id = related ? TwinMessage(msg::ERR_DECL_SCRIPT_COND_10, !script)
                 : TwinMessage(msg::ERR_DECL_SCRIPT_COND_8, !script);
  } else if (IsLoopKind(command.elementKind)) {
    pointAtRelated();
    id = related ? TwinMessage(msg::ERR_DECL_SCRIPT_LIST_10, !script)
                 : TwinMessage(msg::ERR_DECL_SCRIPT_LIST_8, !script);
  }
  // A block that none of the tests above recognises is not reported here. Run still returns false
  // for it, so the caller learns of the failure from the result alone.
  if (id == 0)
    return;
  CMessage message(id, location);
  message.Report();
}

// A second header (ERR_DECL_SCRIPT_HEADER_3) or footer (_4) of the file frame.
void ReportDuplicateFrameCommand(const CEntityOrigin& entity, const PatternElement& command, int scriptId) {
  if (command.command != CommandKind::cmd_zop_file_version)
    return;
  CMessage message(TwinMessage(scriptId, !entity.IsScriptEntity()), MakeDeclarationLocation(entity, nullptr, command));
  message.Report();
}

// The pass over one schema: open blocks as indices into the command array, and where
// COMMENT blocks lie, found once (asking the nearest COMMENT command anew for every
// candidate would cost the whole array each time).
class BlockPass {
public:
  BlockPass(const CEntityOrigin& entity, std::vector<PatternElement>& commands)
      : entity_(entity), commands_(commands), insideComment_(commands.size(), false) {
    bool inside = false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      // The flag is stored before the command itself is looked at, so a BEGIN COMMENT counts as
      // outside its block and the END COMMENT as inside. With BEGIN at 3 and END at 6, entries 4,
      // 5 and 6 are true.
      insideComment_[i] = inside;
      if (commands[i].command == CommandKind::cmd_comment)
        inside = commands[i].beginEndMarker == BlockMarker::cmd_begin;
    }
  }

  bool Run(std::vector<BlockPair>& table);

private:
  // The first BEGIN or END at or after from; commands with any other marker are passed over. The
  // -1 at the end of the array is what stops the loop in Run.
  std::int32_t NextBlockCommand(std::size_t from) const {
    for (std::size_t i = from; i < commands_.size(); ++i)
      if (commands_[i].beginEndMarker == BlockMarker::cmd_begin || commands_[i].beginEndMarker == BlockMarker::cmd_end)
        return static_cast<std::int32_t>(i);
    return -1;
  }
  // An earlier command with the same marker, outside comments, that matches.
  bool HasEarlierMatch(std::size_t index) const {
    const PatternElement& command = commands_[index];
    for (std::size_t i = index; i-- > 0;)
      if (commands_[i].beginEndMarker == command.beginEndMarker && !insideComment_[i] &&
          CommandsMatch(command, commands_[i]))
        return true;
    return false;
  }
  // A deeper open BEGIN, outside comments, that the END at index closes.
  const PatternElement* OpenBlockMatch(std::size_t end) const {
    for (std::size_t k = open_.size(); k-- > 0;) {
      const std::size_t begin = open_[k];
      if (insideComment_[begin] || commands_[begin].beginEndMarker != BlockMarker::cmd_begin)
        continue;
      if (CommandsMatch(commands_[begin], commands_[end]))
        return &commands_[begin];
    }
    return nullptr;
  }

  const CEntityOrigin& entity_;
  // Run holds references and pointers to elements of this array, so nothing may add or remove
  // commands while the pass is running.
  std::vector<PatternElement>& commands_;
  std::vector<bool> insideComment_;
  std::vector<std::size_t> open_;
};

bool BlockPass::Run(std::vector<BlockPair>& table) {
  table.clear();
  const CommandKind version = CommandKind::cmd_zop_file_version;
  std::int32_t at = -1;
  for (std::size_t i = 0; i < commands_.size() && at < 0; ++i)
    if (commands_[i].beginEndMarker == BlockMarker::cmd_begin)
      at = static_cast<std::int32_t>(i);
  if (at < 0) {
    PatternElement header;
    header.command = version;
    header.line = 1;
    ReportMissingBegin(entity_, nullptr, header);
    return false;
  }

  while (at >= 0) {
    const auto index = static_cast<std::size_t>(at);
    PatternElement& command = commands_[index];
    std::size_t next = index + 1;
    if (command.beginEndMarker == BlockMarker::cmd_begin) {
      // Checked before the block is opened, so a repeated header is reported as a duplicate and
      // not as a nested block left without its END.
      if (command.command == version && HasEarlierMatch(index)) {
        ReportDuplicateFrameCommand(entity_, command, msg::ERR_DECL_SCRIPT_HEADER_3);
        return false;
      }
      // A BEGIN's own index serves as its block id, which makes ids unique within the schema. It
      // is written into the schema's command, and the pair takes it from there when the END
      // arrives.
      command.blockId = at;
      // The contents of a COMMENT or SEPARATOR block are skipped up to its next command
      // of the same kind.
      if (command.command == CommandKind::cmd_comment || command.command == CommandKind::cmd_separator)
        for (std::size_t i = next; i < commands_.size(); ++i)
          if (commands_[i].command == command.command) {
            // The scan resumes on the closing command itself, not after it, so that it still
            // pairs. For a COMMENT opened at 4 whose next COMMENT command is at 9, commands 5 to 8
            // get no id and no pair. If no such command follows, next stays at index + 1 and the
            // contents are read as ordinary commands.
            next = i;
            break;
          }
      open_.push_back(index);
    } else {
      // This has to come before the test for an empty stack: a second footer usually arrives when
      // everything is closed, and would otherwise be reported as an END without a BEGIN.
      if (command.command == version && HasEarlierMatch(index)) {
        ReportDuplicateFrameCommand(entity_, command, msg::ERR_DECL_SCRIPT_HEADER_4);
        return false;
      }
      if (open_.empty()) {
        ReportMissingBegin(entity_, nullptr, command);
        return false;
      }
      const PatternElement& top = commands_[open_.back()];
      if (!CommandsMatch(top, command)) {
        // The END closes no innermost block: either a deeper one (the innermost is left
        // open) or none.
        if (const PatternElement* deeper = OpenBlockMatch(index)) {
          // With two IF blocks open and the END of the outer one arriving, the inner IF is
          // reported together with that END. If the inner block is a loop instead, the kinds
          // differ and only the loop's own line is named.
          const bool sameKind = IsCheckedBlockKind(top.elementKind) && top.elementKind == deeper->elementKind;
          ReportMissingEnd(entity_, sameKind ? &command : nullptr, top);
        } else {
          // No open block fits this END. When the innermost is of the same kind, say an IF with
          // another condition, it is passed along as the likely partner.
          const bool sameKind = IsCheckedBlockKind(top.elementKind) && top.elementKind == command.elementKind;
          ReportMissingBegin(entity_, sameKind ? &top : nullptr, command);
        }
        return false;
      }
      // Pairs are added as their ENDs are met, so an inner block stands before the one around it.
      // After a failure the table keeps the pairs closed up to that point.
      table.push_back({top.blockId, top, at, command});
      open_.pop_back();
    }
    at = NextBlockCommand(next);
  }
  if (open_.empty())
    return true;
  // Several blocks may still be open here, but only the innermost is reported.
  ReportMissingEnd(entity_, nullptr, commands_[open_.back()]);
  return false;
}

} // namespace

// Decides whether an END closes a BEGIN. Sharing either the command or the element kind is enough
// to go on; then the operands that belong to the kind must agree. The arguments are not
// interchangeable: the element kind is read from second, the command in the switch from first, so
// the callers that pair blocks pass the BEGIN first.
bool CommandsMatch(const PatternElement& first, const PatternElement& second) {
  if (first.command != second.command && first.elementKind != second.elementKind)
    return false;
  if (second.elementKind == ElementKind::cmd_kind_begin_end_verb_constant_string)
    return EmbeddedTextsMatch(first.embeddedTexts, second.embeddedTexts);
  if (second.elementKind == ElementKind::cmd_kind_begin_end_declare_macro &&
      (first.command == CommandKind::cmd_declare_script_macro ||
       first.command == CommandKind::cmd_declare_pattern_macro))
    return ParameterListsMatch(first.parameters, second.parameters);
  switch (first.command) {
  case CommandKind::cmd_with_list_and_condition:
  case CommandKind::cmd_with_condition_operand_list:
    return LoopListPartsMatch(first, second) && ConditionPartsMatch(first, second);
  case CommandKind::cmd_with_list:
    return LoopListPartsMatch(first, second);
  case CommandKind::cmd_with_condition_operand_placeholder_normal:
  case CommandKind::cmd_with_condition_operand_placeholder_identifier:
    return PlaceholderOperandsMatch(first, second) && ConditionPartsMatch(first, second);
  case CommandKind::cmd_with_condition_operand_identifier:
  case CommandKind::cmd_with_condition_operand_macro:
  case CommandKind::cmd_with_condition_operand1_operand2:
    return ConditionPartsMatch(first, second);
  default:
    // Commands without operands to compare match on their kind alone.
    return true;
  }
}

// Besides filling the table, this changes the schema: each BEGIN it opens receives its block id.
bool PairBlocks(CPatternSchema& schema, std::vector<BlockPair>& table) {
  BlockPass pass(schema, schema.MutableCommands());
  return pass.Run(table);
}

// The nearest COMMENT command before index decides, so an END COMMENT is itself inside and index 0
// never is. Each call may walk back to the start of the array, which is why the pass keeps its own
// flags.
bool IsInsideComment(const CPatternSchema& schema, std::int32_t index) {
  const std::vector<PatternElement>& commands = schema.GetCommands();
  for (std::int32_t i = index - 1; i >= 0; --i)
    if (commands[static_cast<std::size_t>(i)].command == CommandKind::cmd_comment)
      return commands[static_cast<std::size_t>(i)].beginEndMarker == BlockMarker::cmd_begin;
  return false;
}

// The counterpart of ReportMissingEnd: command is the END without a partner, and related, if
// given, is the open block of the same kind it failed to close. A command that fits none of the
// tests produces no message.
void ReportMissingBegin(const CEntityOrigin& entity, const PatternElement* related, const PatternElement& command) {
  const DeclarationMessageLocation location = MakeDeclarationLocation(entity, related, command);
  const bool script = entity.IsScriptEntity();
  const auto report = [&](int id) {
    CMessage message(id, location);
    message.Report();
  };
  if (command.command == CommandKind::cmd_zop_file_version)
    report(TwinMessage(msg::ERR_DECL_SCRIPT_HEADER_1, !script));
  if (command.command == CommandKind::cmd_declare_script_macro)
    report(msg::ERR_DECL_SCRIPT_HEADER_6);
  if (command.command == CommandKind::cmd_declare_pattern_macro)
    report(msg::ERR_DECL_PATTERN_HEADER_6);
  if (IsLoopKind(command.elementKind))
    report(related ? TwinMessage(msg::ERR_DECL_SCRIPT_LIST_9, !script)
                   : TwinMessage(msg::ERR_DECL_SCRIPT_LIST_7, !script));
  if (command.elementKind == ElementKind::cmd_kind_begin_end_if_condition)
    report(related ? TwinMessage(msg::ERR_DECL_SCRIPT_COND_9, !script)
                   : TwinMessage(msg::ERR_DECL_SCRIPT_COND_7, !script));
  if (command.command == CommandKind::cmd_separator)
    report(msg::ERR_DECL_PATTERN_SEPAR_1);
  if (command.command == CommandKind::cmd_comment)
    report(TwinMessage(msg::ERR_DECL_SCRIPT_COMM_2, !script));
}




} // namespace zop
