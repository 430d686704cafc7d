// Facts about files and folders, and the program's own path.
#pragma once

#include <cstdint>
#include <string>

namespace zop {

struct FileAccessInfo {
  bool exists = false;
  bool readable = false;
  bool writable = false;
  bool readableAndWritable = false;
  bool hasInvalidCharacter = false;
  char16_t invalidCharacter = 0; // meaningful only with hasInvalidCharacter
  // The system would not tell whether the path exists (a folder on its way may not be
  // searched): reading or writing it will say why.
  bool refused = false;
};

// The file's size; -1 when it cannot be read.
std::int64_t GetFileSizeOf(const std::u16string& path);

// Folders are readable and writable; a file is readable only with a read bit and
// writable only with a write bit, whoever asks.
FileAccessInfo QueryFileAccess(const std::u16string& path);

// The first of : * ? " < > found in a component of the path (the drive is left out).
bool FindInvalidNameCharacter(const std::u16string& path, char16_t& character);

// A device, pipe or socket (links followed): neither a file to read or write nor a folder.
bool IsSpecialFile(const std::u16string& path);

// True when the path exists; isFolder tells whether it is a folder.
bool PathExists(const std::u16string& path, bool& isFolder);

bool GetExecutablePath(std::u16string& path);

} // namespace zop
