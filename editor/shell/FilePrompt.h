// Where zopEdit's file dialogs go. The program installs one that asks the user; tests
// install one that answers as scripted.
#pragma once

#include <string>

namespace zop {

class FilePrompt {
public:
  virtual ~FilePrompt() = default;
  // An existing file chosen in a dialog titled title; "" when the user cancels.
  virtual std::u16string ChooseExistingFile(const std::u16string& title) = 0;
};

// The Qt file dialog.
class QtFilePrompt final : public FilePrompt {
public:
  std::u16string ChooseExistingFile(const std::u16string& title) override;
};

} // namespace zop
