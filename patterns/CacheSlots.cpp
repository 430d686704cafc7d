/*
 * Walks the commands with one running counter and gives each cache slot the next number. An
 * operand's texts may embed commands whose arguments are operands again, so Operands and Texts
 * call each other until the nesting ends. The numbers have no gaps, so the returned count is also
 * the number of cells a run needs. A cache field added to these structures must be visited here
 * too.
 */
#include "patterns/CacheSlots.h"

namespace zop {
namespace {

struct Numbering {
  std::int32_t next = 0;

  void operator()(CacheSlot& slot) { slot.id = next++; }

  void Operands(std::vector<PatternOperand>& operands) {
    for (PatternOperand& operand : operands)
      Texts(operand.embeddedTexts);
  }

  void Texts(std::vector<EmbeddedText>& texts) {
    for (EmbeddedText& text : texts)
      for (EmbeddedCommand& command : text.commands) {
        (*this)(command.nameCache);
        (*this)(command.macroCache);
        Operands(command.arguments);
      }
  }

  void Command(PatternElement& command) {
    for (CacheSlot& slot : command.workCaches)
      (*this)(slot);
    for (CacheSlot* slot : {&command.unqualifiedMacroCache, &command.placeholderCache, &command.conditionOperandCache,
                            &command.leftOperandCache, &command.declaredTypeCache, &command.macroCache})
      (*this)(*slot);
    Texts(command.embeddedTexts);
    Operands(command.leftOperands);
    Operands(command.rightOperands);
    Operands(command.arguments);
    for (ExpressionTerm& term : command.expressionTerms) {
      (*this)(term.cache);
      Operands(term.arguments);
      Texts(term.embeddedTexts);
    }
  }
};

} // namespace

// Each call starts again at 0, so a number is unique only within one command array.
std::int32_t NumberCacheSlots(std::vector<PatternElement>& commands) {
  Numbering numbering;
  for (PatternElement& command : commands)
    numbering.Command(command);
  return numbering.next;
}

} // namespace zop
