// Built-in handler benchmarks, run in-process through the built-in dispatcher of a MAIN
// script's schema, at n = 10^6 and 4 x 10^6:
//   - MERGE_STREAM with O equal to T and a region every 20 units, DELETE_STREAM,
//     CLEAR_STREAM, UPPERCASE_STREAM and LEFT_STREAM padding the text to twice its length,
//     over texts of n units held in STREAM variables;
//   - USER_INPUT answered by one line of n bytes on standard input, once from a file and
//     once from a pipe that another thread fills (a pipe is read byte by byte). Each of
//     these runs in a child process whose standard output, which takes the question, is
//     /dev/null.
// Every result is checked.
//
// Gate, per case: t(4n)/t(n) <= 4.5. Exits non-zero when a gate or a check fails.

#include "BenchHarness.h"
#include "foundation/Text16.h"
#include "patterns/BuiltinCommands.h"
#include "patterns/CommandKind.h"
#include "patterns/Executor.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "variables/ElementaryVariables.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace zop;
using namespace zop::bench;

constexpr int kSizes[2] = {1'000'000, 4'000'000};

// The built-ins' run in a MAIN script's body, its operands as constants or as STREAM
// variables declared in the script.
class BuiltinCaller {
public:
  BuiltinCaller() { schema_.SetEntityKind(EntityKind::MainScript); }

  PatternOperand Stream(const std::u16string& name, std::u16string value) {
    auto variable = std::make_unique<CVariableZOPStream>(name);
    CVariableZOPStream& added = *variable;
    added.CreateValue();
    added.SetValue(std::move(value));
    schema_.GetVariables().Add(schema_.GetVariables().MakeQualifiedKey(name), std::move(variable));
    PatternOperand operand;
    operand.kind = added.GetKind();
    operand.text = name;
    operand.variable = &added;
    return operand;
  }

  static PatternOperand Constant(VariableKind kind, const std::u16string& text) {
    PatternOperand operand;
    operand.kind = kind;
    operand.text = text;
    return operand;
  }

  // The result's text after the call, timed in ms.
  std::u16string Call(CommandKind kind, const std::vector<PatternOperand>& operands, double& ms) {
    BuiltinResult result;
    result.arguments = operands;
    const Clock::time_point start = Clock::now();
    const bool done = ExecuteBuiltinCommand(element_, kind, result, run_);
    ms = MsSince(start);
    if (!done)
      Fail("the built-in " + std::to_string(ToInt(kind)) + " failed");
    return std::move(result.text);
  }

private:
  CRunningBody schema_;
  PatternElement element_;
  LoopStack loops_;
  CallStack calls_;
  GenerationRun generation_;
  const Executor executor_;
  std::u16string out_;
  ExecutionContext run_{schema_, &out_, loops_, calls_, generation_, executor_};
};

void QuietRun() {
  SetConsoleOutputMode(false);
  InitMessageParameters();
  TheRunState().LogFileSetting = kNo;
  TheRunState().StatFileSetting = kNo;
}

std::u16string Repeat(std::u16string_view block, std::size_t units) {
  std::u16string text;
  text.reserve(units);
  while (text.size() < units)
    text.append(block.substr(0, std::min(block.size(), units - text.size())));
  return text;
}

// A stream case: its operands at each size, the call, and a check of the result.
struct StreamCase {
  std::string name;
  CommandKind kind;
  std::function<std::vector<PatternOperand>(BuiltinCaller&, int size, int n)> operands;
  std::function<bool(const std::u16string& result, int n)> check;
};

std::vector<StreamCase> StreamCases() {
  // 12 plain units and a region of 8, ending with a plain block so that the last
  // segment comes back too (the last region is never copied).
  const std::u16string region = u"abcdefghijkl<<wxyz>>";
  auto mergeText = [region](int n) { return Repeat(region, n - 20) + Repeat(u"mnopqrstuvwxyz012345", 20); };
  const std::u16string dashed = u"abcdefghi-";
  const std::u16string spaced = u"abcdef \t \n"; // collapses to "abcdef "
  const std::u16string mixed = u"abcXYZ\x00E9\x0101\x03B1 ";
  const std::u16string upper = u"ABCXYZ\x00E9\x0100\x0391 ";
  using K = CommandKind;
  using V = VariableKind;
  return {
      {"MERGE_STREAM (O = T, region every 20)", K::cmd_stream_merge,
       [mergeText](BuiltinCaller& c, int size, int n) {
         const std::u16string s = size ? u"4" : u"1";
         return std::vector<PatternOperand>{c.Stream(u"mt" + s, mergeText(n)), c.Stream(u"mo" + s, mergeText(n)),
                                            BuiltinCaller::Constant(V::ConstantString, u"<<"),
                                            BuiltinCaller::Constant(V::ConstantString, u">>")};
       },
       [mergeText](const std::u16string& r, int n) { return r == mergeText(n); }},
      {"DELETE_STREAM (\"-\" every 10)", K::cmd_stream_delete,
       [dashed](BuiltinCaller& c, int size, int n) {
         return std::vector<PatternOperand>{c.Stream(size ? u"d4" : u"d1", Repeat(dashed, n)),
                                            BuiltinCaller::Constant(V::ConstantString, u"-")};
       },
       [](const std::u16string& r, int n) {
         return r.size() == static_cast<std::size_t>(n / 10 * 9) && r.find(u'-') == std::u16string::npos;
       }},
      {"CLEAR_STREAM (4 blanks every 10)", K::cmd_stream_clear,
       [spaced](BuiltinCaller& c, int size, int n) {
         return std::vector<PatternOperand>{c.Stream(size ? u"c4" : u"c1", Repeat(spaced, n))};
       },
       [](const std::u16string& r, int n) {
         std::u16string expected = Repeat(u"abcdef ", n / 10 * 7);
         expected.pop_back();
         return r == expected;
       }},
      {"UPPERCASE_STREAM", K::cmd_stream_uppercase,
       [mixed](BuiltinCaller& c, int size, int n) {
         return std::vector<PatternOperand>{c.Stream(size ? u"u4" : u"u1", Repeat(mixed, n))};
       },
       [upper](const std::u16string& r, int n) { return r == Repeat(upper, n); }},
      {"LEFT_STREAM (padded to 2n)", K::cmd_stream_left,
       [dashed](BuiltinCaller& c, int size, int n) {
         return std::vector<PatternOperand>{c.Stream(size ? u"l4" : u"l1", Repeat(dashed, n)),
                                            BuiltinCaller::Constant(V::ConstantInteger,
                                                                    AsciiToText(std::to_string(2 * n)))};
       },
       [dashed](const std::u16string& r, int n) {
         return r.size() == static_cast<std::size_t>(2 * n) && r.compare(0, n, Repeat(dashed, n)) == 0 &&
                r.find_first_not_of(u' ', n) == std::u16string::npos;
       }},
  };
}

