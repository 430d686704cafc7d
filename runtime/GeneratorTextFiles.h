// The generator's way with text files: an empty file is an error, files are named by their
// own path, every whole file goes into the statistics, and a cancel request stops writing.
#pragma once

namespace zop {

// Installs it for the process (zopGen at start-up, the interpreter's tests before they run).
void InstallGeneratorTextFileSettings();

} // namespace zop
