// The help pages' addresses. A pane remembers the page it shows relative to its help
// folder, so that the page opens again in any help folder of the same pages.
#pragma once

#include <string>

namespace zop {

// The default page of a help folder.
inline constexpr char16_t kHelpDefaultPage[] = u"index.htm";

// The remembered form of a page address: the path after "::/" of a compiled-help address
// ("x.chm::/html/e.htm" gives "html/e.htm"); the path under helpFolder (which ends in '/')
// of a file path; anything else, such as "x.chm::e.htm", unchanged.
std::u16string ShortenHelpUrl(const std::u16string& url, const std::u16string& helpFolder);

// The file that shows a remembered page: helpFolder + page, its default page when page is
// empty or would lead out of the folder. An absolute path stays; the part after "::" of a
// compiled-help address counts as the page. A "#fragment" stays at the end.
std::u16string HelpTopicPath(const std::u16string& helpFolder, const std::u16string& page);

// The help folder that a help-file name of the string table stands for: the name without
// ".chm", beside the program ("/" form, ending in '/').
std::u16string HelpFolderOf(const std::u16string& programFolder, const std::u16string& helpFileName);

} // namespace zop
