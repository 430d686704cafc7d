// A message sink for the tests of the file utilities: keeps every text it is shown and
// answers OK.
#pragma once

#include "foundation/MessageSink.h"

#include <string>
#include <vector>

namespace zop::test {

class FileMessageRecorder : public MessageSink {
public:
  MessageBoxResult ShowMessage(const std::u16string& text, MessageBoxType type) override {
    texts.push_back(text);
    types.push_back(type);
    return MessageBoxResult::Ok;
  }

  std::vector<std::u16string> texts;
  std::vector<MessageBoxType> types;
};

} // namespace zop::test
