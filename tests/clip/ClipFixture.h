// A zopClip started in a folder of its own: the macro list, the configuration and the
// macros' icons written by the real zopIcon, a recording message sink, a fake hand-off,
// a fixed 800 × 600 desktop and no real timer, lock or restart.
#pragma once

#include "clip/MacroHandOff.h"
#include "clip/MainFrame.h"
#include "clip/ZopClipApp.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zop::clip::test {

using zop::test::RecordingMessageSink;
using zop::test::TempDir;

// Records every call; ApplyMacro answers with result and notes whether the frame was
// shown meanwhile.
class FakeHandOff final : public MacroHandOff {
public:
  void Start() override { calls.push_back("start"); }
  void Stop() override { calls.push_back("stop"); }
  HandOffResult ApplyMacro(const std::u16string& macroPath) override {
    calls.push_back("apply " + std::string(macroPath.begin(), macroPath.end()));
    frameShownDuringAction = frame && frame->isVisible();
    return result;
  }
  void RunDeveloperDialog() override {
    calls.push_back("developer");
    frameShownDuringAction = frame && frame->isVisible();
  }
  void RestartSelf(const std::u16string& text) override {
    calls.push_back("restart " + std::string(text.begin(), text.end()));
  }

  std::vector<std::string> calls;
  HandOffResult result = HandOffResult::Done;
  const QWidget* frame = nullptr;
  bool frameShownDuringAction = true;
};

inline const QRect kTestDesktop(0, 0, 800, 600);

// Processes events until done() holds, for at most a generous limit; whether it held.
template <typename Done>
bool WaitFor(Done done, int milliseconds = 10000) {
  return QTest::qWaitFor(done, milliseconds);
}

class ClipFolder {
public:
  ClipFolder() { env_.Set("ZOP_INSTALL_DIR", dir_.path()); }

  const TempDir& Dir() const { return dir_; }
  std::u16string Path(const std::string& name = "") const { return dir_.utf16(name); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(dir_ / name).parent_path());
    zop::test::WriteBytes(dir_ / name, bytes);
  }
  std::string Read(const std::string& name) const { return zop::test::ReadBytes(dir_ / name); }

  // The icon zopIcon writes for a macro path, relative to the folder.
  void MakeIcon(const std::string& icoPath, const std::string& colour) const {
    std::filesystem::create_directories(std::filesystem::path(dir_ / icoPath).parent_path());
    const auto run = zop::test::RunShell(zop::test::kEndHungRun + zop::test::Quote(ZOPICON_PATH) + " " +
                                         zop::test::Quote(dir_ / icoPath) + " " + colour);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(dir_ / icoPath)) << icoPath;
  }

  // A setup whose seams the test keeps: messages, hand-off and restarts.
  ClipAppSetup Setup() {
    ClipAppSetup setup;
    setup.programFile = Path("zopClip");
    setup.programFolder = Path();
    setup.lockFolder = Path();
    auto sink = std::make_unique<RecordingMessageSink>();
    messages = sink.get();
    setup.sink = std::move(sink);
    setup.makeHandOff = [this](const HandOffServices&) {
      auto fake = std::make_unique<FakeHandOff>();
      handOff = fake.get();
      return fake;
    };
    setup.desktop = [] { return kTestDesktop; };
    setup.startProgram = [this](const std::u16string& program, const std::vector<std::u16string>& arguments) {
      started.push_back({program, arguments});
      return true;
    };
    setup.startPlacementTimer = false;
    setup.quit = [this](int code) { quits.push_back(code); };
    setup.watchSleep = false;
    return setup;
  }

  std::vector<std::u16string> MessageTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& message : messages->messages)
      texts.push_back(message.text);
    return texts;
  }

  RecordingMessageSink* messages = nullptr;
  FakeHandOff* handOff = nullptr;
  struct Start {
    std::u16string program;
    std::vector<std::u16string> arguments;
  };
  std::vector<Start> started;
  std::vector<int> quits; // the exit codes the app asked for

private:
  TempDir dir_;
  zop::test::ScopedEnvironment env_;
};

inline const std::string kTwoMacros =
    "\"Name\" \"Macro\"\r\n\"Upper case\" \"Macros/Upper/Upper.zop\"\n\n\"Sort lines\",\"Macros/Sort/Sort.zop\"\r";

// The frame reaches place; the failure names where it is.
inline testing::AssertionResult ReachesPlace(const QWidget& frame, QPoint place) {
  if (WaitFor([&] { return frame.pos() == place; }))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "at (" << frame.pos().x() << ", " << frame.pos().y() << "), not ("
                                     << place.x() << ", " << place.y() << ")";
}

} // namespace zop::clip::test
