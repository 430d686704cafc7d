// FILE = FILE: a file copied onto another, byte for byte, through the run's way with
// output files.
#pragma once

#include <string>

namespace zop {

class CPatternSchema;
struct GenerationRun;

// Copies the one file sourceSearchPath names (a ';'-separated search path) to target.
// The target is asked about, checked and announced as any output file, and replaced only
// by the complete copy; a copy onto the source itself changes nothing. False after
// reporting.
bool CopyFileOperand(CPatternSchema& schema, const std::u16string& target, const std::u16string& sourceSearchPath,
                     GenerationRun& run);

} // namespace zop
