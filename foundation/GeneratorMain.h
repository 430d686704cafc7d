// zopGen's start-up and run sequence.
#pragma once

#include <string>
#include <vector>

namespace zop {

class CMainSchemaFactory;

// The whole program: parent recognition, cancel listener, the run, the exit code.
// The factory must live until the process ends (the exit handler uses it).
int GeneratorMain(int argc, char** argv, CMainSchemaFactory& factory);

// Reads the environment, prints the banner, runs the command line and the end of run.
bool RunGenerator(const std::vector<std::wstring>& arguments, CMainSchemaFactory& factory);

// Starts the thread that reports each cancel request (SIGUSR1) as ERR_EXEC_ENVIRON_FATAL_4. The
// signal must be blocked already (BlockCancelSignal).
void StartCancelListener();

// Whether a cancel request has been reported. From then on the run stops at the next
// command and no output file is written. The listener sets it; tests clear it.
bool CancelRequested();
void SetCancelRequested(bool requested);

// Sets the parent flags from the parent's program file name.
void RecognizeParent(const std::wstring& parentPath);

// The banner: a header line, the version and build line and the executable line.
std::wstring BannerText();

// True when text ends with suffix (exact, case-sensitive).
bool EndsWith(const std::wstring& text, const std::wstring& suffix);

} // namespace zop
