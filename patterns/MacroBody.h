// Running a PATTERN or SCRIPT macro's body for one call: the call frame, the body's own
// output, the texts around the declaration and the line-end rule, and the finishing of
// a pattern's output.
#pragma once

#include "patterns/ExecutionContext.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CPatternSchema;
class CRunningBody;

// Nested macro bodies a run allows; the call that would start one more ends the run.
inline constexpr std::size_t kMacroDepthLimit = 1000;

// Room for the deepest nesting of bodies: a level took 8 to 13 KiB in the sanitized debug
// build (calls as statements, in texts and in IF terms), so kMacroDepthLimit levels fit
// ten times over.
inline constexpr std::size_t kInterpreterStackBytes = std::size_t{256} << 20;

// How many levels of bodies (MAIN's the first) run on the calling thread's stack: as many
// as a quarter of it holds at 16 KiB a level, beyond 2 MiB kept for a data parse and the
// program's start; at most 100. Most runs never nest deeper and so need no thread; the
// body one level deeper continues on a stack of kInterpreterStackBytes, and the levels
// inside it with it.
std::size_t BodyLevelsOnCallerStack();

// Runs commands for the body at level (calls.size() with its frame pushed): on a stack of
// kInterpreterStackBytes when it is the first level beyond levelsOnCallerStack, else
// where it stands.
bool RunBodyLevel(std::size_t level, std::size_t levelsOnCallerStack, const std::function<bool()>& commands);

struct MacroBodyResult {
  bool ok = false;
  // The name the declaration gave the body: its text from the declared name on.
  std::u16string runName;
};

// A frame with the six names and the source of the schema that runs in it.
CallFrame FrameFor(const CRunningBody& callee);

// Runs callee (a running instance of a prepared macro) with its bound actual operands for
// the command that callerRun executes: the frame pushed and popped, the callee's texts
// and (for a pattern) its output appended to the caller's output, then the results
// copied back.
MacroBodyResult ExecuteMacroBody(CRunningBody& callee, std::vector<PatternOperand> actuals,
                                 ExecutionContext& callerRun);

// The text of the stream command at index as the call's line-end rule has it: stored
// itself, or adjusted filled with the changed text.
const std::u16string& ApplyLineEndRule(const LineEndRule& rule, int index, const std::u16string& stored,
                                       std::u16string& adjusted);

// The texts before the macro's first command that is not a text (leading) and after its
// END (trailing, each without one leading line end, the whole right-trimmed), with CR LF.
void CopyLeadingText(const CPatternSchema& macro, int last, const LineEndRule& rule, std::u16string& output);
void CopyTrailingText(const CPatternSchema& macro, int first, int last, const LineEndRule& rule,
                      std::u16string& output);

// A pattern body's output appended to target in one pass: each deferred key replaced by
// its value, the continue-line marker removed with the CR LF right after it, any other
// marker removed.
void AppendPatternOutput(std::u16string& target, std::u16string_view body,
                         const std::vector<DeferredReplacement>& deferred, std::u16string_view marker);

} // namespace zop
