// The project document, for now the smallest one: the project file checked as zopEdit's
// XML, its text kept to be written back, and the active robot file. Opening names the
// project first in the recent list and as the last project; closing ends a running
// generation.
#pragma once

#include "editor/projects/PaneWorkspace.h"
#include "foundation/TextFileBase.h"

#include <optional>
#include <string>

namespace zop {

class CzopEditApp;

inline constexpr int kTextNoValidProjectFile = 33069; // "%1\n ist keine gültige zopEdit Projektdatei."

class CzopEditWorkspaceDoc {
public:
  // app shows the messages and keeps the recent list; it must outlive the document.
  explicit CzopEditWorkspaceDoc(CzopEditApp& app) : app_(app) {}

  // Reads the project file; false after a box says why (the file's problem, or 33069 for
  // text that is no XML, whose root is not "zopEdit" or whose version zopEdit cannot read).
  bool OnOpenDocument(const std::u16string& path);
  // Writes the text that was read to path, whole or not at all.
  bool OnSaveDocument(const std::u16string& path);
  // A running generation is ended (the cancel request, SIGKILL after half a second).
  void OnCloseDocument();

  std::u16string GetProjectPath() const { return path_; }
  // Drive and folder, "/" form with its trailing "/".
  std::u16string GetProjectFolder() const { return folder_; }
  // The file's name with its extension.
  std::u16string GetTitle() const { return title_; }
  // Changes the file does not hold yet; none after reading or writing it.
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified) { modified_ = modified; }
  // The robot file that is active: the first of the ROBO group marked active="yes", else
  // its last one; null when the group holds none.
  const CWSFileItem* GetActiveRobotItem() const { return activeRobot_ ? &*activeRobot_ : nullptr; }

private:
  CzopEditApp& app_;
  std::u16string path_, folder_, title_;
  std::u16string text_;
  TextEncoding encoding_ = TextEncoding::Utf8;
  bool byteOrderMark_ = false;
  bool modified_ = false;
  std::optional<CWSFileItem> activeRobot_;
};

} // namespace zop
