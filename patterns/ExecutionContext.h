// What every executing command of a MAIN, PATTERN or SCRIPT schema receives besides its
// own arguments: the text that takes generated output, the active list loops and the
// active calls.
#pragma once

#include "patterns/GenerationRun.h"
#include "patterns/PatternElement.h"
#include "patterns/PatternOperand.h"
#include "variables/LoopStack.h"

#include <deque>
#include <string>
#include <vector>

namespace zop {

class CPatternSchema;

// One running MAIN script or macro body.
struct CallFrame {
  std::vector<PatternOperand> actualOperands;
  std::vector<MacroParameter> parameters; // the callee's declared parameters, once bound
  std::wstring mainShortName;
  std::wstring scriptShortName;
  std::wstring patternShortName;
  std::wstring mainName;
  std::wstring scriptName;
  std::wstring patternName;
  CPatternSchema* caller = nullptr; // not owned
  std::wstring calleeSource;
  std::wstring callerSource;
  std::wstring callerLineText;
  int callerLine = -1;
};

// Innermost call last; a deque keeps the frames in place while more are pushed.
using CallStack = std::deque<CallFrame>;

// A value written into the output under a unique key, put in place when the macro body
// ends.
struct DeferredReplacement {
  std::wstring value;
  std::wstring key;
};

struct ExecutionContext {
  ExecutionContext(std::wstring* output, LoopStack& loops, CallStack& calls, GenerationRun& generation)
      : output(output), loops(loops), calls(calls), generation(generation) {}

  std::wstring* output; // never null while commands run
  LoopStack& loops;
  CallStack& calls;
  GenerationRun& generation;
  // Whether a placeholder wrote text on the output's current line: a line of commands
  // and blanks only then stays.
  bool placeholderWroteText = false;
  // Blank values kept out of the output's line trimming until the body is complete.
  std::vector<DeferredReplacement> deferred;
};

} // namespace zop
