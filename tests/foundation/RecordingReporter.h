// A text-file reporter that records its calls, and a fixture that restores the
// process-wide run state around each test.
#pragma once

#include "foundation/RunState.h"
#include "foundation/TextFileReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zop::test {

struct ReporterCall {
  std::string what; // "CheckFileAccess", "ReportFileError", "OpenOutputFile"
  int id = 0; // the message id; for OpenOutputFile the error number
  std::wstring path;
  bool operator==(const ReporterCall&) const = default;
};

class RecordingReporter : public CTextFileReporter {
public:
  void CheckFileAccess(const std::wstring& path) override { calls.push_back({"CheckFileAccess", 0, path}); }
  void ReportFileError(int id, const std::wstring& path) override {
    calls.push_back({"ReportFileError", id, path});
  }
  void OpenOutputFile(const std::wstring& path, int error) override {
    calls.push_back({"OpenOutputFile", error, path});
  }

  std::vector<ReporterCall> calls;
};

struct StatCall {
  AccessKind kind;
  std::wstring path;
  bool operator==(const StatCall&) const = default;
};

// Records statistics calls and puts the run state back afterwards.
class RunStateFixture : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = TheRunState();
    TheRunState().fileStatHook = [this](AccessKind kind, const std::wstring& path) {
      stats.push_back({kind, path});
    };
  }
  void TearDown() override { TheRunState() = saved_; }

  std::vector<StatCall> stats;

private:
  RunState saved_;
};

inline void PrintTo(const ReporterCall& call, std::ostream* os) {
  *os << call.what << "(" << call.id << ", " << std::string(call.path.begin(), call.path.end()) << ")";
}

} // namespace zop::test
