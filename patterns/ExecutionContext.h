// What every executing command of a MAIN, PATTERN or SCRIPT schema receives besides its
// own arguments: the body that runs and its program, the text that takes generated output, the
// active list loops and calls, and what the run works out anew for the commands (the
// cells of their lookup caches, the variables their operands resolved to). The commands
// themselves are never written while they run.
#pragma once

#include "foundation/StringUtils.h"
#include "patterns/GenerationRun.h"
#include "patterns/PatternElement.h"
#include "patterns/PatternOperand.h"
#include "variables/LoopStack.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zop {

class CommandInterpreter;
class CPatternSchema;
class CRunningBody;

// One running MAIN script or macro body.
struct CallFrame {
  std::vector<PatternOperand> actualOperands;
  std::vector<MacroParameter> parameters; // the callee's declared parameters, once bound
  // The callee's table slot of each parameter variable, -1 until it is declared.
  std::vector<std::int32_t> parameterSlots;
  std::u16string mainShortName;
  std::u16string scriptShortName;
  std::u16string patternShortName;
  std::u16string mainName;
  std::u16string scriptName;
  std::u16string patternName;
  CRunningBody* caller = nullptr; // not owned
  // What the body runs under: its declaration's text from the declared name on.
  std::u16string runName;
  std::u16string calleeSource;
  std::u16string callerSource;
  std::u16string callerLineText;
  int callerLine = -1;
};

// Innermost call last; a deque keeps the frames in place while more are pushed.
using CallStack = std::deque<CallFrame>;

// The parameter of frame that variable is, or whose instance or list variable is a member
// of, when it was declared without '&'; null otherwise.
const MacroParameter* ConstParameterOf(const CVariable& variable, const CallFrame& frame);

// A value written into the output under a unique key, put in place when the macro body
// ends.
struct DeferredReplacement {
  std::u16string value;
  std::u16string key;
};

// What the operands of the running command resolved to, set as each is evaluated.
struct ResolvedOperands {
  CVariable* left = nullptr;
  CVariable* right = nullptr;
  // The kind of the right side's last operand term (a literal's kind, or its variable's).
  VariableKind rightKind = VariableKind::Unknown;
};

// Which texts of a macro body the call's line-end rule changes: the text at prependAt gets
// a line end in front, the one at dropAt loses its last (-1: none). The commands stay.
struct LineEndRule {
  int prependAt = -1;
  int dropAt = -1;
};

struct ExecutionContext {
  // Every lookup cache of the body's program starts empty.
  ExecutionContext(CRunningBody& body, std::u16string* output, LoopStack& loops, CallStack& calls,
                   GenerationRun& generation, const CommandInterpreter& interpreter);

  // What the running commands change (variables, current line), and the commands, read only.
  CRunningBody& body;
  const CPatternSchema& program;
  std::u16string* output; // never null while commands run
  LoopStack& loops;
  CallStack& calls;
  GenerationRun& generation;
  // What the parts of a command call back into (CommandInterpreter.h).
  const CommandInterpreter& interpreter;
  // One cell per numbered cache slot of the schema's commands: the table slot found last,
  // -1 until looked up.
  std::vector<std::int32_t> caches;
  ResolvedOperands resolved;
  // Whether a placeholder wrote text on the output's current line: a line of commands
  // and blanks only then stays.
  bool placeholderWroteText = false;
  // Blank values kept out of the output's line trimming until the body is complete.
  std::vector<DeferredReplacement> deferred;
  LineEndRule lineEnds;
  // The text of the schema's source line that made the last call (read from the file once
  // for all the calls a line makes, such as one in a loop).
  std::int32_t callerLine = -1;
  std::u16string callerLineText;
  // Texts kept for values that live while one command runs, so that a loop's commands
  // reuse their room instead of allocating anew; the first scratchInUse are taken.
  std::vector<std::unique_ptr<std::u16string>> scratchTexts;
  std::size_t scratchInUse = 0;
};

// The cell one lookup caches its table slot in: the run's cell of a numbered slot, else a
// cell of its own that lives as long as this object (a record built while running).
class CacheCell {
public:
  CacheCell(ExecutionContext& run, CacheSlot slot)
      : cell_(slot.id >= 0 && static_cast<std::size_t>(slot.id) < run.caches.size() ? &run.caches[slot.id]
                                                                                    : &local_) {}
  CacheCell(const CacheCell&) = delete;
  CacheCell& operator=(const CacheCell&) = delete;
  operator std::int32_t&() { return *cell_; }

private:
  std::int32_t local_ = -1;
  std::int32_t* cell_;
};

// One of the run's scratch texts, empty when taken, for as long as this object lives. A
// command run inside (a macro or built-in in a text) takes the next one, never this one.
class ScratchText {
public:
  explicit ScratchText(ExecutionContext& run) : run_(run) {
    if (run.scratchInUse == run.scratchTexts.size())
      run.scratchTexts.push_back(std::make_unique<std::u16string>());
    text_ = run.scratchTexts[run.scratchInUse++].get();
    text_->clear();
  }
  ScratchText(const ScratchText&) = delete;
  ScratchText& operator=(const ScratchText&) = delete;
  ~ScratchText() {
    // A text that grew large once is not kept for the rest of the run.
    if (text_->capacity() > kKeptRoom)
      FreeText(*text_);
    --run_.scratchInUse;
  }
  std::u16string& operator*() const { return *text_; }
  std::u16string* operator->() const { return text_; }

private:
  static constexpr std::size_t kKeptRoom = 1 << 16;
  ExecutionContext& run_;
  std::u16string* text_;
};

} // namespace zop
