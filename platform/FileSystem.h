// File-system calls on UTF-16 paths. Every function turns '\' into '/' and the text
// into UTF-8 bytes (Utf8.h) right before the system call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zop {

// The process's file-creation mask, read without changing it (umask() would race with
// other threads).
mode_t CurrentUmask();

// strerror's text for error, decoded.
std::u16string SystemErrorText(int error);

// Why a file of this st_mode is not read or written as a text: "it is a named pipe", "it
// is a socket", "it is a device", strerror's text for a folder; empty for a regular file.
std::u16string NotRegularFileReason(unsigned mode);
// The same for the file a path names (links followed); empty when it names none.
std::u16string NotRegularFileReason(const std::u16string& path);

// The native form of a path: '\' replaced by '/', converted to bytes.
std::string ToNativePath(const std::u16string& path);

struct FileFacts {
  bool exists = false;
  bool isFolder = false;
  bool isRegular = false;
  bool isReadable = false;   // a folder, or a file with a read bit that passes access(R_OK)
  bool isWritable = false;   // a folder, or a file with a write bit that passes access(W_OK)
  std::int64_t size = -1;    // -1 when the path does not exist
  int error = 0;             // errno of a failed stat()
};

// Facts from stat(), following symbolic links.
FileFacts StatPath(const std::u16string& path);

struct FolderEntry {
  std::u16string name;
  bool isFolder = false;     // a real folder; symbolic links to folders are neither
  bool isFile = false;       // a regular file, or a link to one
};

// The folders and regular files of a folder without "." and "..", sorted by their bytes;
// devices, pipes, sockets and broken links are left out. False when the folder cannot be
// listed.
bool ListFolder(const std::u16string& folder, std::vector<FolderEntry>& entries);

// Creates every missing folder of path (mode 0777 minus the umask). An existing folder
// counts as made; a file in the way, or a folder that cannot be made, gives false.
bool MakeFolders(const std::u16string& path);

// Removes a folder when it is empty; false when it is not, or cannot be removed.
bool RemoveEmptyFolder(const std::u16string& path);

// The target of a symbolic link, however long; false when link is none.
bool ReadLinkTarget(const std::string& link, std::string& target);

// The file a chain of symbolic links at a native path finally names (which need not exist
// yet); path itself when it is no link.
std::string ResolveLinks(std::string path);

// The running program's own file, from /proc/self/exe.
bool GetOwnExecutablePath(std::u16string& path);

// Writes size bytes to fd, resuming after interruptions; false when a write fails.
bool WriteAllBytes(int fd, const char* bytes, std::size_t size);

// Creates a new file "<folder of target>/.zop<12 hex digits>.tmp" exclusively with mode
// 0600 and registers it for removal on an interrupt (Process.h); its name is as short
// for every target, so a target of any allowed length has one. Returns the open
// descriptor and sets temporary, or -1 with errno.
int CreateTemporaryFileBeside(const std::string& target, std::string& temporary);

// Replaces the file at a native path only with a complete new content: write fills a
// temporary file created beside it (mode 0666 minus the umask, or 0600 when private),
// which is renamed over it when write returned true. Otherwise the temporary file goes
// and the target stays; errno tells why.
bool ReplaceFileWhole(const std::string& nativePath, const std::function<bool(int fd)>& write,
                      bool privateFile = false);

} // namespace zop
