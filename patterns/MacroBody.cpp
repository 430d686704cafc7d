// Running a PATTERN or SCRIPT macro's body for one call.
#include "patterns/MacroBody.h"

#include "foundation/StringUtils.h"
#include "patterns/CommandKind.h"
#include "patterns/CommandInterpreter.h"
#include "patterns/MacroCopyBack.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/WorkerThread.h"

#include <algorithm>
#include <unordered_map>

namespace zop {
namespace {

// Holds a call's frame on the call stack for as long as the body runs, on every path.
class PushedFrame {
public:
  PushedFrame(CallStack& calls, CallFrame frame) : calls_(calls) { calls_.push_back(std::move(frame)); }
  // A copy would pop the stack a second time in its destructor.
  PushedFrame(const PushedFrame&) = delete;
  PushedFrame& operator=(const PushedFrame&) = delete;
  // Pops whatever frame is last, so calls made while the body runs must have removed their own
  // frames by then.
  ~PushedFrame() { calls_.pop_back(); }

private:
  CallStack& calls_;
};

bool IsText(const PatternElement& command) { return command.command == CommandKind::cmd_stream; }

} // namespace

// Fills only the names and source of the called macro; MakeFrame adds the caller's side and the
// operands.
CallFrame FrameFor(const CRunningBody& callee) {
  CallFrame frame;
  frame.mainName = callee.GetMainNames().full;
  frame.mainShortName = callee.GetMainNames().shortName;
  frame.scriptName = callee.GetScriptNames().full;
  frame.scriptShortName = callee.GetScriptNames().shortName;
  frame.patternName = callee.GetPatternNames().full;
  frame.patternShortName = callee.GetPatternNames().shortName;
  frame.calleeSource = callee.GetCurrentSourceName();
  return frame;
}

namespace {

CallFrame MakeFrame(CRunningBody& callee, std::vector<PatternOperand> actuals, ExecutionContext& callerRun) {
  CRunningBody& caller = callerRun.body;
  CallFrame frame = FrameFor(callee);
  frame.actualOperands = std::move(actuals);
  frame.caller = &caller;
  frame.callerSource = caller.GetCurrentSourceName();
  frame.callerLine = caller.GetCurrentLine();
  // The text of the calling line is kept in the caller's context, so repeated calls from one line,
  // as in a loop, fetch it once. A negative line number is no usable key and fetches it each time.
  if (callerRun.callerLine != frame.callerLine || frame.callerLine < 0) {
    callerRun.callerLine = frame.callerLine;
    callerRun.callerLineText = caller.GetCurrentSourceLine(frame.callerLine);
  }
  frame.callerLineText = callerRun.callerLineText;
  return frame;
}

// The continue-line marker joins the line it stands on with the next: a CR LF right after
// it (also when a deferred value brings it) goes with it.
class PatternOutputWriter {
public:
  explicit PatternOutputWriter(std::u16string& target) : target_(target) {}

  // After a marker, "\r\nb" adds just "b", also when "\r" and "\nb" come in separate calls. A lone
  // "\n" is kept, and a "\r" followed by something else is written after all.
  void Text(std::u16string_view text) {
    // An empty piece must not use up the state: an empty deferred value may stand between the
    // marker and its line end.
    if (text.empty())
      return;
    if (state_ == State::AfterMarker) {
      state_ = State::None;
      if (text.front() == u'\r') {
        state_ = State::HeldReturn;
        text.remove_prefix(1);
        if (text.empty())
          return;
      }
    }
    // Not an else branch: a CR taken just above may have its LF in the same piece.
    if (state_ == State::HeldReturn) {
      state_ = State::None;
      if (text.front() == u'\n')
        text.remove_prefix(1);
      else
        target_.push_back(u'\r');
    }
    target_.append(text);
  }

  // A CR still held here was not followed by an LF, so it belongs to the output.
  void Marker() {
    if (state_ == State::HeldReturn)
      target_.push_back(u'\r');
    state_ = State::AfterMarker;
  }

