// The process and its surroundings: parent program, environment, signals.
#pragma once

#include <string>

namespace zop {

// The program file of the parent process (/proc/<ppid>/exe, else its comm name).
bool ReadParentProgramPath(std::u16string& path);

// An environment variable: the exact name first, else the first whose name matches
// ignoring ASCII case. The value is decoded from UTF-8.
bool FindEnvironmentVariable(const std::u16string& name, std::u16string& value);

// The cancel request is SIGUSR1. Its handler only notes that one arrived, on whichever
// thread takes it; blocking reads and writes go on after it. The program takes the note
// at its next look (TakeCancelSignal).
void InstallCancelSignalHandler();
// Whether a cancel request arrived since the last call; clears the note.
bool TakeCancelSignal();
// Sends the cancel request to this process (tests).
void RaiseCancelSignal();
// Sends the cancel request to the process pid (zopEdit to its running zopGen); false when
// it could not be sent.
bool SendCancelRequest(int pid);

// SIGINT and SIGTERM remove the registered temporary file, exchange files and scratch
// folder, then end the process as the signal does by default (exit status 128 + signal
// in a shell).
void InstallInterruptCleanup();
// The temporary file being written, which an interrupt removes; one at a time. The path
// is copied into a buffer allocated beforehand, so the handler only calls unlink and
// raise. A path longer than PATH_MAX is not kept.
void RegisterInterruptedTemporaryFile(const char* path);
// Drops the registration when path is the registered file (after renaming or removing it).
void ForgetInterruptedTemporaryFile(const char* path);

// The files a running child program exchanges texts through, which an interrupt removes
// too; up to kInterruptedExchangeFiles at a time, copied like the temporary file. False
// when every place is taken or the path is too long: that file is then not removed. A
// forked child's interrupt leaves the files its parent registered alone.
constexpr int kInterruptedExchangeFiles = 8;
bool RegisterInterruptedExchangeFile(const char* path);
// Drops the registration of path, if any (before removing the file).
void ForgetInterruptedExchangeFile(const char* path);

// The run's scratch folder (ScratchFolder.h), which an interrupt empties and removes
// with system calls only; one at a time, copied like the temporary file.
void RegisterInterruptedScratchFolder(const char* path);
void ForgetInterruptedScratchFolder();

// Writing to a closed pipe gives EPIPE instead of ending the process.
void IgnoreBrokenPipe();

// "\a" on the controlling terminal, when there is one.
void BeepOnTerminal();

} // namespace zop
