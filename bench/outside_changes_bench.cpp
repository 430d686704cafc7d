// The check of the open documents for files changed outside
// (COutsideChanges::CheckOpenDocumentsForChanges) with 50 and 200 open text documents, none
// of them changed: the growth of the time from n to 4n.
//
// Exits non-zero when a check asks a question or closes a document, or when the time grows
// by more than kLinearLimit from n to 4n.

#include "BenchHarness.h"
#include "editor/projects/ProjectLayer.h"
#include "editor/shell/EditorGroups.h"
#include "editor/shell/OutsideChanges.h"
#include "editor/shell/ReloadPrompt.h"

#include <QApplication>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace zop;
using namespace zop::bench;

constexpr std::array<int, 2> kDocuments = {50, 200};
// Checks per timed run, so that a run takes a measurable time.
constexpr int kChecksPerRun = 20;

class CountingPrompt final : public ReloadPrompt {
public:
  ReloadAnswer AskReload(QWidget*, const std::u16string&) override {
    ++questions;
    return ReloadAnswer::NoForAll;
  }
  int questions = 0;
};

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A project with count open text documents of its own files.
struct OpenProject {
  CProjectLayer projects;
  CountingPrompt* prompt = nullptr;
  EditorGroups groups{projects};
  COutsideChanges outside{groups, projects};

  OpenProject(const TempFolder& folder, int count) {
    auto owned = std::make_unique<CountingPrompt>();
    prompt = owned.get();
    projects.SetReloadPrompt(std::move(owned));
    for (int i = 0; i < count; ++i) {
      const std::string path = folder / ("doc" + std::to_string(count) + "_" + std::to_string(i) + ".zop");
      std::ofstream(path, std::ios::binary) << "{ZOP:MAIN}\r\nline " << i << "\r\n";
      std::unique_ptr<EditorDocument> document = projects.Templates()->OpenTextDocument(Utf16(path));
      if (!document)
        Fail("a document did not open");
      groups.AddDocument(std::move(document), i % 2 ? NodeKind::Type : NodeKind::Main);
    }
  }

  double CheckMs() {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kChecksPerRun; ++i)
      outside.CheckOpenDocumentsForChanges();
    const double ms = MsSince(start);
    if (prompt->questions != 0 || groups.CountOpenTabs() != static_cast<int>(groups.Frames().size()))
      Fail("an unchanged document was asked about or closed");
    return ms;
  }
};

int Run() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "outside_changes_bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);

  TempFolder folder;
  std::array<std::unique_ptr<OpenProject>, 2> projects;
  for (std::size_t s = 0; s < kDocuments.size(); ++s)
    projects[s] = std::make_unique<OpenProject>(folder, kDocuments[s]);

  ScalingTable table(8);
  table.PrintHeader("Checking the open documents for changes outside, none changed");
  const Timing timing = table.Measure(
      {"CheckOpenDocumentsForChanges x" + std::to_string(kChecksPerRun), "50 docs",
       [&](int s) { return projects[static_cast<std::size_t>(s)]->CheckMs(); }});
  table.PrintSummary();
  std::printf("\n");
  std::fflush(stdout);
  return timing.Linear() ? 0 : 1;
}

} // namespace

int main() { return zop::bench::Main("outside_changes_bench", Run); }
