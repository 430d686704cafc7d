// zopEdit started in this process with a project of one robot: p/p.zopEdit, its robot
// p/r.zopRobo and the robot's MAIN script in p/. The program folder is the build's bin/
// (the real zopGen) or a folder of the test's where zopGen is the test child.
#pragma once

#include "editor/projects/GenerationDoc.h"
#include "editor/shell/CommandRegistry.h"
#include "editor/shell/PaneGeneration.h"
#include "editor/shell/RegisteredMessages.h"
#include "tests/editor/projects/StartedApp.h"
#include "tests/support/Text.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zop::test {

// Counts the events of one registered message that reach an object.
class MessageCounter final : public QObject {
public:
  explicit MessageCounter(RegisteredMessage message) : type_(EventTypeOf(message)) {}
  int count = 0;
  std::vector<std::u16string> texts;
  std::function<void()> onMessage; // runs as each message arrives

protected:
  bool event(QEvent* event) override {
    if (event->type() != type_)
      return QObject::event(event);
    ++count;
    if (const auto* registered = dynamic_cast<const CRegisteredEvent*>(event))
      texts.push_back(registered->Payload().text);
    if (onMessage)
      onMessage();
    return true;
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_)
      ++count;
    return false;
  }

private:
  QEvent::Type type_;
};

struct RobotConfiguration {
  std::string name;
  std::string active; // "yes" or "no"
  std::vector<std::pair<std::string, std::string>> arguments;
};

class Launch : public testing::Test {
protected:
  // zopEdit goes while the test's own members are there for what its end calls.
  void TearDown() override {
    zopEdit.reset();
    ::unsetenv("ZOP_LAUNCH_CHILD");
  }

  // zopEdit with the real zopGen.
  void StartWithZopGen() { Start(ZOPGEN_BIN_DIR); }
  // zopEdit whose zopGen is the test child in mode ("ignore", "exit3").
  void StartWithChild(const char* mode) {
    std::filesystem::create_directories(temp / "child");
    std::filesystem::create_symlink(LAUNCH_CHILD_PATH, temp / "child/zopGen");
    ::setenv("ZOP_LAUNCH_CHILD", mode, 1);
    Start(temp / "child/");
  }
  void Start(const std::string& programFolder, const std::function<void(AppSetup&)>& adjust = {}) {
    zopEdit = std::make_unique<StartedApp>(temp, programFolder, ZOPGEN_BIN_DIR, adjust);
    ASSERT_TRUE(zopEdit->started);
    zopEdit->Frame().installEventFilter(&terminates);
  }

  // The project with robot configurations and a MAIN script; opened.
  void OpenProject(const std::string& mainText, const std::vector<RobotConfiguration>& configurations) {
    std::filesystem::create_directories(temp / "p");
    WriteBytes(temp / "p/main.zop", mainText);
    std::string robot = "<?xml version = \"1.0\" encoding = \"Windows - 1252\"?>\r\n"
                        "<zopRobo version = \"1.0.0\" name = \"r\">\r\n"
                        "\t<main name = \"main\" path = \"main.zop\"/>\r\n";
    for (const RobotConfiguration& configuration : configurations) {
      robot += "\t<config name = \"" + configuration.name + "\" cycletime = \"0\" active = \"" +
               configuration.active + "\">\r\n";
      for (const auto& [name, value] : configuration.arguments)
        robot += "\t\t<argument name = \"" + name + "\" value = \"" + value + "\"/>\r\n";
      robot += "\t</config>\r\n";
    }
    WriteBytes(temp / "p/r.zopRobo", robot + "</zopRobo>");
    std::string project = "<zopEdit version=\"3.0.0\" name=\"p.zopEdit\">\r\n\t<Workspace>\r\n";
    for (const char* group : {"MAIN", "SCRIPT", "PATTERN", "INPUT", "TYPE", "OUTPUT", "ROBO", "DOCU"}) {
      project += std::string("\t\t<Folder name=\"") + group + "\" lastpath=\".\">\r\n";
      if (std::string(group) == "MAIN")
        project += "\t\t\t<File name=\"main.zop\" path=\".\"/>\r\n";
      if (std::string(group) == "ROBO")
        project += "\t\t\t<File name=\"r.zopRobo\" path=\".\" active=\"yes\"/>\r\n";
      project += "\t\t</Folder>\r\n";
    }
    WriteBytes(temp / "p/p.zopEdit", project + "\t</Workspace>\r\n</zopEdit>");
    zopEdit->layer->OnCloseDocument(); // one process holds one project
    ASSERT_TRUE(zopEdit->layer->OpenProject(App(), temp.utf16("p/p.zopEdit")));
  }
  // A script that runs until the test ends it (the child does not read it).
  void OpenProjectForChild() { OpenProject("child", {{"c", "yes", {}}}); }

  CzopEditApp& App() { return *zopEdit->app; }
  CMainFrame& Frame() { return zopEdit->Frame(); }
  RecordingMessageSink& Boxes() { return *zopEdit->boxes; }
  CPaneGeneration& Pane() { return *App().GenerationPane(); }
  CGenerationView* View() { return qobject_cast<CGenerationView*>(Pane().HostedView()); }
  std::u16string ViewText() { return View() ? View()->Text() : u""; }

  // The action's state after its update rule ran.
  bool Enabled(int command) {
    Frame().Commands().Update(command);
    const QAction* action = Frame().Commands().Find(command);
    return action && action->isEnabled();
  }

  // Runs the event loop until done() or 30 s have passed.
  static bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
  }
  bool WaitForText(const std::u16string& text) {
    return WaitFor([&] { return ViewText().find(text) != std::u16string::npos; });
  }
  // The run's end reached the frame, and whatever was queued behind it ran too.
  bool WaitForTerminate(int count = 1) {
    const bool reached = WaitFor([&] { return terminates.count >= count; });
    QCoreApplication::processEvents();
    return reached;
  }
  static int Count(const std::u16string& text, const std::u16string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::u16string::npos; at = text.find(part, at + part.size()))
      ++count;
    return count;
  }

  TempDir temp;
  std::unique_ptr<StartedApp> zopEdit;
  MessageCounter terminates{RegisteredMessage::DoAfterGenerationTerminate};
};

} // namespace zop::test
