// Synthetic Ctrl+letter keys into whatever window has the keyboard focus.
#pragma once

namespace zop {

enum class ControlKey {
  Copy,      // Ctrl+C
  SelectAll, // Ctrl+A
  Paste,     // Ctrl+V
};

class KeySender {
public:
  virtual ~KeySender() = default;
  // Ctrl down, the letter down and up, Ctrl up; true when the last of the four was sent.
  virtual bool SendControlKey(ControlKey key) = 0;
};

} // namespace zop
