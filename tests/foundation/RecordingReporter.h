// A text-file reporter that records its calls, and a fixture that runs each test with the
// generator's way with text files and puts the previous settings back.
#pragma once

#include "foundation/TextFileReporter.h"
#include "foundation/TextFileSettings.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zop::test {

struct ReporterCall {
  std::string what; // "CheckFileAccess", "ReportFileFailure", "OpenOutputFile"
  int id = 0; // the TextFileFailure; for OpenOutputFile the error number
  std::u16string path;
  int error = 0; // the error number of CheckFileAccess and ReportFileFailure
  bool operator==(const ReporterCall&) const = default;
};

class RecordingReporter : public CTextFileReporter {
public:
  void CheckFileAccess(const std::u16string& path, int error) override {
    calls.push_back({"CheckFileAccess", 0, path, error});
  }
  void ReportFileFailure(TextFileFailure failure, const std::u16string& path, int error) override {
    calls.push_back({"ReportFileFailure", static_cast<int>(failure), path, error});
  }
  void OpenOutputFile(const std::u16string& path, int error) override {
    calls.push_back({"OpenOutputFile", error, path});
  }

  std::vector<ReporterCall> calls;
};

struct StatCall {
  AccessKind kind;
  std::u16string path;
  bool operator==(const StatCall&) const = default;
};

// The generator's policy with statistics recorded in stats; cancelled makes the writers
// give up.
class TextFileFixture : public ::testing::Test {
protected:
  void SetUp() override {
    TextFileSettings settings;
    settings.policy = TextFilePolicy::Generator;
    settings.fileStat = [this](AccessKind kind, const std::u16string& path) { stats.push_back({kind, path}); };
    settings.cancelRequested = [this] { return cancelled; };
    saved_ = InstallTextFileSettings(std::move(settings));
  }
  void TearDown() override { InstallTextFileSettings(std::move(saved_)); }

  // Changes the policy for the rest of the test.
  void SetPolicy(TextFilePolicy policy) {
    TextFileSettings settings = TheTextFileSettings();
    settings.policy = policy;
    InstallTextFileSettings(std::move(settings));
  }

  std::vector<StatCall> stats;
  bool cancelled = false;

private:
  TextFileSettings saved_;
};

inline void PrintTo(const ReporterCall& call, std::ostream* os) {
  *os << call.what << "(" << call.id << ", " << std::string(call.path.begin(), call.path.end()) << ", "
      << call.error << ")";
}

} // namespace zop::test
