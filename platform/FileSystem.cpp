#include "platform/FileSystem.h"

#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {

std::u16string SystemErrorText(int error) {
  char buffer[256];
  return Utf8ToUtf16(::strerror_r(error, buffer, sizeof buffer));
}

std::u16string NotRegularFileReason(unsigned mode) {
  if (S_ISREG(mode))
    return {};
  if (S_ISDIR(mode))
    return SystemErrorText(EISDIR);
  if (S_ISFIFO(mode))
    return u"it is a named pipe";
  if (S_ISSOCK(mode))
    return u"it is a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return u"it is a device";
  return u"it is no regular file";
}

std::u16string NotRegularFileReason(const std::u16string& path) {
  struct stat facts;
  if (::stat(ToNativePath(path).c_str(), &facts) != 0)
    return {};
  return NotRegularFileReason(static_cast<unsigned>(facts.st_mode));
}

std::string ToNativePath(const std::u16string& path) {
  std::u16string slashed = path;
  std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
  return Utf16ToUtf8(slashed);
}

FileFacts StatPath(const std::u16string& path) {
  FileFacts facts;
  std::string native = ToNativePath(path);
  struct stat st;
  if (native.empty() || ::stat(native.c_str(), &st) != 0) {
    facts.error = native.empty() ? ENOENT : errno;
    return facts;
  }
  facts.exists = true;
  facts.isFolder = S_ISDIR(st.st_mode);
  facts.isRegular = S_ISREG(st.st_mode);
  facts.size = static_cast<std::int64_t>(st.st_size);
  // Permission bits count even for root, who passes access() anyway: a file without any
  // write bit is read-only, one without any read bit unreadable.
  bool hasReadBit = (st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) != 0;
  bool hasWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  facts.isReadable = facts.isFolder || (hasReadBit && ::access(native.c_str(), R_OK) == 0);
  facts.isWritable = facts.isFolder || (hasWriteBit && ::access(native.c_str(), W_OK) == 0);
  return facts;
}

bool ListFolder(const std::u16string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  std::string native = ToNativePath(folder);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.empty() ? "." : native.c_str()),
                                          &::closedir);
  if (!dir)
    return false;

  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end()); // byte order, so runs are reproducible

  std::string prefix = native.empty() ? std::string() : native + "/";
  for (const std::string& name : names) {
    std::string full = prefix + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0)
      continue;
    FolderEntry item;
    item.name = Utf8ToUtf16(name);
    if (S_ISDIR(st.st_mode)) {
      item.isFolder = true;
    } else if (S_ISLNK(st.st_mode)) {
      // A link counts by what it names; links to folders are not followed at all.
      struct stat target;
      if (::stat(full.c_str(), &target) != 0 || !S_ISREG(target.st_mode))
        continue;
      item.isFile = true;
    } else if (S_ISREG(st.st_mode)) {
      item.isFile = true;
    } else {
      continue; // devices, pipes and sockets are no files to list
    }
    entries.push_back(std::move(item));
  }
  return true;
}

bool RemoveEmptyFolder(const std::u16string& path) {
  const std::string native = ToNativePath(path);
  return !native.empty() && ::rmdir(native.c_str()) == 0;
}

bool ReadLinkTarget(const std::string& link, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length <= 0)
      return false;
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      target = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ResolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return path;
    std::string target;
    if (!ReadLinkTarget(path, target))
      return path;
    if (target[0] == '/') {
      path = target;
      continue;
    }
    std::size_t slash = path.rfind('/');
    path = slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  return path;
}

mode_t CurrentUmask() {
  // Read without changing it: umask() would race with other threads.
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found)
      return static_cast<mode_t>(mask);
  }
  return 022;
}

bool GetOwnExecutablePath(std::u16string& path) {
  path.clear();
  std::string target;
  if (!ReadLinkTarget("/proc/self/exe", target))
    return false;
  path = Utf8ToUtf16(target);
  return true;
}

bool WriteAllBytes(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int CreateTemporaryFileBeside(const std::string& target, std::string& temporary) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  static constexpr char kHex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 8; ++attempt) {
    unsigned char random[6];
    FillRandomBytes(random, sizeof random);
    std::string name = folder + ".zop";
    for (unsigned char b : random) {
      name += kHex[b >> 4];
      name += kHex[b & 0x0F];
    }
    name += ".tmp";
    // Registered before it exists, so that no interrupt finds it created but unnamed.
    RegisterInterruptedTemporaryFile(name.c_str());
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      temporary = std::move(name);
      return fd;
    }
    const int error = errno;
    ForgetInterruptedTemporaryFile(name.c_str());
    errno = error;
    if (error != EEXIST)
      return -1;
  }
  return -1;
}

bool ReplaceFileWhole(const std::string& nativePath, const std::function<bool(int fd)>& write, bool privateFile) {
  std::string temporary;
  const int fd = CreateTemporaryFileBeside(nativePath, temporary);
  if (fd < 0)
    return false;
  if (!privateFile)
    ::fchmod(fd, 0666 & ~CurrentUmask());
  bool ok = write(fd);
  if (::close(fd) != 0)
    ok = false;
  if (ok && ::rename(temporary.c_str(), nativePath.c_str()) == 0) {
    ForgetInterruptedTemporaryFile(temporary.c_str());
    return true;
  }
  const int error = errno;
  ::unlink(temporary.c_str());
  ForgetInterruptedTemporaryFile(temporary.c_str());
  errno = error;
  return false;
}

bool MakeFolders(const std::u16string& path) {
  const std::string native = ToNativePath(path);
  if (native.empty())
    return false;
  struct stat facts{};
  // Each prefix that ends before a '/' and the whole path, in order.
  for (std::size_t end = native.find('/', 1);; end = native.find('/', end + 1)) {
    const std::string prefix = native.substr(0, end);
    if (!prefix.empty() && prefix.back() != '/') {
      if (stat(prefix.c_str(), &facts) == 0) {
        if (!S_ISDIR(facts.st_mode))
          return false;
      } else if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
      }
    }
    if (end == std::string::npos)
      break;
  }
  return stat(native.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

} // namespace zop
