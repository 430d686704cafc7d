// FILE = FILE: a file copied onto another, byte for byte, through the run's way with
// output files; either side may be a member of an archive.
#pragma once

#include <string>

namespace zop {

class CPatternSchema;
class CRunningBody;
struct ArchiveMember;
struct GenerationRun;

// Copies the one file sourceSearchPath names (a ';'-separated search path) to target.
// The target is asked about, checked and announced as any output file, and replaced only
// by the complete copy; a copy onto the source itself changes nothing. False after
// reporting.
bool CopyFileOperand(CRunningBody& body, const std::u16string& target, const std::u16string& sourceSearchPath,
                     GenerationRun& run);

// Copies the one file sourceSearchPath names into the archive member target, replacing
// the member. False after reporting.
bool CopyFileIntoMember(CRunningBody& body, const ArchiveMember& target, const std::u16string& sourceSearchPath);

} // namespace zop