  // Must be the last call, or a CR held at the end of the output would be lost.
  void Finish() {
    if (state_ == State::HeldReturn)
      target_.push_back(u'\r');
    state_ = State::None;
  }

private:
  enum class State { None, AfterMarker, HeldReturn };
  std::u16string& target_;
  State state_ = State::None;
};

} // namespace

// The result refers either to stored or to the caller's buffer adjusted, so both must outlive its
// use. An unaffected text is returned without a copy. If both rules name the same index, the
// prepended line feed wins.
const std::u16string& ApplyLineEndRule(const LineEndRule& rule, int index, const std::u16string& stored,
                                       std::u16string& adjusted) {
  if (index == rule.prependAt) {
    adjusted = u"\n" + stored;
    return adjusted;
  }
  if (index == rule.dropAt && !stored.empty() && stored.back() == u'\n') {
    adjusted.assign(stored, 0, stored.size() - 1);
    return adjusted;
  }
  return stored;
}

void CopyLeadingText(const CPatternSchema& macro, int last, const LineEndRule& rule, std::u16string& output) {
  // Only a text that is the very first command stands before every command.
  const std::vector<PatternElement>& commands = macro.GetCommands();
  // With the declaration at command 0, last is -1 and there is no leading text.
  if (last < 0 || commands.empty() || !IsText(commands.front()))
    return;
  std::u16string adjusted;
  AppendWithCrLf(output, ApplyLineEndRule(rule, 0, commands.front().streamText, adjusted));
}

void CopyTrailingText(const CPatternSchema& macro, int first, int last, const LineEndRule& rule,
                      std::u16string& output) {
  const std::vector<PatternElement>& commands = macro.GetCommands();
  // Finds the first command that is not text. Texts before it keep their leading line feed, while
  // later ones lose one in the loop below.
  int firstCommand = 0;
  while (firstCommand < static_cast<int>(commands.size()) && IsText(commands[firstCommand]))
    ++firstCommand;
  std::u16string trailing;
  std::u16string adjusted;
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(commands.size()); ++i) {
    if (!IsText(commands[i]))
      continue;
    // The view may point into adjusted, which the next round overwrites, so the text is appended
    // before the loop goes on.
    std::u16string_view text = ApplyLineEndRule(rule, i, commands[i].streamText, adjusted);
    if (firstCommand <= i - 1 && !text.empty() && text.front() == u'\n')
      text.remove_prefix(1);
    trailing.append(text);
  }
  // Trimming the collected text on its own leaves white space already in output untouched.
  TrimRight(trailing);
  AppendWithCrLf(output, trailing);
}

// Copies body to target in one pass, putting deferred values in place of their keys. Inserted
// values are not searched for further keys. The map holds views, so deferred and body must stay
// unchanged meanwhile, and target must not share storage with body.
void AppendPatternOutput(std::u16string& target, std::u16string_view body,
                         const std::vector<DeferredReplacement>& deferred, std::u16string_view marker) {
  std::unordered_map<std::u16string_view, std::u16string_view> values;
  values.reserve(deferred.size());
  for (const DeferredReplacement& pair : deferred)
    values.emplace(pair.key, pair.value); // the first pair of a key wins, as in pair order
  target.reserve(target.size() + body.size());
  PatternOutputWriter writer(target);
  std::size_t done = 0;
  for (std::size_t at = body.find(u"${"); at != std::u16string_view::npos; at = body.find(u"${", at)) {
    // A key or the marker: "${", no '$', "}$".
    const std::size_t close = body.find(u'$', at + 2);
    if (close == std::u16string_view::npos)
      break;
    if (body[close - 1] != u'}') {
      // The '$' that ended this attempt may open the next key, so the search resumes on it: in
      // "${a${b}$" the first try stops at the second '$' and "${b}$" is then found.
      at = close;
      continue;
    }
    const std::u16string_view token = body.substr(at, close + 1 - at);
    const bool isMarker = !marker.empty() && token == marker;
    const auto found = isMarker ? values.end() : values.find(token);
    if (!isMarker && found == values.end()) {
      // An unknown token stays as plain text, because done does not move. Its closing '$' may
      // again start a key, as in "${x}${b}$".
      at = close;
      continue;
    }
    writer.Text(body.substr(done, at - done));
    if (isMarker)
      writer.Marker();
    else
      writer.Text(found->second);
    done = at = close + 1;
  }
  writer.Text(body.substr(done));
  writer.Finish();
}

