// Child programs: started directly (no shell) in a session of their own, waited for, and
// those left running reaped once they have ended. The files a child's standard streams
// are connected to are opened here too.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace zop {

// A file opened for a child's standard stream (close-on-exec: only the child's stream
// carries it over); closed when it goes, and removed too when it was created as a
// temporary file.
class ChildStreamFile {
public:
  ChildStreamFile() = default;
  ~ChildStreamFile();
  ChildStreamFile(ChildStreamFile&& other) noexcept;
  ChildStreamFile& operator=(ChildStreamFile&& other) noexcept;

  // An existing file, for reading.
  static ChildStreamFile OpenForReading(const std::u16string& path);
  // Created or truncated (mode 0666 minus the umask), for writing.
  static ChildStreamFile CreateForWriting(const std::u16string& path);
  // A new file for reading and writing: created exclusively with mode 0600, never
  // through a symbolic link; removed when it goes, or by an interrupt before then
  // (Process.h).
  static ChildStreamFile CreateTemporary(const std::u16string& path);

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  // errno of the failed open.
  int Error() const { return error_; }

  // Appends bytes; false with errno set when writing fails.
  bool Write(std::string_view bytes);
  // Back to the start, for a child that reads what was written.
  bool Rewind();

private:
  void Release();

  int fd_ = -1;
  int error_ = 0;
  std::string removePath_; // native path of a temporary file
};

struct ChildProgram {
  std::u16string path;
  std::vector<std::u16string> arguments; // after the program path
  // Looks for a path without '/' in the folders of PATH.
  bool searchPath = false;
  // Descriptors for standard input, output and error; -1 is /dev/null.
  int input = -1;
  int output = -1;
  int error = -1;
};

struct ChildStart {
  pid_t pid = -1; // -1 when the program did not start
  int error = 0;  // errno then
};

// Starts program in a new session with an empty signal mask, every signal at its default
// action, the three standard streams given and no other descriptor; the environment is
// this process's.
ChildStart StartChildProcess(const ChildProgram& program);

// The errno a start of the program file at path (no PATH search) meets before any code of
// it runs: ENOENT (or ENOTDIR) when it is missing, EACCES when it is a folder or may not
// be executed; 0 when the file may be started.
int ProgramStartError(const std::u16string& path);

struct ChildEnd {
  bool ok = false;       // false when the child could not be waited for
  unsigned exitCode = 0; // the exit status, or 128 + n for a child ended by signal n
  bool running = false;  // still running when a limited wait gave up
};

// Waits for the child's end, without a time limit.
ChildEnd WaitForChildProcess(pid_t pid);
// Waits at most milliseconds for the child's end.
ChildEnd WaitForChildProcess(pid_t pid, int milliseconds);

// A child that is not waited for: ReapEndedChildren collects it once it has ended.
void KeepChildProcess(pid_t pid);
// Collects every kept child that has ended, without waiting for the others.
void ReapEndedChildren();

} // namespace zop
