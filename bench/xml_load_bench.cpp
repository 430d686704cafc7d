// Loading robot files of 4 MiB and 16 MiB with CXmlDocumentWrapper::Load: the growth of
// the time from n to 4n, and the peak memory a load adds, measured in a child of its own.
//
// Exits non-zero when a load fails, when the time grows by more than kLinearLimit from n to
// 4n, or when a load's peak memory grows by more than kMemoryLimit times the file size.

#include "BenchHarness.h"
#include "editor/shell/XmlDocumentWrapper.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace zop;
using namespace zop::bench;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::array<std::size_t, 2> kSizes = {4 * kMiB, 16 * kMiB};
constexpr double kMemoryLimit = 12.0;

// A robot file as zopEdit writes it, with configurations of eight arguments each until it
// holds size bytes at least.
std::string RobotText(std::size_t size) {
  std::string text = "<?xml version = \"1.0\" encoding = \"Windows - 1252\"?>\r\n"
                     "<zopRobo version = \"1.0.0\" name = \"Bench\">\r\n"
                     "\t<main name = \"MAIN\" path = \"main.zop\"/>\r\n";
  text.reserve(size + 4096);
  for (int config = 0; text.size() < size; ++config) {
    const std::string number = std::to_string(config);
    text += "\t<config name = \"Config " + number + "\" cycletime = \"0\" active = \"no\">\r\n";
    for (int argument = 0; argument < 8; ++argument)
      text += "\t\t<argument name = \"arg" + std::to_string(argument) + "\" value = \"%CD%/out/file_" + number +
              ".txt &amp; more\"/>\r\n";
    text += "\t</config>\r\n";
  }
  return text + "</zopRobo>";
}

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void CheckLoaded(const CXmlDocumentWrapper& document, bool loaded) {
  if (!loaded || document.GetRootNode().GetName() != u"zopRobo")
    Fail("the robot file did not load");
}

double LoadMs(const std::string& path) {
  CXmlDocumentWrapper document;
  const Clock::time_point start = Clock::now();
  const bool loaded = document.Load(Utf16(path));
  const double ms = MsSince(start);
  CheckLoaded(document, loaded);
  return ms;
}

// The process's peak resident memory so far.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  Fail("no VmHWM in /proc/self/status");
}

// The peak memory one load adds, in a child whose peak is reset to what it holds now.
long LoadGrowthKiB(const std::string& path) {
  return InChild<long>([&] {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = ResidentKiB();
    if (PeakKiB() > before + 1024)
      Fail("the peak resident memory could not be reset");
    CXmlDocumentWrapper document;
    CheckLoaded(document, document.Load(Utf16(path)));
    return PeakKiB() - before;
  });
}

int Run() {
  TempFolder folder;
  std::array<std::string, 2> paths;
  std::array<std::size_t, 2> bytes;
  for (std::size_t s = 0; s < kSizes.size(); ++s) {
    const std::string text = RobotText(kSizes[s]);
    paths[s] = folder / ("robot" + std::to_string(s) + ".xml");
    std::ofstream(paths[s], std::ios::binary) << text;
    bytes[s] = text.size();
  }

  // Memory first: the loads timed later would leave freed but resident heap behind, which
  // a child's load would reuse.

  std::printf("\nPeak memory a load adds (limit %.0f times the file)\n", kMemoryLimit);
  std::printf("  %-8s %12s %14s %8s  %s\n", "file", "bytes", "growth KiB", "times", "within");
  bool memoryWithin = true;
  for (std::size_t s = 0; s < kSizes.size(); ++s) {
    const long growthKiB = LoadGrowthKiB(paths[s]);
    const double times = static_cast<double>(growthKiB) * 1024.0 / static_cast<double>(bytes[s]);
    const bool within = times <= kMemoryLimit;
    memoryWithin = memoryWithin && within;
    std::printf("  %-8s %12zu %14ld %8.2f  %s\n", s == 0 ? "4 MiB" : "16 MiB", bytes[s], growthKiB, times,
                within ? "yes" : "no");
  }

  ScalingTable table(8);
  table.PrintHeader("Loading a robot file (CXmlDocumentWrapper::Load)");
  const Timing timing = table.Measure({"Load", "4 MiB", [&](int s) { return LoadMs(paths[s]); }});
  table.PrintSummary();
  std::printf("; memory %s\n", memoryWithin ? "within its limit" : "over its limit");
  std::fflush(stdout);
  return timing.Linear() && memoryWithin ? 0 : 1;
}

} // namespace

int main() { return zop::bench::Main("xml_load_bench", Run); }