std::size_t BodyLevelsOnCallerStack() {
  constexpr std::size_t kLevelBytes = 16u << 10;
  constexpr std::size_t kMostLevels = 100;
  // A data parse of up to 1 MiB runs on the stack it is called on (TypeParse.cpp), and
  // the program's start holds some of the stack too.
  constexpr std::size_t kKeptBytes = 2u << 20;
  const std::size_t stack = CallerStackBytes();
  // A quarter of what remains after the kept part is shared out at 16 KiB a level. A stack of 8
  // MiB leaves 6 MiB, a quarter is 1.5 MiB, and that gives 96 levels; 10 MiB would give 128 and is
  // cut to 100. The comparison keeps the unsigned subtraction from wrapping on a small stack,
  // which gets 0.
  const std::size_t levels = stack > kKeptBytes ? (stack - kKeptBytes) / 4 / kLevelBytes : 0;
  return std::min(levels, kMostLevels);
}

bool RunBodyLevel(std::size_t level, std::size_t levelsOnCallerStack, const std::function<bool()>& commands) {
  // The switch happens at exactly one level: with 96 levels allowed, level 97 moves to the larger
  // stack, and deeper calls already run on it and go straight on.
  if (level != levelsOnCallerStack + 1)
    return commands();
  bool ok = false;
  RunWithStack(kInterpreterStackBytes, [&] { ok = commands(); });
  return ok;
}

MacroBodyResult ExecuteMacroBody(CRunningBody& callee, std::vector<PatternOperand> actuals,
                                 ExecutionContext& callerRun) {
  MacroBodyResult result;
  // Set before the frame is made, since FrameFor records the callee's current source name.
  callee.SetCurrentSource(callee.GetFilePath(), callee.GetFileName(), callee.GetStreamName());
  const CPatternSchema& macro = callee.Program();
  const MacroLayout& layout = macro.GetMacroLayout();
  if (layout.begin < 0 || layout.end < 0)
    return result;
  CallStack& calls = callerRun.calls;
  // The frame goes on before the size of calls is used below, so both the line-end rule and the
  // stack level count this call. From here on, every return pops it.
  PushedFrame pushed(calls, MakeFrame(callee, std::move(actuals), callerRun));
  LineEndRule rule;
  // With just one other frame below this one a line feed is added in front of a text; in deeper
  // calls one is dropped from the end instead.
  if (calls.size() == 2)
    rule.prependAt = layout.prependLineEndAt;
  else
    rule.dropAt = layout.dropLineEndAt;

  std::u16string& callerOutput = *callerRun.output;
  CopyLeadingText(macro, layout.begin - 1, rule, callerOutput);
  {
    // The body writes to its own buffer because deferred values are known only after it has run,
    // and because a script's output is thrown away.
    std::u16string body;
    body.reserve(2048);
    ExecutionContext run{callee, &body, callerRun.loops, calls, callerRun.generation, callerRun.interpreter};
    run.lineEnds = rule;
    const bool ran = RunBodyLevel(calls.size(), callerRun.generation.levelsOnCallerStack,
                                  [&] { return run.interpreter.ExecuteCommandRange(layout.begin, layout.end, run); });
    // The buffer is dropped with the failed run, so no half-finished body reaches the caller, and
    // neither the trailing text nor the copy-back follows.
    if (!ran)
      return result;
    // A script's own output goes nowhere; only the texts around its declaration do.
    if (!callee.GetPatternNames().shortName.empty())
      AppendPatternOutput(callerOutput, body, run.deferred, callerRun.generation.continueLineMarker);
  }
  CopyTrailingText(macro, layout.end + 1, static_cast<int>(macro.GetCommands().size()) - 1, rule, callerOutput);

  // The frame stays on the stack until this returns: the copy-back reads it in place.
  CallFrame& frame = calls.back();
  // Nested calls have popped their frames, so the last one is this call's again. Its run name is
  // taken after the body has run and before the frame goes.
  result.runName = frame.runName;
  result.ok = CopyBackMacroResults(callee, frame, callerRun);
  return result;
}

} // namespace zop