// What a line of n bytes decodes to: 10 bytes give "abcdefgé" (a control unit dropped).
constexpr char kLineBlock[] = "abcdefg\xC3\xA9\x01";

std::string AnswerLine(int n) {
  std::string line;
  line.reserve(n + 2);
  while (line.size() < static_cast<std::size_t>(n))
    line += kLineBlock;
  line.resize(n);
  return line + "\r\n";
}

bool AnswerMatches(const std::u16string& answer, int n) {
  return answer == Repeat(u"abcdefg\x00E9", n / 10 * 8);
}

enum class InputSource { File, Pipe };

// USER_INPUT in a child process with standard input on the file at path, or on a pipe
// that a thread fills from it.
double UserInputMs(InputSource source, const std::string& path, int n) {
  return InChild<double>([&] {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0)
      Fail("cannot silence standard output");
    ::close(null);
    QuietRun();
    std::thread writer;
    if (source == InputSource::File) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0)
        Fail("cannot open " + path);
      ::close(fd);
    } else {
      int fds[2];
      if (::pipe2(fds, O_CLOEXEC) != 0 || ::dup2(fds[0], STDIN_FILENO) < 0)
        Fail("pipe failed");
      ::close(fds[0]);
      const std::string line = AnswerLine(n);
      writer = std::thread([fd = fds[1], line] {
        for (std::size_t done = 0; done < line.size();) {
          const ssize_t wrote = ::write(fd, line.data() + done, line.size() - done);
          if (wrote < 0 && errno == EINTR)
            continue;
          if (wrote <= 0)
            break;
          done += static_cast<std::size_t>(wrote);
        }
        ::close(fd);
      });
    }
    BuiltinCaller caller;
    double ms = 0;
    const std::u16string answer = caller.Call(
        CommandKind::cmd_generation_user_input, {BuiltinCaller::Constant(VariableKind::ConstantString, u"Line?")}, ms);
    if (writer.joinable())
      writer.join();
    if (!AnswerMatches(answer, n))
      Fail("USER_INPUT gave " + std::to_string(answer.size()) + " units, not the line");
    return ms;
  });
}

int Run() {
  QuietRun();
  ScalingTable table(9);
  int failed = 0;
  std::printf("builtins_bench: median of %d runs after a warm-up; gate t(4n)/t(n) <= %.1f\n", kRepetitions,
              kLinearLimit);

  table.PrintHeader("Stream built-ins over STREAM variables of n units");
  for (const StreamCase& c : StreamCases()) {
    BuiltinCaller caller;
    std::vector<PatternOperand> operands[2];
    for (int size = 0; size < 2; ++size)
      operands[size] = c.operands(caller, size, kSizes[size]);
    bool checked[2] = {false, false};
    failed += !table.Measure({c.name, "10^6", [&](int size) {
                     double ms = 0;
                     const std::u16string result = caller.Call(c.kind, operands[size], ms);
                     if (!checked[size]) {
                       if (!c.check(result, kSizes[size]))
                         Fail(c.name + ": wrong result at n = " + std::to_string(kSizes[size]));
                       checked[size] = true;
                     }
                     return ms;
                   }})
                  .Linear();
  }

  table.PrintHeader("USER_INPUT, one line of n bytes on standard input");
  TempFolder folder;
  std::string paths[2];
  for (int size = 0; size < 2; ++size) {
    paths[size] = folder / ("line-" + std::to_string(size) + ".txt");
    std::ofstream(paths[size], std::ios::binary) << AnswerLine(kSizes[size]);
  }
  failed += !table.Measure({"USER_INPUT from a file", "10^6",
                 [&](int size) { return UserInputMs(InputSource::File, paths[size], kSizes[size]); }})
                   .Linear();
  failed += !table.Measure({"USER_INPUT from a pipe (byte by byte)", "10^6",
                 [&](int size) { return UserInputMs(InputSource::Pipe, paths[size], kSizes[size]); }})
                   .Linear();

  table.PrintSummary();
  std::printf("\n");
  return failed == 0 ? 0 : 1;
}

} // namespace

int main() { return Main("builtins_bench", Run); }
