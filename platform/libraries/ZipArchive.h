// Zip archives through libzip: classify a file, list its members, extract one member, add
// or replace one member. Every call opens the archive, finishes its work and closes it
// again, so a result says what the archive on disk holds.
//
// Member names travel as UTF-16 in '/' form; '\' in a name counts as '/'. A name that is
// absolute ("/x", "\x", "C:x") or holds a ".." component is refused: listing skips it,
// extracting or adding it gives RefusedName.
#pragma once

#include <string>
#include <vector>

namespace zop {

class ZipLibrary;

enum class ZipStatus {
  Done,
  RefusedName,    // the member name is absolute or climbs out with ".."
  MissingMember,  // no file member of that name
  ReadOnly,       // the archive file has no write bit; it was not touched
  Failed,         // libzip (or the file system around it) failed; detail says why
};

struct ZipResult {
  ZipStatus status = ZipStatus::Done;
  std::u16string detail; // libzip's or the system's reason for Failed
  bool ok() const { return status == ZipStatus::Done; }
};

struct ZipEntry {
  std::u16string name; // relative to the archive root, '/' form, no trailing '/'
  bool isFolder = false;
};

struct ZipListing {
  ZipResult result;
  // Each folder's items in byte order of their names, a folder's members right after
  // the folder itself. Folders come from entries ending in '/' and from name prefixes.
  std::vector<ZipEntry> entries;
};

struct ZipLookup {
  ZipResult result;
  std::u16string name; // the member as stored, in '/' form
};

class ZipArchive {
public:
  // Works through library, which outlives this; null stands for the process's libzip,
  // loaded by the first operation. When it cannot be loaded every operation fails with the
  // loader's reason.
  explicit ZipArchive(std::u16string path, const ZipLibrary* library = nullptr)
      : path_(std::move(path)), library_(library) {}

  const std::u16string& path() const { return path_; }

  // A non-empty regular file that libzip opens read-only, whatever its name; none when
  // libzip cannot be loaded.
  static bool IsArchive(const std::u16string& path, const ZipLibrary* library = nullptr);

  // Whether a member name is refused (absolute or with a ".." component).
  static bool IsRefusedName(const std::u16string& name);

  ZipListing List() const;

  // The file member named exactly so, else the one whose name equals it in ASCII case.
  ZipLookup Find(const std::u16string& member) const;

  // Writes the member's bytes to a new file at target (created exclusively, mode 0600).
  // On failure no target file is left behind.
  ZipResult Extract(const std::u16string& member, const std::u16string& target) const;

  // Adds the bytes of the file source as member, replacing the member that Find names;
  // the archive is rewritten to a temporary file beside it, renamed over it, while an
  // exclusive lock on it makes other processes that add to it wait their turn.
  ZipResult Add(const std::u16string& member, const std::u16string& source) const;

private:
  const ZipLibrary& library() const;

  std::u16string path_;
  const ZipLibrary* library_;
};

} // namespace zop
