// zopClip's message box: modal, titled "zopClip", above the always-on-top frame.
#pragma once

#include "foundation/MessageSink.h"

namespace zop::clip {

constexpr char16_t kClipTitle[] = u"zopClip";

class CClipMessageSink final : public MessageSink {
public:
  MessageBoxResult ShowMessage(const std::u16string& text, MessageBoxType type) override;
};

} // namespace zop::clip
