// Where a program's message boxes go. The GUI programs install a box that asks the user;
// tests install one that records each message and answers as scripted.
#pragma once

#include <string>

namespace zop {

// The buttons of a box, by their Windows numbers.
enum class MessageBoxType : int {
  Ok = 0,
  OkCancel = 1,
  YesNoCancel = 3,
  YesNo = 4,
};

// The button the user chose, by its Windows number.
enum class MessageBoxResult : int {
  Ok = 1,
  Cancel = 2,
  Yes = 6,
  No = 7,
};

// Where a box appears: where the program places its boxes, or where the windowing system
// puts a new window.
enum class MessagePlacement : int {
  Placed = 0,
  Plain = 1,
};

class MessageSink {
public:
  virtual ~MessageSink() = default;
  // Shows text with the buttons of type, placed as the program places its boxes, and
  // waits for the answer.
  virtual MessageBoxResult ShowMessage(const std::u16string& text, MessageBoxType type) = 0;
  // The same without the placement; a sink that places nothing shows it as ShowMessage.
  virtual MessageBoxResult ShowPlainMessage(const std::u16string& text, MessageBoxType type) {
    return ShowMessage(text, type);
  }
};

} // namespace zop
