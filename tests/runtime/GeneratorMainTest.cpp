#include "foundation/Text16.h"
#include "platform/Process.h"
#include "platform/StandardOutput.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/GeneratorMain.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/RunProgram.h"
#include "tests/support/Text.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zop {
namespace {

using test::ChildResult;
using test::RunInChild;

TEST(GeneratorMain, ParentRecognition) {
  struct Case {
    const char16_t* path;
    bool editor, visualizer, shell;
  };
  const Case cases[] = {
      {u"/opt/zop/zopEdit", true, false, false},     {u"/x/zopRobo.exe", true, false, false},
      {u"/x/xzopEdit", true, false, false},          {u"/x/ZOPEDIT", false, false, false},
      {u"/x/zopEditor", false, false, false},        {u"/x/zopVisualizer", false, true, false},
      {u"/usr/bin/bash", false, false, true},        {u"/bin/dash", false, false, true},
      {u"/bin/rbash", false, false, false},          {u"", false, false, false},
  };
  RunState saved = TheRunState();
  for (const Case& c : cases) {
    RecognizeParent(c.path);
    EXPECT_EQ(TheRunState().ParentIsEditor, c.editor) << std::u16string(c.path).size();
    EXPECT_EQ(TheRunState().ParentIsVisualizer, c.visualizer);
    EXPECT_EQ(TheRunState().ParentIsCommandShell, c.shell);
  }
  TheRunState() = saved;
}

// Cancel requests arrive while the run reports its own messages, and each look between
// two of them reports the requests that came: every record stays whole (a write cut by
// the signal goes on) and every report is counted.
TEST(GeneratorMain, CancelRequestsDuringManyMessages) {
  constexpr int kMessages = 10000;
  int signalsSent = 0;
  ChildResult run = RunInChild(
      [] {
        InstallCancelSignalHandler();
        SetStandardOutputMode(true);
        TheOutputState().recordMode = true;
        InitMessageParameters();
        MessageLocation location;
        location.entityName = u"/p/main.zop";
        location.lineNumber = 3;
        location.entityKind = 0;
        location.name = u"x";
        for (int i = 0; i < kMessages; ++i) {
          CMessage message(msg::ERR_DECL_SCRIPT_VAR_5, location);
          message.Report();
          CancelRequested();
        }
        std::lock_guard<std::recursive_mutex> lock(MessageLock());
        TheMessageState().cancelReportsOff = true;
        WriteConsoleColored(u"count=" + ToText(TheMessageState().ErrorCount), kColourWhite);
        return 0;
      },
      [&](pid_t child) {
        if (signalsSent < 100 && ::kill(child, SIGUSR1) == 0)
          ++signalsSent;
      });
  ASSERT_EQ(run.exitCode, 0);
  std::vector<test::Record> records;
  ASSERT_TRUE(test::ParseRecords(test::DecodeUtf16Le(run.output), records));
  int scripts = 0, cancels = 0;
  for (const test::Record& record : records) {
    if (record.fields[3] == u"-600305") {
      ++scripts;
      EXPECT_NE(record.text.find(u"Variable x not declared"), std::u16string::npos);
    } else if (record.fields[3] == u"-100204") {
      ++cancels;
      EXPECT_EQ(record.fields[6], u"<ENTITYNAME>");
      EXPECT_EQ(record.fields[7], u"0");
      EXPECT_EQ(record.fields[8], u"-2");
    }
  }
  EXPECT_EQ(scripts, kMessages);
  EXPECT_GE(cancels, 1);
  EXPECT_EQ(records.back().text, u"count=" + ToText(kMessages + cancels));
}

} // namespace
} // namespace zop
