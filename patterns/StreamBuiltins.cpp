/*
 * Implements the text-editing built-ins on UTF-16 strings. A handler passes its operands through
 * EvaluateStreamOperands, which fills an array of four texts, and then hands these to a text
 * function such as ReplaceAll, MergeStreams or TakeLeft, whose value becomes the result text. The
 * text functions defined here know nothing of calls or messages and share no state; errors are
 * reported before they run. DumpStreams is the exception, passing the call's arguments straight to
 * PrintOperandValues.
 */
#include "patterns/StreamBuiltins.h"

#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "patterns/BuiltinCall.h"
#include "patterns/BuiltinOperands.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

namespace zop {
namespace {

// Operands of kinds 73 to 82; 0 for any other kind.
std::size_t StreamOperandCount(CommandKind kind) {
  // An unlisted kind can never pass the count check: EvaluateStreamOperands has refused an empty
  // operand list before it compares with this 0.
  switch (kind) {
  case CommandKind::cmd_stream_merge:
  case CommandKind::cmd_stream_replace2:
    return 4;
  case CommandKind::cmd_stream_replace:
    return 3;
  case CommandKind::cmd_stream_delete:
  case CommandKind::cmd_stream_left:
  case CommandKind::cmd_stream_right:
    return 2;
  case CommandKind::cmd_stream_clear:
  case CommandKind::cmd_stream_uppercase:
  case CommandKind::cmd_stream_lowercase:
  case CommandKind::cmd_stream_length:
    return 1;
  default:
    return 0;
  }
}

// Names the built-in by its keyword at the source location of the running body, so the reader sees
// which command asked for too much.
void ReportTooLong(CRunningBody& body, CommandKind kind) {
  MessageLocation location = body.GetSourceLocation();
  location.commandText = u"Text too long for " + std::u16string(GetCommandKeyword(kind));
  CMessage(msg::ERR_EXEC_ENVIRON_FATAL_1, location).Report();
}

} // namespace

// The texts are cleared first, so the places beyond the kind's count are empty. Because the first
// operand is evaluated before the count is compared, an error inside it is reported ahead of a
// wrong count. The highest count, 4, keeps the loop inside the array.
bool EvaluateStreamOperands(const PatternElement& element, CommandKind kind,
                            const std::vector<PatternOperand>& operands, ExecutionContext& run,
                            std::array<std::u16string, 4>& texts) {
  CRunningBody& body = run.body;
  for (std::u16string& text : texts)
    text.clear();
  if (operands.empty()) {
    ReportParameterCountMismatch(body, body.GetSourceLocation());
    return false;
  }
  // The count is checked once the stream operand has been evaluated.
  if (!EvaluateStreamOperand(element, operands[0], kind, run, texts[0]))
    return false;
  if (operands.size() != StreamOperandCount(kind)) {
    ReportParameterCountMismatch(body, body.GetSourceLocation());
    return false;
  }
  // The second operand of LEFT_STREAM and RIGHT_STREAM goes through the integer evaluation but
  // still arrives as text; CutStream turns it into a number with ReadCount.
  const bool countSecond = kind == CommandKind::cmd_stream_left || kind == CommandKind::cmd_stream_right;
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const bool evaluated = i == 1 && countSecond ? EvaluateIntegerOperand(element, operands[i], kind, run, texts[i])
                                                 : EvaluateTextOperand(element, operands[i], kind, run, texts[i]);
    if (!evaluated)
      return false;
  }
  return true;
}

bool ReplaceInStream(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, CommandKind::cmd_stream_replace, result.arguments, call.run, texts))
    return false;
  result.text = ReplaceAll(std::move(texts[0]), texts[1], texts[2]);
  return true;
}

// The replacement works in place on texts[0], which is then moved into the result without a copy.
bool ReplaceSpansInStream(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, CommandKind::cmd_stream_replace2, result.arguments, call.run, texts))
    return false;
  ReplaceDelimitedSpans(texts[0], texts[1], texts[2], texts[3]);
  result.text = std::move(texts[0]);
  return true;
}

bool MergeStreamsCommand(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, CommandKind::cmd_stream_merge, result.arguments, call.run, texts))
    return false;
  result.text = MergeStreams(texts[0], texts[1], texts[2], texts[3]);
  return true;
}

