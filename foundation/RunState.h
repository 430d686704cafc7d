// The foundation's process-wide state, gathered in one place.
#pragma once

#include <functional>
#include <string>

namespace zop {

// What a whole file read or written, or a clipboard text, counts as in the statistics.
enum class AccessKind { ReadFromFile = 0, WriteToFile = 1, GetFromClipboard = 2, SetToClipboard = 3 };

// How the text-file classes treat failures: the generator reports through its reporter and
// keeps statistics; the editor and the clip palette read an empty file as "" and keep none.
enum class TextFilePolicy { Generator, Editor, Clip };

using FileStatHook = std::function<void(AccessKind, const std::wstring& path)>;

struct RunState {
  // Set at start-up from the parent program and the command line.
  bool ParentIsEditor = false;
  bool ParentIsVisualizer = false;
  bool ParentIsCommandShell = false;
  bool ConsoleHidden = false;

  TextFilePolicy textFilePolicy = TextFilePolicy::Generator;
  // Receives one call per whole file read or written; empty until the statistics file
  // is connected.
  FileStatHook fileStatHook;
};

RunState& TheRunState();

// One statistics entry for a whole file just read or written.
void WriteFileStat(AccessKind kind, const std::wstring& path);

} // namespace zop
