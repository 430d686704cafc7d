#include "platform/libraries/ZipArchive.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "platform/libraries/ZipArchiveFile.h"
#include "platform/libraries/ZipLibrary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace zop {
namespace {

using ZipFunctions = ZipLibrary::Functions;

struct ArchiveDiscard {
  decltype(&zip_discard) discard = nullptr;
  void operator()(zip_t* archive) const { discard(archive); }
};
struct MemberClose {
  decltype(&zip_fclose) fclose = nullptr;
  void operator()(zip_file_t* file) const { fclose(file); }
};
struct SourceFree {
  decltype(&zip_source_free) sourceFree = nullptr;
  void operator()(zip_source_t* source) const { sourceFree(source); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscard>;
using MemberHandle = std::unique_ptr<zip_file_t, MemberClose>;
using SourceHandle = std::unique_ptr<zip_source_t, SourceFree>;

ZipResult Failure(const char* reason) {
  return {ZipStatus::Failed, Utf8ToUtf16(reason ? reason : "unknown zip error")};
}

ZipResult Failure(const ZipFunctions& zip, zip_t* archive) { return Failure(zip.strerror(archive)); }

ZipResult SystemFailure(int error) { return Failure(std::strerror(error)); }

struct OpenedArchive {
  ArchiveHandle handle;
  ZipResult result;
};

// A library that did not load fails every opening with the loader's reason.
OpenedArchive OpenArchive(const ZipLibrary& library, const std::u16string& path, int flags) {
  OpenedArchive opened;
  if (!library.loaded()) {
    opened.result = Failure(library.loadError().c_str());
    return opened;
  }
  const ZipFunctions& zip = library.functions();
  // One open file read through: libzip's own file source stats the path and opens it
  // apart, and another run renaming a new archive over it in between breaks the read.
  FILE* file = std::fopen(ToNativePath(path).c_str(), "rbe");
  if (!file) {
    opened.result = SystemFailure(errno);
    return opened;
  }
  zip_error_t error;
  zip.errorInit(&error);
  zip_source_t* source = zip.sourceFilepCreate(file, 0, -1, &error);
  if (!source) {
    std::fclose(file);
  } else {
    opened.handle = ArchiveHandle(zip.openFromSource(source, flags, &error), {zip.discard});
    if (!opened.handle)
      zip.sourceFree(source);
  }
  if (!opened.handle)
    opened.result = Failure(zip.errorStrerror(&error));
  zip.errorFini(&error);
  return opened;
}

// Names inside the archive are handled as UTF-8 bytes in '/' form.
std::string NormalName(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

bool IsRefused(const std::string& name) {
  if (!name.empty() && name[0] == '/')
    return true;
  const auto letter = static_cast<unsigned char>(name.size() >= 2 ? name[0] : 0);
  if (name.size() >= 2 && name[1] == ':' && ((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z'))
    return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::size_t end = slash == std::string::npos ? name.size() : slash;
    if (name.compare(start, end - start, "..") == 0)
      return true;
    if (slash == std::string::npos)
      return false;
    start = slash + 1;
  }
}

bool EqualInAsciiCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

// The stored names of an open archive in '/' form; refused ones are left empty.
std::vector<std::string> ReadNames(const ZipFunctions& zip, zip_t* archive) {
  std::vector<std::string> names;
  const zip_int64_t count = zip.getNumEntries(archive, 0);
  for (zip_int64_t index = 0; index < count; ++index) {
    const char* raw = zip.getName(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
    std::string name = raw ? NormalName(raw) : std::string();
    names.push_back(IsRefused(name) ? std::string() : std::move(name));
  }
  return names;
}

constexpr zip_int64_t kNoMember = -1;

// The index of the file member named so: the exact name, else the only one equal in
// ASCII case.
zip_int64_t FindMember(const std::vector<std::string>& names, const std::string& wanted) {
  zip_int64_t blind = kNoMember;
  int blindCount = 0;
  for (std::size_t index = 0; index < names.size(); ++index) {
    const std::string& name = names[index];
    if (name.empty() || name.back() == '/')
      continue;
    if (name == wanted)
      return static_cast<zip_int64_t>(index);
    if (EqualInAsciiCase(name, wanted)) {
      blind = static_cast<zip_int64_t>(index);
      ++blindCount;
    }
  }
  return blindCount == 1 ? blind : kNoMember;
}

struct Folder {
  std::map<std::string, Folder> children; // byte order
  bool isFile = false;
  bool isFolder = false;
};

void AddToTree(Folder& root, const std::string& name) {
  Folder* folder = &root;
  std::size_t start = 0;
  while (start < name.size()) {
    std::size_t slash = name.find('/', start);
    const bool last = slash == std::string::npos;
    if (last)
      slash = name.size();
    if (slash > start) {
      Folder& child = folder->children[name.substr(start, slash - start)];
      if (last)
        child.isFile = true;
      else
        child.isFolder = true;
      folder = &child;
    }
    start = slash + 1;
  }
}

void FlattenTree(const Folder& folder, const std::string& prefix, std::vector<ZipEntry>& entries) {
  for (const auto& [name, child] : folder.children) {
    const std::string path = prefix + name;
    if (child.isFile)
      entries.push_back({Utf8ToUtf16(path), false});
    if (child.isFolder) {
      entries.push_back({Utf8ToUtf16(path), true});
      FlattenTree(child, path + "/", entries);
    }
  }
}

// Loads the process's libzip when it is first needed.
const ZipLibrary& OrProcessLibrary(const ZipLibrary* library) {
  return library ? *library : ZipLibrary::Instance();
}

} // namespace

const ZipLibrary& ZipArchive::library() const { return OrProcessLibrary(library_); }

bool ZipArchive::IsArchive(const std::u16string& path, const ZipLibrary* library) {
  const FileFacts facts = StatPath(path);
  if (!facts.isRegular || facts.size <= 0)
    return false;
  return OpenArchive(OrProcessLibrary(library), path, ZIP_RDONLY).handle != nullptr;
}

bool ZipArchive::IsRefusedName(const std::u16string& name) {
  return IsRefused(NormalName(Utf16ToUtf8(name)));
}

ZipListing ZipArchive::List() const {
  ZipListing listing;
  OpenedArchive opened = OpenArchive(library(), path_, ZIP_RDONLY);
  if (!opened.handle) {
    listing.result = opened.result;
    return listing;
  }
  Folder root;
  for (const std::string& name : ReadNames(library().functions(), opened.handle.get()))
    AddToTree(root, name);
  FlattenTree(root, std::string(), listing.entries);
  return listing;
}

ZipLookup ZipArchive::Find(const std::u16string& member) const {
  ZipLookup lookup;
  const std::string wanted = NormalName(Utf16ToUtf8(member));
  if (IsRefused(wanted)) {
    lookup.result.status = ZipStatus::RefusedName;
    return lookup;
  }
  OpenedArchive opened = OpenArchive(library(), path_, ZIP_RDONLY);
  if (!opened.handle) {
    lookup.result = opened.result;
    return lookup;
  }
  const std::vector<std::string> names = ReadNames(library().functions(), opened.handle.get());
  const zip_int64_t index = FindMember(names, wanted);
  if (index == kNoMember) {
    lookup.result.status = ZipStatus::MissingMember;
    return lookup;
  }
  lookup.name = Utf8ToUtf16(names[static_cast<std::size_t>(index)]);
  return lookup;
}

ZipResult ZipArchive::Extract(const std::u16string& member, const std::u16string& target) const {
  const std::string wanted = NormalName(Utf16ToUtf8(member));
  if (IsRefused(wanted))
    return {ZipStatus::RefusedName, {}};
  OpenedArchive opened = OpenArchive(library(), path_, ZIP_RDONLY);
  if (!opened.handle)
    return opened.result;
  const ZipFunctions& zip = library().functions();
  zip_t* archive = opened.handle.get();
  const zip_int64_t index = FindMember(ReadNames(zip, archive), wanted);
  if (index == kNoMember)
    return {ZipStatus::MissingMember, {}};
  MemberHandle file(zip.fopenIndex(archive, static_cast<zip_uint64_t>(index), 0), {zip.fclose});
  if (!file)
    return Failure(zip, archive);

  const std::string nativeTarget = ToNativePath(target);
  const int fd =
      ::open(nativeTarget.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0)
    return SystemFailure(errno);
  ZipResult result;
  std::unique_ptr<char[]> buffer(new char[1 << 16]);
  for (;;) {
    const zip_int64_t n = zip.fread(file.get(), buffer.get(), 1 << 16);
    if (n < 0) {
      result = Failure(zip.fileStrerror(file.get()));
      break;
    }
    if (n == 0)
      break;
    if (!WriteAllBytes(fd, buffer.get(), static_cast<std::size_t>(n))) {
      result = SystemFailure(errno);
      break;
    }
  }
  if (::close(fd) != 0 && result.ok())
    result = SystemFailure(errno);
  if (!result.ok())
    ::unlink(nativeTarget.c_str());
  return result;
}

ZipResult ZipArchive::Add(const std::u16string& member, const std::u16string& source) const {
  const std::string wanted = NormalName(Utf16ToUtf8(member));
  if (IsRefused(wanted) || wanted.empty() || wanted.back() == '/')
    return {ZipStatus::RefusedName, {}};
  const FileFacts facts = StatPath(path_);
  if (facts.isRegular && !facts.isWritable)
    return {ZipStatus::ReadOnly, {}};
  if (!library().loaded())
    return Failure(library().loadError().c_str());
  const ZipFunctions& zip = library().functions();

  // Locked until the new archive is renamed over it and this is gone.
  ZipArchiveFile file(zip, ToNativePath(path_));
  if (!file.Lock())
    return SystemFailure(file.systemError());
  // The system's reason when a call of ours failed, else libzip's.
  auto failure = [&](const char* zipReason) {
    return file.systemError() != 0 ? SystemFailure(file.systemError()) : Failure(zipReason);
  };
  zip_error_t error;
  zip.errorInit(&error);
  zip_source_t* archiveSource = file.NewSource(&error);
  ArchiveHandle opened(archiveSource ? zip.openFromSource(archiveSource, 0, &error) : nullptr, {zip.discard});
  if (!opened) {
    if (archiveSource)
      zip.sourceFree(archiveSource);
    const ZipResult result = failure(zip.errorStrerror(&error));
    zip.errorFini(&error);
    return result;
  }
  zip.errorFini(&error);
  zip_t* archive = opened.get();

  SourceHandle data(zip.sourceFile(archive, ToNativePath(source).c_str(), 0, -1), {zip.sourceFree});
  if (!data)
    return Failure(zip, archive);
  const zip_int64_t index = FindMember(ReadNames(zip, archive), wanted);
  if (index != kNoMember) {
    if (zip.fileReplace(archive, static_cast<zip_uint64_t>(index), data.get(), 0) != 0)
      return Failure(zip, archive);
  } else if (zip.fileAdd(archive, wanted.c_str(), data.get(), ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    return Failure(zip, archive);
  }
  data.release(); // the archive owns it now

  // The whole archive goes to a temporary file beside it, renamed over the old one on
  // success; only a successful close means the archive on disk holds the member.
  if (zip.close(archive) != 0)
    return failure(zip.strerror(archive));
  opened.release(); // zip_close freed it
  return {};
}

} // namespace zop
