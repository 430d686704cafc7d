// Foundation benchmarks: reading and writing text files, replacing, path clean-up and the
// recursive file search, each at n and 4n. iconv is the reference for reading.
//
// Prints the median of several runs at both sizes and the growth t(4n)/t(n); exits
// non-zero only when something fails, never because of a timing.

#include "BenchHarness.h"
#include "foundation/FileSearch.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileWrite.h"
#include "platform/Utf8.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Times text reading and writing, string replacing, slash clean-up and file search by passing
// callables from Timed to a table that measures them at n and 4n. The sample texts are one short
// line or chunk repeated, so the expected sizes follow from its length, and the operations compare
// their results with them and call Fail on a mismatch. Run takes the memory figures first, in
// forked children, because the system keeps only a running maximum over all finished children. The
// iconv processes and the large in-memory texts come after that.
extern char** environ;

namespace {

using namespace zop;
using namespace zop::bench;

// Same number as kMi, kept apart by use: kMiB counts bytes in files, kMi counts UTF-16 units, so 1
// kMi of text takes 2 MiB in memory.
constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kMi = 1024 * 1024;

// Index into the per-size data: 0 is n, 1 is 4n.
constexpr std::array<std::size_t, 2> kScale = {1, 4};

// ---- sample text ----------------------------------------------------------------------

// One line as it is held in memory: 34 units with 'é' (followed by ASCII) and '€', then
// CR LF. On disk the line ends in CR CR LF, which reading turns back into CR LF.
std::u16string MemoryLine() {
  // These are 7 units, so the loop adds 27 letters, a to z and then a again, to reach 34. With CR
  // LF the line has 36 units.
  std::u16string line = u"Caf\u00e9 \u20ac ";
  for (int i = 0; line.size() < 34; ++i)
    line += static_cast<char16_t>(u'a' + i % 26);
  return line + u"\r\n";
}

std::u16string FileLine() {
  std::u16string line = MemoryLine();
  // Inserting before the final LF doubles the CR and gives 37 units. Encoded, that is 37 bytes in
  // ANSI, 40 in UTF-8 (one more for 'é', two more for '€') and 74 in UTF-16.
  line.insert(line.size() - 1, 1, u'\r');
  return line;
}

const std::u16string kMemoryLine = MemoryLine();
const std::u16string kFileLine = FileLine();

// The bytes of a text made of ASCII, 'é' and '€' in one of the encodings.
std::string Encode(const std::u16string& text, TextEncoding encoding) {
  std::string out;
  for (char16_t unit : text) {
    unsigned u = static_cast<unsigned>(unit);
    switch (encoding) {
    case TextEncoding::Ansi:
      // '€' is the one sample character whose ANSI byte differs from its code: it is 0x80 in
      // Windows-1252, while 'é' stays 0xE9. Other characters above 0xFF would be cut to their low
      // byte.
      out += u == 0x20AC ? '\x80' : static_cast<char>(u);
      break;
    case TextEncoding::Utf8:
      // 'é' (0xE9) takes the two-byte branch and gives C3 A9; '€' (0x20AC) takes the three-byte
      // branch and gives E2 82 AC. Surrogate pairs are not combined, so the text must stay within
      // single units.
      if (u < 0x80) {
        out += static_cast<char>(u);
      } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
      }
      break;
    case TextEncoding::Utf16LE:
      out += static_cast<char>(u & 0xFF);
      out += static_cast<char>(u >> 8);
      break;
    case TextEncoding::Utf16BE:
      out += static_cast<char>(u >> 8);
      out += static_cast<char>(u & 0xFF);
      break;
    }
  }
  return out;
}

std::u16string Repeat(const std::u16string& chunk, std::size_t count) {
  std::u16string text;
  text.reserve(chunk.size() * count);
  for (std::size_t i = 0; i < count; ++i)
    text += chunk;
  return text;
}

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
  case TextEncoding::Ansi:
    return "ANSI";
  case TextEncoding::Utf8:
    return "UTF-8";
  case TextEncoding::Utf16LE:
    return "UTF-16LE";
  case TextEncoding::Utf16BE:
    return "UTF-16BE";
  }
  return "?";
}

// ---- measuring ------------------------------------------------------------------------

// Times run after an untimed prepare; both get 0 for n, 1 for 4n.
std::function<double(int)> Timed(std::function<void(int)> run,
                                 std::function<void(int)> prepare = {}) {
  // The callable owns run and prepare, but the lambdas passed in this file capture locals of Run
  // by reference, so it must not be called once those are gone.
  return [run = std::move(run), prepare = std::move(prepare)](int size) {
    if (prepare)
      prepare(size);
    // The clock starts after prepare, so restoring an input costs nothing in the figure. The
    // checks inside run are part of the measured time.
    auto start = std::chrono::steady_clock::now();
    run(size);
    auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
  };
}

