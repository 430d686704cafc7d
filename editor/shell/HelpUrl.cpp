#include "editor/shell/HelpUrl.h"


namespace zop {
namespace {

bool StartsWith(const std::u16string& text, const std::u16string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// False when a ".." component climbs above the start of path.
bool StaysInside(const std::u16string& path) {
  int depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(u'/', start);
    if (end == std::u16string::npos)
      end = path.size();
    const std::u16string part = path.substr(start, end - start);
    if (part == u"..") {
      if (--depth < 0)
        return false;
    } else if (!part.empty() && part != u".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

} // namespace

std::u16string ShortenHelpUrl(const std::u16string& url, const std::u16string& helpFolder) {
  const std::size_t p = url.find(u"::");
  if (p != std::u16string::npos) {
    if (p + 2 < url.size() && url[p + 2] == u'/')
      return url.substr(p + 3);
    return url;
  }
  if (!helpFolder.empty() && StartsWith(url, helpFolder))
    return url.substr(helpFolder.size());
  return url;
}

std::u16string HelpTopicPath(const std::u16string& helpFolder, const std::u16string& page) {
  std::u16string topic = page;
  if (const std::size_t p = topic.find(u"::"); p != std::u16string::npos)
    topic = topic.substr(topic.size() > p + 2 && topic[p + 2] == u'/' ? p + 3 : p + 2);
  std::u16string fragment;
  if (const std::size_t hash = topic.find(u'#'); hash != std::u16string::npos) {
    fragment = topic.substr(hash);
    topic.resize(hash);
  }
  if (!topic.empty() && topic.front() == u'/')
    return topic + fragment;
  if (topic.empty() || !StaysInside(topic))
    return helpFolder + kHelpDefaultPage;
  return helpFolder + topic + fragment;
}

std::u16string HelpFolderOf(const std::u16string& programFolder, const std::u16string& helpFileName) {
  std::u16string name = helpFileName;
  const std::u16string extension = u".chm";
  if (name.size() >= extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
    name.resize(name.size() - extension.size());
  std::u16string folder = programFolder;
  if (!folder.empty() && folder.back() != u'/')
    folder += u'/';
  return folder + name + u'/';
}

} // namespace zop
