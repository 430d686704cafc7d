#include "foundation/FullPath.h"

#include "platform/Utf8.h"

#include <cerrno>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zop {
namespace {

bool HasDrive(const std::u16string& path) { return path.size() >= 2 && path[1] == u':'; }

bool CurrentFolder(std::u16string& folder) {
  std::string buffer(512, '\0');
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE)
      return false;
    buffer.resize(buffer.size() * 2);
  }
  folder = Utf8ToUtf16(buffer.c_str());
  return true;
}

} // namespace

bool IsRelativePath(const std::u16string& path) {
  return !(!path.empty() && (path[0] == u'/' || path[0] == u'\\')) && !HasDrive(path);
}

bool GetFullPath(const std::u16string& path, std::u16string& fullPath) {
  fullPath.clear();
  std::u16string text = path.empty() ? std::u16string(u".") : path;
  for (char16_t& c : text)
    if (c == u'\\')
      c = u'/';

  std::u16string prefix; // "/" or "X:/"
  std::u16string rest;
  if (HasDrive(text)) {
    prefix = text.substr(0, 2) + u"/";
    rest = text.substr(2);
  } else if (text[0] == u'/') {
    prefix = u"/";
    rest = text;
  } else {
    std::u16string current;
    if (!CurrentFolder(current))
      return false;
    prefix = u"/";
    rest = std::move(current);
    rest += u'/';
    rest += text;
  }

  // Resolve "." and ".." lexically; ".." at the root stays at the root.
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find(u'/', start);
    if (end == std::u16string::npos)
      end = rest.size();
    std::u16string part = rest.substr(start, end - start);
    if (part == u"..") {
      if (!parts.empty())
        parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }

  fullPath = prefix;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0)
      fullPath += u'/';
    fullPath += parts[i];
  }
  while (fullPath.size() > prefix.size() && fullPath.back() == u'.')
    fullPath.pop_back();
  return true;
}

} // namespace zop
