// Members of the zip archive a directory variable stands for, as FILE operands and
// FILENAMES reach them. A member travels through a file of the run's scratch folder,
// which is deleted again once the member is read or added.
#pragma once

#include "platform/ScratchFolder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CVariable;
struct GenerationRun;

struct ArchiveMember {
  std::u16string archive; // the archive file
  std::u16string name;    // the member's path below the archive root, '/' form
};

struct ArchiveOperand {
  bool failed = false;                 // the directory could not be found (reported)
  std::optional<ArchiveMember> member; // set when the directory is an archive
};

// What the FILE built-in fileOperand called on the variable named directoryName names
// when the directory's first entry is an archive: paths is the FILE value, whose first
// path lies below the archive.
ArchiveOperand FindArchiveOperand(CRunningBody& body, const CVariable& fileOperand,
                                  std::u16string_view directoryName, const std::u16string& paths);

// Whether the FILE built-in fileOperand called on directoryName with the value paths
// names something that exists: the member for an archive, else a file at any of the
// paths. No message.
bool FileOperandExists(CRunningBody& body, const CVariable& fileOperand, std::u16string_view directoryName,
                       const std::u16string& paths);

// The member extracted into a scratch file, which is deleted with the result; null after
// reporting a refused name, a missing member or a libzip failure.
std::unique_ptr<ScratchFile> ExtractArchiveMember(CRunningBody& body, const ArchiveMember& member);

// The member's text, decoded as any text file, as the value of stream; the stream is
// empty after a failure.
bool ReadArchiveMember(CRunningBody& body, CVariable& stream, const ArchiveMember& member);

// Adds text in encoding (with a byte-order mark when asked) as the member, replacing an
// existing one.
bool WriteArchiveMember(CRunningBody& body, const std::u16string& text, int encoding, bool byteOrderMark,
                        const ArchiveMember& member, GenerationRun& run);

// Adds the bytes of the file source as the member, replacing an existing one.
bool AddFileAsArchiveMember(CRunningBody& body, const std::u16string& source, const ArchiveMember& member);

// Appends the archive's file members whose names match pattern (ignoring case), relative
// to the archive root, in the archive's listing order.
bool ListArchiveFileNames(CRunningBody& body, const std::u16string& archive, const std::u16string& pattern,
                          std::vector<std::u16string>& names);

} // namespace zop
