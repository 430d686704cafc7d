// Folders made for output and run files: a path made absolute and created with its
// missing parents, and the folders made for one file, removed again unless it is kept.
#pragma once

#include <string>
#include <vector>

namespace zop {

class CVREntity;

// The folders made for one output file. Unless the file is kept they are removed again,
// newest first and only while empty, so a failed write leaves no folders behind.
class CreatedFolders {
public:
  CreatedFolders() = default;
  CreatedFolders(const CreatedFolders&) = delete;
  CreatedFolders& operator=(const CreatedFolders&) = delete;
  ~CreatedFolders();

  void Add(std::u16string folder) { folders_.push_back(std::move(folder)); }
  void Keep() { folders_.clear(); }

private:
  std::vector<std::u16string> folders_; // outermost first
};

// Makes a folder path absolute and creates the folder; false after reporting. created,
// when given, learns the folders made.
bool MakeAbsolutePath(CVREntity& entity, std::u16string& path, CreatedFolders* created = nullptr);

struct DirectoriesMade {
  bool ok = false;
  int error = 0; // errno of the failure
};
// Creates a folder and every missing parent; ok when it exists as a folder afterwards.
DirectoriesMade CreateDirectories(const std::u16string& path, CreatedFolders* created = nullptr);

} // namespace zop
