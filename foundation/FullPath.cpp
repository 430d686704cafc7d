#include "foundation/FullPath.h"

#include "platform/Utf8.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

bool HasDrive(const std::wstring& path) { return path.size() >= 2 && path[1] == L':'; }

bool CurrentFolder(std::wstring& folder) {
  std::string buffer(512, '\0');
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE)
      return false;
    buffer.resize(buffer.size() * 2);
  }
  folder = Utf8ToWide(buffer.c_str());
  return true;
}

} // namespace

bool IsRelativePath(const std::wstring& path) {
  return !(!path.empty() && (path[0] == L'/' || path[0] == L'\\')) && !HasDrive(path);
}

bool GetFullPath(const std::wstring& path, std::wstring& fullPath) {
  fullPath.clear();
  std::wstring text = path.empty() ? std::wstring(L".") : path;
  for (wchar_t& c : text)
    if (c == L'\\')
      c = L'/';

  std::wstring prefix; // "/" or "X:/"
  std::wstring rest;
  if (HasDrive(text)) {
    prefix = text.substr(0, 2) + L"/";
    rest = text.substr(2);
  } else if (text[0] == L'/') {
    prefix = L"/";
    rest = text;
  } else {
    std::wstring current;
    if (!CurrentFolder(current))
      return false;
    prefix = L"/";
    rest = current + L"/" + text;
  }

  // Resolve "." and ".." lexically; ".." at the root stays at the root.
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find(L'/', start);
    if (end == std::wstring::npos)
      end = rest.size();
    std::wstring part = rest.substr(start, end - start);
    if (part == L"..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }

  fullPath = prefix;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0)
      fullPath += L'/';
    fullPath += parts[i];
  }
  while (fullPath.size() > prefix.size() && fullPath.back() == L'.')
    fullPath.pop_back();
  return true;
}

} // namespace zop