// ---- processes ------------------------------------------------------------------------

// Starts a program found on PATH and waits for it: its exit code, or -1 when it could not
// be started or was killed.
int RunProgram(const std::vector<std::string>& args) {
  // The pointers refer to the strings in args, which must stay unchanged until the spawn returns.
  // The null at the end marks the end of the list.
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return -1;
  int status = 0;
  // A signal can interrupt the wait with EINTR; without the retry the child would be left unreaped
  // and its exit code lost.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs work in a forked child and gives the largest resident set of all children waited
// for so far, in KiB. The child's exit code is work's result.
long ChildPeakKiB(const std::function<int()>& work) {
  // Empties the buffer before the fork, so the child holds no copy of pending output that it could
  // print a second time.
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid < 0)
    Fail("fork failed");
  if (pid == 0) {
    // Stays the exit code when work throws, and the parent takes every non-zero code as a failure.
    // Catching everything and leaving through _exit keeps the child from unwinding into the frames
    // it copied from the parent and running their destructors.
    int code = 3;
    try {
      code = work();
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      Fail("waitpid failed");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail("the measuring child process failed");
  // ru_maxrss for RUSAGE_CHILDREN is the maximum over the children already waited for, so it must
  // be read after waitpid and can never fall from one call to the next.
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// ---- the operations -------------------------------------------------------------------

struct TextFile {
  std::string path;
  std::size_t bytes = 0;
  std::size_t units = 0; // expected after reading
  TextEncoding encoding = TextEncoding::Ansi;
};

// A file of whole sample lines, at most bytes long.
TextFile MakeTextFile(const std::string& path, TextEncoding encoding, std::size_t bytes) {
  std::string line = Encode(kFileLine, encoding);
  // Rounds down to whole lines: 4 MiB of 40-byte UTF-8 lines gives 104,857 lines, or 4,194,280
  // bytes.
  std::size_t lines = bytes / line.size();
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < lines; ++i)
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.close();
  // Checked after close, because buffered bytes may reach the disk only then and a full disk would
  // show up no earlier.
  if (!out)
    Fail("cannot write " + path);
  // The units are counted with the 36-unit memory line, not the 37-unit file line, since reading
  // drops one CR per line.
  return {path, lines * line.size(), lines * kMemoryLine.size(), encoding};
}

void ReadAndCheck(const TextFile& file) {
  CTextFileRead reader(Utf8ToUtf16(file.path));
  std::u16string text;
  int status = 0;
  if (!reader.ReadAll(text, status, nullptr))
    Fail("cannot read " + file.path);
  if (reader.GetEncoding() != file.encoding)
    Fail(file.path + " was read as " + EncodingName(reader.GetEncoding()));
  // Compares the full length but only the first line's content, which keeps the check cheap beside
  // the read being timed.
  if (text.size() != file.units || text.compare(0, kMemoryLine.size(), kMemoryLine) != 0)
    Fail("unexpected text read from " + file.path);
}

void WriteAndCheck(TextEncoding encoding, const std::u16string& text, const std::string& path,
                   std::size_t bytes) {
  CTextFileWrite writer(encoding, false, Utf8ToUtf16(path));
  bool switchedToUtf8 = false;
  // A switch to UTF-8 counts as a failure too, as the time would then be listed under the wrong
  // encoding.
  if (!writer.WriteAll(text, switchedToUtf8, nullptr) || switchedToUtf8)
    Fail("cannot write " + path + " as " + EncodingName(encoding));
  struct stat st;
  // The same path is written at both sizes, so this also catches bytes left over from a longer
  // text.
  if (::stat(path.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) != bytes)
    Fail(path + " has an unexpected size");
}

// count files named *.txt in ten folders below root.
void MakeFileTree(const std::string& root, int count) {
  // Files are dealt out by i % 10, so 1000 files put 100 in each folder and 4000 put 400, with the
  // number of folders unchanged.
  for (int folder = 0; folder < 10; ++folder)
    std::filesystem::create_directories(root + "/d" + std::to_string(folder));
  for (int i = 0; i < count; ++i) {
    std::string path = root + "/d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".txt";
    std::ofstream out(path);
    out << "x";
    if (!out)
      Fail("cannot create " + path);
  }
}

struct MemoryResult {
  long baselineKiB = 0;
  long peakKiB = 0;
  long fileKiB = 0;
  long textKiB = 0;
  // For the 16 MiB UTF-8 file this is 16,383 + 2 x 29,491 = 75,365 KiB plus the baseline.
  long BudgetKiB() const { return fileKiB + 2 * textKiB + baselineKiB; }
  bool Within() const { return peakKiB <= BudgetKiB(); }
};

// Must run before any other child process: the figure is the largest of all children.
MemoryResult MeasureReadMemory(const TextFile& file) {
  MemoryResult m;
  // The empty child must come first: after the reading child, the running maximum would return
  // that larger peak as the baseline.
  m.baselineKiB = ChildPeakKiB([] { return 0; });
  m.peakKiB = ChildPeakKiB([&] {
    ReadAndCheck(file);
    return 0;
  });
  m.fileKiB = static_cast<long>(file.bytes / 1024);
  m.textKiB = static_cast<long>(file.units * sizeof(char16_t) / 1024);
  return m;
}

void PrintMemory(const MemoryResult& m, std::size_t units) {
  // The size in this heading is fixed text; it matches the 4n read file, 4 x 4 MiB, and has to
  // change along with it.
  std::printf("\nPeak memory of ReadAll, 16 MiB UTF-8 file (child process)\n");
  std::printf("  %-28s %9ld KiB\n", "baseline child RSS", m.baselineKiB);
  std::printf("  %-28s %9ld KiB\n", "file size", m.fileKiB);
  std::printf("  %-28s %9ld KiB  (%zu units x %zu bytes)\n", "decoded text", m.textKiB, units,
              sizeof(char16_t));
  std::printf("  %-28s %9ld KiB  (file + 2 x text + baseline)\n", "budget", m.BudgetKiB());
  std::printf("  %-28s %9ld KiB  (%.2f x text above baseline)\n", "peak RSS", m.peakKiB,
              m.textKiB > 0 ? static_cast<double>(m.peakKiB - m.baselineKiB) / m.textKiB : 0.0);
  std::printf("  within budget: %s\n", m.Within() ? "yes" : "no");
}

int Run() {
  TempFolder temp;
  std::printf("zop foundation benchmarks: median of %d runs, linear when t(4n)/t(n) of neighbouring runs <= %.1f\n",
              kRepetitions, kLinearLimit);

  // Files to read, n = 4 MiB.
  const std::array<TextEncoding, 3> readEncodings = {TextEncoding::Utf8, TextEncoding::Ansi,
                                                     TextEncoding::Utf16LE};
  std::array<std::array<TextFile, 2>, 3> readFiles;
  for (std::size_t e = 0; e < readEncodings.size(); ++e)
    for (int s = 0; s < 2; ++s)
      readFiles[e][s] = MakeTextFile(temp / ("read-" + std::to_string(e) + "-" + std::to_string(s)),
                                     readEncodings[e], 4 * kMiB * kScale[s]);
  // Relies on UTF-8 being first in readEncodings, as does the e == 0 test that keeps the timing
  // for the iconv ratio.
  const std::array<TextFile, 2>& utf8Files = readFiles[0];

  MemoryResult memory = MeasureReadMemory(utf8Files[1]);

  // 1. Reading, next to iconv on the UTF-8 files.
  ScalingTable table(10);
  table.PrintHeader("Reading (CTextFileRead::ReadAll, no byte-order mark)");
  Timing utf8Read;
  for (std::size_t e = 0; e < readEncodings.size(); ++e) {
    const std::array<TextFile, 2>& files = readFiles[e];
    Timing t = table.Measure({std::string("ReadAll ") + EncodingName(readEncodings[e]), "4 MiB",
                              Timed([&files](int s) { ReadAndCheck(files[s]); })});
    if (e == 0)
      utf8Read = t;
  }
  // An untimed trial on the smaller file decides whether iconv can be used. Once it has worked, a
  // failure in a timed run is an error and no longer a reason to skip.
  if (RunProgram({"iconv", "-f", "UTF-8", "-t", "UTF-16LE", utf8Files[0].path, "-o",
                  "/dev/null"}) == 0) {
    Timing peer =
        table.Measure({"peer: iconv UTF-8 -> UTF-16LE", "4 MiB", Timed([&utf8Files](int s) {
                         if (RunProgram({"iconv", "-f", "UTF-8", "-t", "UTF-16LE",
                                         utf8Files[s].path, "-o", "/dev/null"}) != 0)
                           Fail("iconv failed");
                       })});
    // Above 1 means ReadAll took longer than iconv, whose time includes starting the process.
    std::printf("  ReadAll UTF-8 / iconv: %.2fx at n, %.2fx at 4n\n", utf8Read.n / peer.n,
                utf8Read.fourN / peer.fourN);
  } else {
    std::printf("  peer: iconv not available, skipped\n");
  }

  // 2. Memory, measured above before any other child process.
  PrintMemory(memory, utf8Files[1].units);

  // 3. Writing, n = 4 Mi units.
  const std::size_t writeLines = 4 * kMi / kMemoryLine.size();
  // 4 Mi / 36 gives 116,508 whole lines for n and four times that for 4n, matching the kScale
  // factor in the expected byte count.
  std::array<std::u16string, 2> writeTexts = {Repeat(kMemoryLine, writeLines),
                                            Repeat(kMemoryLine, 4 * writeLines)};
  table.PrintHeader("Writing (CTextFileWrite::WriteAll, no byte-order mark)");
  for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE,
                                TextEncoding::Utf16BE}) {
    std::string path = temp / (std::string("write-") + EncodingName(encoding));
    std::size_t lineBytes = Encode(kMemoryLine, encoding).size();
    table.Measure({std::string("WriteAll ") + EncodingName(encoding), "4 Mi units",
                   Timed([=, &writeTexts](int s) {
                     WriteAndCheck(encoding, writeTexts[s], path,
                                   lineBytes * writeLines * kScale[s]);
                   })});
  }
  // The callables made in the loop refer to these texts, so none of them may run after this point.
  writeTexts = {};

  // 4. Replacing and path clean-up, n = 1 Mi units, one occurrence every 4 units.
  table.PrintHeader("Replacing");
  std::array<std::u16string, 2> slashTexts = {Repeat(u"abc/", kMi / 4), Repeat(u"abc/", kMi)};
  table.Measure({"ReplaceAll \"/\" -> \"\\\"", "1 Mi units", Timed([&slashTexts](int s) {
                   std::u16string result = ReplaceAll(slashTexts[s], u"/", u"\\");
                   if (result.size() != slashTexts[s].size() || result[3] != u'\\')
                     Fail("ReplaceAll gave an unexpected text");
                 })});
  std::array<std::u16string, 2> lineTexts = {Repeat(u"a\r\r\n", kMi / 4), Repeat(u"a\r\r\n", kMi)};
  table.Measure({"ReplaceAll \"\\r\\r\\n\" -> \"\\r\\n\"", "1 Mi units", Timed([&lineTexts](int s) {
                   std::u16string result = ReplaceAll(lineTexts[s], u"\r\r\n", u"\r\n");
                   // Each 4-unit group shrinks to 3, so 1,048,576 units become 786,432. Dividing
                   // first is exact because the length is a multiple of 4.
                   if (result.size() != lineTexts[s].size() / 4 * 3 ||
                       result.compare(0, 3, u"a\r\n") != 0)
                     Fail("ReplaceAll gave an unexpected text");
                 })});
  // The whole text consists of separators, which must collapse into a single "/".
  std::array<std::u16string, 2> separatorRuns = {Repeat(u"\\/", kMi / 2), Repeat(u"\\/", 2 * kMi)};
  std::array<std::u16string, 2> paths;
  table.Measure({"ToForwardSlashes, one separator run", "1 Mi units",
                 Timed(
                     [&paths](int s) {
                       // Works in place, so the prepare step copies the run back before each
                       // timing; otherwise later runs would only see "/".
                       ToForwardSlashes(paths[s]);
                       if (paths[s] != u"/")
                         Fail("ToForwardSlashes gave an unexpected path");
                     },
                     [&](int s) { paths[s] = separatorRuns[s]; })});

  // 5. Searching, n = 1,000 files in ten folders.
  table.PrintHeader("Searching (FindFilesRecursive, \"*.txt\")");
  std::array<std::string, 2> trees = {temp / "tree-n", temp / "tree-4n"};
  for (int s = 0; s < 2; ++s)
    MakeFileTree(trees[s], 1000 * static_cast<int>(kScale[s]));
  table.Measure({"FindFilesRecursive, 10 folders", "1000 files", Timed([&trees](int s) {
                   // A new list for each run keeps the count checked below to this search alone.
                   std::vector<std::u16string> files;
                   FindFilesRecursive(files, Utf8ToUtf16(trees[s]), u"*.txt");
                   if (files.size() != 1000 * kScale[s])
                     Fail("FindFilesRecursive found " + std::to_string(files.size()) + " files");
                 })});

  table.PrintSummary();
  // Going over the memory budget only prints "no"; the result stays 0.
  std::printf("; memory within budget: %s\n", memory.Within() ? "yes" : "no");
  return 0;
}

} // namespace

int main() { return zop::bench::Main("foundation_bench", Run); }