// Deleting is replacing by nothing: "aXbX" without "X" gives "ab".
bool DeleteFromStream(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, CommandKind::cmd_stream_delete, result.arguments, call.run, texts))
    return false;
  result.text = ReplaceAll(std::move(texts[0]), texts[1], u"");
  return true;
}

bool ClearStream(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, CommandKind::cmd_stream_clear, result.arguments, call.run, texts))
    return false;
  result.text = CollapseWhiteSpace(texts[0]);
  return true;
}

// Serves two kinds, so the call's own kind is passed on for the count check. Everything but the
// uppercase kind is turned to lower case.
bool ChangeStreamCase(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, call.kind, result.arguments, call.run, texts))
    return false;
  if (call.kind == CommandKind::cmd_stream_uppercase)
    MakeUpper(texts[0]);
  else
    MakeLower(texts[0]);
  result.text = std::move(texts[0]);
  return true;
}

bool CutStream(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, call.kind, result.arguments, call.run, texts))
    return false;
  const std::int32_t count = ReadCount(texts[1]);
  // Only padding is limited. A count of 300000000 on a text of 10 units is refused, being above
  // 2^28 = 268435456, while the same count on a longer text merely cuts it. Negative counts never
  // pad and skip the test.
  if (count > 0 && static_cast<std::size_t>(count) > texts[0].size() &&
      static_cast<std::size_t>(count) > kMaxPaddedLength) {
    ReportTooLong(call.run.body, call.kind);
    return false;
  }
  result.text = call.kind == CommandKind::cmd_stream_left ? TakeLeft(texts[0], count) : TakeRight(texts[0], count);
  return true;
}

bool MeasureStream(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, CommandKind::cmd_stream_length, result.arguments, call.run, texts))
    return false;
  // Counts UTF-16 units, so a character stored as a surrogate pair adds 2.
  result.text = ToText(texts[0].size());
  return true;
}

bool DumpStreams(const BuiltinCall&, BuiltinResult& result) {
  return PrintOperandValues(result.arguments, {}, result.text);
}

// Built into a new text so that the cost stays linear; the search goes on in the
// original text behind each span, which never reaches the inserted text.
void ReplaceDelimitedSpans(std::u16string& text, const std::u16string& begin, const std::u16string& end,
                           const std::u16string& replacement) {
  // Two empty delimiters would match at from again and again without moving it, and the loop would
  // never end. With only one of them empty, each round still advances by at least one unit.
  if (begin.empty() && end.empty())
    return;
  std::u16string result;
  std::size_t from = 0;
  for (;;) {
    std::size_t start = text.find(begin, from);
    if (start == std::u16string::npos)
      break;
    // The end is looked for behind the begin, so both may be the same text: "a%b%c" with "%" twice
    // and the replacement "X" gives "aXc". A begin without a later end stops the loop, and the
    // rest is kept as it stands.
    std::size_t close = text.find(end, start + begin.size());
    if (close == std::u16string::npos)
      break;
    result.append(text, from, start - from);
    result += replacement;
    from = close + end.size();
  }
  // from is still 0 only if no span was replaced, because each replacement moves it forward. The
  // text then stays untouched.
  if (from == 0)
    return;
  result.append(text, from, std::u16string::npos);
  text = std::move(result);
}

