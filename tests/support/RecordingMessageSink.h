// A message sink for tests: records every box and answers from a script, then with the
// first button of the box.
#pragma once

#include "foundation/MessageSink.h"

#include <deque>
#include <string>
#include <vector>

namespace zop::test {

struct RecordedMessage {
  std::u16string text;
  MessageBoxType type = MessageBoxType::Ok;
  MessagePlacement placement = MessagePlacement::Placed;
};

class RecordingMessageSink final : public MessageSink {
public:
  MessageBoxResult ShowMessage(const std::u16string& text, MessageBoxType type) override {
    return Record(text, type, MessagePlacement::Placed);
  }
  MessageBoxResult ShowPlainMessage(const std::u16string& text, MessageBoxType type) override {
    return Record(text, type, MessagePlacement::Plain);
  }

  std::vector<RecordedMessage> messages;
  // Taken one per box, front first.
  std::deque<MessageBoxResult> answers;

private:
  MessageBoxResult Record(const std::u16string& text, MessageBoxType type, MessagePlacement placement) {
    messages.push_back({text, type, placement});
    if (!answers.empty()) {
      const MessageBoxResult answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return type == MessageBoxType::YesNo || type == MessageBoxType::YesNoCancel ? MessageBoxResult::Yes
                                                                                 : MessageBoxResult::Ok;
  }
};

} // namespace zop::test
