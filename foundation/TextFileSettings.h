// How the text-file classes behave in this program. A program installs its settings once
// at start-up; one that installs nothing gets the editor's way: an empty file reads as "",
// messages show the caller's display path, no statistics and no cancel.
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace zop {

// What a whole file read or written, or a clipboard text, counts as in the statistics.
enum class AccessKind { ReadFromFile = 0, WriteToFile = 1, GetFromClipboard = 2, SetToClipboard = 3 };

// The generator reports an empty file and names files by their own path; the editor and
// the clip palette read an empty file as "" and name a file by its display path.
enum class TextFilePolicy { Generator, Editor, Clip };

using FileStatHook = std::function<void(AccessKind, const std::u16string& path)>;

struct TextFileSettings {
  TextFilePolicy policy = TextFilePolicy::Editor;
  // Sees every whole file read or written, by the reader's or writer's own path.
  FileStatHook fileStat;
  // True once no further file may be written (a cancelled run).
  std::function<bool()> cancelRequested;
  // Held while the writer checks for a cancel and puts its file in place; the canceller
  // holds it while it reports, so a cancel is seen or reported after the file is written.
  std::recursive_mutex* cancelLock = nullptr;

  bool EmptyFileIsError() const { return policy == TextFilePolicy::Generator; }
  bool ShowsDisplayPath() const { return policy != TextFilePolicy::Generator; }
  bool CancelRequested() const { return cancelRequested && cancelRequested(); }
};

const TextFileSettings& TheTextFileSettings();

// Installs settings for the whole process; returns the previous ones.
TextFileSettings InstallTextFileSettings(TextFileSettings settings);

} // namespace zop
