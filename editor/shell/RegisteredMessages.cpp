#include "editor/shell/RegisteredMessages.h"

#include <QCoreApplication>

#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

namespace zop {
namespace {

constexpr std::array<std::u16string_view, kRegisteredMessageCount> kNames{
    u"FileWatchNotifyFileModifiedOutside",
    u"FileWatchNotifyFileDEletedOutside",
    u"MarkDocumentForRefresh",
    u"m_msgDoAfterGeneration_OnEditPaste",
    u"m_msgDoAfterGeneration_OpenGeneratedProject",
    u"m_msgDoAfterGenerationError",
    u"m_msgDoAfterGenerationTerminate",
    u"UpdateProjectTreeState",
    u"ConfigurationPaneHeight",
    u"AddedRoboDokuFolder",
    u"SetActiveTab",
    u"MoveDivider",
    u"ConfigurationEditChanged",
    u"DoSaveConfiguration",
    u"m_msgDoAfterGeneration_InsertGeneratedRoboFile",
    u"WordPadPrinterChanged",
    u"ShowStartPage",
    u"LoadMRUList",
    u"Colorize",
    u"SetInitializeFlag",
    u"commdlg_FindReplace",
};

using EventTypes = std::array<QEvent::Type, kRegisteredMessageCount>;

EventTypes RegisterAll() {
  EventTypes types{};
  for (std::size_t index = 0; index < types.size(); ++index) {
    const int type = QEvent::registerEventType();
    if (type < QEvent::User || type > QEvent::MaxUser)
      throw std::runtime_error("no free Qt event type for the message " +
                               std::string(kNames[index].begin(), kNames[index].end()));
    types[index] = static_cast<QEvent::Type>(type);
  }
  return types;
}

// The types are a fact of the process: Qt hands each out once.
const EventTypes& Types() {
  static const EventTypes types = RegisterAll();
  return types;
}

} // namespace

std::u16string_view RegisteredMessageName(RegisteredMessage message) {
  return kNames.at(static_cast<std::size_t>(message));
}

std::optional<RegisteredMessage> RegisteredMessageByName(std::u16string_view name) {
  for (std::size_t index = 0; index < kNames.size(); ++index)
    if (kNames[index] == name)
      return static_cast<RegisteredMessage>(index);
  return std::nullopt;
}

QEvent::Type EventTypeOf(RegisteredMessage message) { return Types().at(static_cast<std::size_t>(message)); }

std::optional<RegisteredMessage> RegisteredMessageOf(QEvent::Type type) {
  const EventTypes& types = Types();
  for (std::size_t index = 0; index < types.size(); ++index)
    if (types[index] == type)
      return static_cast<RegisteredMessage>(index);
  return std::nullopt;
}

CRegisteredEvent::CRegisteredEvent(RegisteredMessage message, RegisteredPayload payload)
    : QEvent(EventTypeOf(message)), message_(message), payload_(std::move(payload)) {}

void PostRegisteredMessage(QObject* receiver, RegisteredMessage message, RegisteredPayload payload) {
  auto event = std::make_unique<CRegisteredEvent>(message, std::move(payload));
  // postEvent takes the event over, also when it drops it.
  QCoreApplication::postEvent(receiver, event.release());
}

bool SendRegisteredMessage(QObject* receiver, RegisteredMessage message, RegisteredPayload payload) {
  CRegisteredEvent event(message, std::move(payload));
  return QCoreApplication::sendEvent(receiver, &event);
}

} // namespace zop