// Positions only move forward: each round consumes at least one marker unit of text, and
// other is searched from where the last match ended.
std::u16string MergeStreams(const std::u16string& text, const std::u16string& other, const std::u16string& begin,
                            const std::u16string& end) {
  if (text.empty())
    return {};
  // Without any marker unit to consume, p would stand still and the loop below would not end.
  if (begin.empty() && end.empty())
    return text;
  const std::u16string_view source(text);
  const std::u16string_view merged(other);
  std::u16string result;
  result.reserve(std::max(text.size(), other.size()));
  // Holds the content of the region before the current segment until it is known whether other
  // supplies that stretch. It is a view into text, so nothing is copied before then.
  std::u16string_view pending;
  std::size_t p = 0;
  std::size_t q = 0;
  // With text "A<1>B<2>C", other "A<9>B<8>X" and the markers "<" and ">", the first round takes
  // "A" from other. The second finds "B" at 4 and takes "<9>B", leaving q at 5. "C" is not found
  // from there, so the pending "2" and "C" follow, giving "A<9>B2C".
  for (bool last = false; !last;) {
    std::u16string_view segment;
    std::u16string_view region;
    const std::size_t b = source.find(begin, p);
    if (b == std::u16string_view::npos) {
      segment = source.substr(p);
      p = source.size();
      last = true;
    } else {
      segment = source.substr(p, b - p);
      const std::size_t regionStart = b + begin.size();
      const std::size_t e = source.find(end, regionStart);
      // A region that is never closed runs to the end of text. It becomes pending in the final
      // round and so is not written.
      if (e == std::u16string_view::npos) {
        region = source.substr(regionStart);
        p = source.size();
      } else {
        region = source.substr(regionStart, e - regionStart);
        p = e + end.size();
      }
    }
    // An empty segment lies between adjacent regions or at the start of text. A search for it
    // would succeed at q and bring nothing, losing the pending content, so that is written
    // instead.
    if (segment.empty()) {
      result += pending;
    } else if (const std::size_t o = merged.find(segment, q); o != std::u16string_view::npos) {
      result += merged.substr(q, o + segment.size() - q);
      q = o + segment.size();
    } else {
      result += pending;
      result += segment;
    }
    pending = region;
    // Ends the loop when a region closes exactly at the end of text: "A<1>" with an empty other
    // gives just "A".
    last = last || p >= source.size();
  }
  return result;
}

std::u16string CollapseWhiteSpace(const std::u16string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  // If the text is nothing but white space, first reaches last here, the second loop does not run
  // and the result is empty.
  while (first < last && IsSpaceOrControl(text[first]))
    ++first;
  while (last > first && IsSpaceOrControl(text[last - 1]))
    --last;
  std::u16string result;
  result.reserve(last - first);
  bool inRun = false;
  for (std::size_t i = first; i < last; ++i) {
    const bool blank = IsSpaceOrControl(text[i]);
    // The first unit of a run is kept as it is, not turned into a blank: "a", a line end, two
    // blanks and "b" become "a", the line end and "b".
    if (!blank || !inRun)
      result += text[i];
    inRun = blank;
  }
  return result;
}

// For "abcd", 2 gives "ab", 6 gives "abcd" and two blanks, -1 gives "bcd" and -5 gives an empty
// text. The padding has no limit of its own; CutStream checks the count beforehand.
std::u16string TakeLeft(const std::u16string& text, std::int32_t count) {
  const std::size_t length = text.size();
  if (count >= 0) {
    const std::size_t wanted = static_cast<std::size_t>(count);
    if (wanted <= length)
      return text.substr(0, wanted);
    std::u16string result;
    result.reserve(wanted);
    result += text;
    result.append(wanted - length, u' ');
    return result;
  }
  // Widened before the sign is changed, because the negation of the smallest 32-bit value,
  // 2147483648, does not fit into 32 bits.
  const std::size_t cut = static_cast<std::size_t>(-static_cast<std::int64_t>(count));
  return cut >= length ? std::u16string() : text.substr(cut);
}

// For "abcd", 2 gives "cd", 6 gives two blanks and "abcd", and -1 gives "abc". Here the padding
// goes in front, so the text stays at the right edge.
std::u16string TakeRight(const std::u16string& text, std::int32_t count) {
  const std::size_t length = text.size();
  if (count >= 0) {
    const std::size_t wanted = static_cast<std::size_t>(count);
    if (wanted <= length)
      return text.substr(length - wanted);
    std::u16string result;
    result.reserve(wanted);
    result.append(wanted - length, u' ');
    result += text;
    return result;
  }
  const std::size_t cut = static_cast<std::size_t>(-static_cast<std::int64_t>(count));
  return cut >= length ? std::u16string() : text.substr(0, length - cut);
}

// Clamping keeps the sign of a number that is too large, where a bare cast could turn it around:
// with a 64-bit long, "3000000000" becomes 2147483647. CutStream can then still refuse it as too
// long.
std::int32_t ReadCount(const std::u16string& text) {
  const long value = ParseCLong(text);
  return static_cast<std::int32_t>(std::clamp<long>(value, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
}

} // namespace zop
