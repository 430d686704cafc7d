// CVariableZOPDirectory: a set of folders. The script gives one path text that may name
// several folders separated by ';'; resolving it yields the entries, absolute folder
// paths in the order of the path. Relative folders lie below the main script's folder,
// or, for a name such as Out:Sub, below every entry of the directory variable Out.
#pragma once

#include "variables/Variable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zop {

class CVariableZOPDirectory final : public CVariable {
public:
  // The entries of the directory variable named parentName; null (reported by the
  // lookup) when there is none.
  using ParentLookup = std::function<const std::vector<std::u16string>*(const std::u16string& parentName)>;

  explicit CVariableZOPDirectory(std::u16string name, std::u16string mainScriptFolder = {});

  // Resolves the folders and classifies the first entry: a file that opens as a zip
  // archive sets the archive flag; any other plain file (an empty one too) is reported as
  // a missing directory and still gives true; a missing folder is not reported (MKDIR
  // makes it later). False when the resolution fails.
  bool Prepare(CVariableOwner& user) override;
  // Copies the other directory's path, entries and archive flag; any other kind gives
  // its value as the path.
  bool AssignFrom(CVariable& other, LoopStack* loops) override;
  // Uses the other directory's path and entries; the archive flag stays this one's.
  void ShareValueOf(CVariable& other) override;
  // An empty path, resolved at once: the main script's folder is the one entry.
  void CreateValue() override;
  void DeleteValue() override;
  // No path, no entries, no archive.
  void ClearValue() override;
  // Sets only the shown text; the next GetValue rebuilds it from the entries.
  void SetValue(const std::u16string& text) override;
  // The entries joined with ';'.
  const std::u16string& GetValue() const override;

  // The folder of the main script, with its closing '/'. Until the path is set, the
  // directory stands for it.
  void SetDefaultFolder(std::u16string folder);
  const std::u16string& GetFolderPath() const;
  // Replaces the path; the entries follow at the next Prepare.
  void SetFolderPath(const std::u16string& path);
  const std::vector<std::u16string>& GetEntries() const;
  // The first entry is an archive file (classified by Prepare).
  bool IsArchive() const { return archive_; }

  // Rebuilds the entries from the path. False when a parent is missing, a full path
  // cannot be made (reported) or a qualified name ends with no entry.
  bool ResolveFolders(const ParentLookup& parentEntries);

private:
  std::u16string mainScriptFolder_;
  mutable std::u16string shown_;
  std::shared_ptr<std::u16string> path_;
  std::shared_ptr<std::vector<std::u16string>> entries_;
  bool archive_ = false;
};

} // namespace zop
