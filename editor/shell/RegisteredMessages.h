// The messages zopEdit's windows send each other, as Qt events: one event type per message,
// registered once per process at first use. Events carry values (texts, a guarded
// document), never addresses. The news between zopEdit processes goes over the instance
// bus instead (InstanceBus.h); a cancel of zopGen is SIGUSR1.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <string_view>

namespace zop {

enum class RegisteredMessage : int {
  FileWatchNotifyFileModifiedOutside, // document: the changed file's; the watch waits for the answer
  FileWatchNotifyFileDeletedOutside,  // document: the deleted file's
  MarkDocumentForRefresh,
  DoAfterGenerationOnEditPaste,       // text: the generated text to paste
  DoAfterGenerationOpenGeneratedProject, // text: the new project's path
  DoAfterGenerationError,             // the message record (see CRegisteredEvent)
  DoAfterGenerationTerminate,
  UpdateProjectTreeState,
  ConfigurationPaneHeight,
  AddedRoboDokuFolder,
  SetActiveTab,
  MoveDivider,
  ConfigurationEditChanged,           // text: the combo box's edit text
  DoSaveConfiguration,                // text: the combo box's edit text
  DoAfterGenerationInsertGeneratedRoboFile, // text: the new robot file's path
  WordPadPrinterChanged,
  ShowStartPage,                      // text: "1" shown, "0" hidden
  LoadMRUList,
  Colorize,
  SetInitializeFlag,
  FindReplace,                        // the find dialog's notification
};

inline constexpr int kRegisteredMessageCount = static_cast<int>(RegisteredMessage::FindReplace) + 1;

// The cancel request to a running zopGen, which zopGen knows under this name.
inline constexpr char16_t kCancelGenerationName[] = u"CancelGeneration";

// The message's name, as the programs have always registered it ("commdlg_FindReplace" for
// FindReplace).
std::u16string_view RegisteredMessageName(RegisteredMessage message);
std::optional<RegisteredMessage> RegisteredMessageByName(std::u16string_view name);

// The event type of message: in Qt's user range, never 0, distinct for every message. The
// first call registers all of them. Throws std::runtime_error when Qt has no free type left.
QEvent::Type EventTypeOf(RegisteredMessage message);
// The message whose event type this is, if any.
std::optional<RegisteredMessage> RegisteredMessageOf(QEvent::Type type);

// What a registered message carries.
struct RegisteredPayload {
  std::u16string text;
  QPointer<QObject> document; // null once the document is gone
};

// A registered message. The generation error's message record travels in a class derived
// from this one, which adds the record by value.
class CRegisteredEvent : public QEvent {
public:
  explicit CRegisteredEvent(RegisteredMessage message, RegisteredPayload payload = {});

  RegisteredMessage Message() const { return message_; }
  const RegisteredPayload& Payload() const { return payload_; }

  CRegisteredEvent* clone() const override { return new CRegisteredEvent(*this); }

protected:
  CRegisteredEvent(const CRegisteredEvent&) = default;

private:
  RegisteredMessage message_;
  RegisteredPayload payload_;
};

// Queues the message for receiver; it runs from the receiver thread's event loop.
void PostRegisteredMessage(QObject* receiver, RegisteredMessage message, RegisteredPayload payload = {});
// Delivers the message at once and gives what the receiver's event() returned (QObject's
// own takes every user event, through customEvent).
bool SendRegisteredMessage(QObject* receiver, RegisteredMessage message, RegisteredPayload payload = {});

} // namespace zop
