#include "editor/shell/RegisteredMessages.h"

#include <QCoreApplication>
#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace zop {
namespace {

TEST(RegisteredMessagesTest, EveryMessageHasItsOwnUserEventType) {
  std::set<int> types;
  for (int index = 0; index < kRegisteredMessageCount; ++index) {
    const auto message = static_cast<RegisteredMessage>(index);
    const QEvent::Type type = EventTypeOf(message);
    EXPECT_GE(type, QEvent::User) << index;
    EXPECT_LE(type, QEvent::MaxUser) << index;
    EXPECT_TRUE(types.insert(type).second) << index;
    EXPECT_EQ(RegisteredMessageOf(type), message) << index;
    EXPECT_EQ(RegisteredMessageByName(RegisteredMessageName(message)), message) << index;
  }
  EXPECT_EQ(RegisteredMessageName(RegisteredMessage::FileWatchNotifyFileDeletedOutside),
            u"FileWatchNotifyFileDEletedOutside");
  EXPECT_EQ(RegisteredMessageName(RegisteredMessage::FindReplace), u"commdlg_FindReplace");
  // Neither is an event of zopEdit: one is a signal to zopGen, the other has no sender.
  EXPECT_EQ(RegisteredMessageByName(kCancelGenerationName), std::nullopt);
  EXPECT_EQ(RegisteredMessageByName(u"AppendOutputString"), std::nullopt);
  EXPECT_EQ(RegisteredMessageOf(QEvent::User), std::nullopt);
}

// Keeps what the registered events that reach it carry.
class Receiver : public QObject {
public:
  struct Received {
    RegisteredMessage message;
    std::u16string text;
    QObject* document;
  };
  std::vector<Received> received;

  bool event(QEvent* event) override {
    if (!RegisteredMessageOf(event->type()))
      return QObject::event(event);
    const auto& registered = static_cast<const CRegisteredEvent&>(*event);
    received.push_back({registered.Message(), registered.Payload().text, registered.Payload().document.data()});
    return true;
  }
};

TEST(RegisteredMessagesTest, APostedEventArrivesWithItsValues) {
  Receiver receiver;
  auto document = std::make_unique<QObject>();
  auto gone = std::make_unique<QObject>();
  std::u16string text = u"C:/Projekte/Äpfel.zopEdit";

  PostRegisteredMessage(&receiver, RegisteredMessage::DoAfterGenerationOpenGeneratedProject, {text, nullptr});
  PostRegisteredMessage(&receiver, RegisteredMessage::FileWatchNotifyFileModifiedOutside, {{}, document.get()});
  PostRegisteredMessage(&receiver, RegisteredMessage::FileWatchNotifyFileDeletedOutside, {{}, gone.get()});
  // The sender's text and a document closed before delivery change nothing that arrives.
  text.clear();
  gone.reset();
  EXPECT_TRUE(receiver.received.empty());
  QCoreApplication::sendPostedEvents(&receiver);

  ASSERT_EQ(receiver.received.size(), 3u);
  EXPECT_EQ(receiver.received[0].message, RegisteredMessage::DoAfterGenerationOpenGeneratedProject);
  EXPECT_EQ(receiver.received[0].text, u"C:/Projekte/Äpfel.zopEdit");
  EXPECT_EQ(receiver.received[1].message, RegisteredMessage::FileWatchNotifyFileModifiedOutside);
  EXPECT_EQ(receiver.received[1].document, document.get());
  EXPECT_EQ(receiver.received[2].message, RegisteredMessage::FileWatchNotifyFileDeletedOutside);
  EXPECT_EQ(receiver.received[2].document, nullptr);
}

TEST(RegisteredMessagesTest, ASentEventIsHandledAtOnce) {
  Receiver receiver;
  EXPECT_TRUE(SendRegisteredMessage(&receiver, RegisteredMessage::ConfigurationEditChanged, {u"Release", nullptr}));
  ASSERT_EQ(receiver.received.size(), 1u);
  EXPECT_EQ(receiver.received[0].message, RegisteredMessage::ConfigurationEditChanged);
  EXPECT_EQ(receiver.received[0].text, u"Release");
}

} // namespace
} // namespace zop
