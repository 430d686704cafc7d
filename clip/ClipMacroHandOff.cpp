#include "clip/ClipMacroHandOff.h"

#include "clip/DeadlineLoop.h"
#include "clip/HandOffTexts.h"
#include "foundation/FullPath.h"
#include "foundation/MessageSink.h"
#include "foundation/SetCurrentDirectory.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <QCursor>
#include <QGuiApplication>

#include <utility>

namespace zop {
namespace {

// The wait cursor for the length of an action; a message ends it first.
class WaitCursor {
public:
  WaitCursor() { On(); }
  ~WaitCursor() { Off(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void On() {
    if (!on_)
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    on_ = true;
  }
  void Off() {
    if (on_)
      QGuiApplication::restoreOverrideCursor();
    on_ = false;
  }

private:
  bool on_ = false;
};

const std::u16string kTestArgument = u"TEST=no";
const std::u16string kOverwriteArgument = u"-zop_overwrite=yes";

} // namespace

ClipMacroHandOff::ClipMacroHandOff(HandOffParts parts, const HandOffServices& services, HandOffLimits limits)
    : parts_(std::move(parts)), messages_(services.messages), restart_(services.restart), limits_(limits) {}

ClipMacroHandOff::~ClipMacroHandOff() { Stop(); }

void ClipMacroHandOff::Start() {
  if (started_)
    return;
  started_ = true;
  parts_.tracker->Start();
  if (!parts_.tracker->FollowsOtherPrograms())
    Show(handoff_text::kWaylandSession);
}

void ClipMacroHandOff::Stop() {
  if (!started_ || stopped_)
    return;
  stopped_ = true;
  parts_.tracker->Stop(limits_.join);
}

bool ClipMacroHandOff::Ask(FocusRequest request) { return parts_.tracker->Request(request, limits_.request); }

void ClipMacroHandOff::Show(std::u16string_view text) {
  messages_.ShowMessage(std::u16string(text), MessageBoxType::Ok);
}

HandOffResult ClipMacroHandOff::ApplyMacro(const std::u16string& macroPath) {
  if (restarting_)
    return HandOffResult::Done;
  if (!parts_.tracker->FollowsOtherPrograms()) {
    Show(handoff_text::kWaylandSession);
    return HandOffResult::Done;
  }
  WaitCursor cursor;
  // Events are handled while the clipboard is awaited: a restart may come meanwhile
  // (resume from suspend), and then this action ends quietly.
  auto ask = [&](FocusRequest request) { return !restarting_ && Ask(request); };
  auto fail = [&](std::u16string_view text) {
    cursor.Off();
    if (restarting_)
      return HandOffResult::Done;
    Show(text);
    return HandOffResult::NotAnswered;
  };
  if (!ask(FocusRequest::SaveRectangle))
    return fail(handoff_text::kSaveRectangleTimedOut);
  if (!ask(FocusRequest::SetFocus))
    return fail(handoff_text::kFocusBeforeCopyTimedOut);

  parts_.keys->SendControlKey(ControlKey::Copy);
  bool copied = parts_.clipboard->WaitForClipboardUpdate();
  if (!copied && !restarting_) {
    // Nothing was selected: take the whole text.
    parts_.keys->SendControlKey(ControlKey::SelectAll);
    DeadlineLoop(parts_.clock ? *parts_.clock : systemClock_).Run(limits_.selectAllPause);
    if (!restarting_) {
      parts_.keys->SendControlKey(ControlKey::Copy);
      copied = parts_.clipboard->WaitForClipboardUpdate();
    }
  }
  if (!copied || restarting_)
    return HandOffResult::Done;

  if (!ask(FocusRequest::SetFocus))
    return fail(handoff_text::kFocusBeforeRunTimedOut);
  // No request is made while the generator runs: the worker is never held in the middle.
  const bool ran = RunMacroWithGenerator(macroPath);
  if (!ask(FocusRequest::SetFocus))
    return fail(handoff_text::kFocusAfterRunTimedOut);
  if (!ran)
    return HandOffResult::Done;
  if (!ask(FocusRequest::SetFocus))
    return fail(handoff_text::kFocusAfterRunTimedOut);
  if (!ask(FocusRequest::Paste))
    return fail(handoff_text::kPasteTimedOut);
  return HandOffResult::Done;
}

bool ClipMacroHandOff::RunMacroWithGenerator(const std::u16string& macroPath) {
  std::u16string program;
  if (!FindEnvironmentVariable(u"ZOP_ZOPGEN_EXE", program) || program.empty()) {
    Show(handoff_text::kGeneratorNotFound);
    return false;
  }
  std::u16string installFolder;
  if (!FindEnvironmentVariable(u"ZOP_INSTALL_DIR", installFolder) || installFolder.empty()) {
    Show(handoff_text::kInstallFolderMissing);
    return false;
  }
  // Only a path below the installation folder is run.
  std::u16string macro;
  if (!IsRelativePath(macroPath) || !GetFullPath(installFolder + u"/" + macroPath, macro))
    return false;

  const std::vector<std::u16string> arguments = {macro, kTestArgument, kOverwriteArgument};
  MacroRun run;
  {
    CSetCurrentDirectory inInstallFolder(installFolder);
    run = parts_.runner->Run(program, arguments);
  }
  if (!run.started) {
    const std::u16string command = program + u" \"" + macro + u"\" " + kTestArgument + u" " + kOverwriteArgument;
    Show(std::u16string(handoff_text::kStartFailedHead) + command + u"\nMessage=" + SystemErrorText(run.error) +
         u"\n\n");
    return false;
  }
  // The exit code does not matter: a run with errors is pasted like any other.
  return true;
}

void ClipMacroHandOff::RunDeveloperDialog() {
  // The worker needs no pause: no request is made while the dialog is open.
  if (parts_.developerDialog)
    parts_.developerDialog();
}

void ClipMacroHandOff::RestartSelf(const std::u16string& text) {
  // Once: a second reason (the palette after an action the first one broke off) finds
  // the new instance on its way.
  if (restarting_)
    return;
  restarting_ = true;
  messages_.ShowMessage(text, MessageBoxType::Ok);
  WaitCursor cursor;
  Stop();
  restart_.RestartProgram();
}

} // namespace zop
