// Where zopEdit's file dialogs go. The program installs one that asks the user; tests
// install one that answers as scripted.
#pragma once

#include <string>
#include <vector>

namespace zop {

// Option flags of a file dialog, valued as the Windows dialog's.
inline constexpr int kOfnOverwritePrompt = 0x2;
inline constexpr int kOfnHideReadOnly = 0x4;
inline constexpr int kOfnExtensionDifferent = 0x400;
inline constexpr int kOfnFileMustExist = 0x1000;

enum class FileDialogMode { Open, Save };

// A file dialog with a filter list.
struct FileDialogRequest {
  FileDialogMode mode = FileDialogMode::Open;
  std::u16string title;
  std::u16string folder;               // where the dialog starts
  std::u16string fileName;             // the name proposed
  std::vector<std::u16string> filters; // in QFileDialog form: "TYPE Files (*.zdt)"
  int selectedFilter = 0;              // index into filters
  std::u16string defaultSuffix;        // added to a name without extension; no dot
  int flags = 0;                       // kOfn... values
};

struct FileDialogAnswer {
  bool accepted = false;
  std::u16string path;  // the chosen path; when cancelled the name proposed
  int filter = 0;       // index of the filter selected at the end
};

class FilePrompt {
public:
  virtual ~FilePrompt() = default;
  // An existing file chosen in a dialog titled title; "" when the user cancels.
  virtual std::u16string ChooseExistingFile(const std::u16string& title) = 0;
  // A file named in the dialog; this default cancels at once.
  virtual FileDialogAnswer ChooseFile(const FileDialogRequest& request);
};

// The Qt file dialog, not the platform's own, so the filters and start folder hold.
class QtFilePrompt final : public FilePrompt {
public:
  std::u16string ChooseExistingFile(const std::u16string& title) override;
  FileDialogAnswer ChooseFile(const FileDialogRequest& request) override;
};

} // namespace zop
