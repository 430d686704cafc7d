// Wildcard matching and the recursive search for files by name.
#pragma once

#include <string>
#include <vector>

namespace zop {

// '*' and '?' wildcards, case-sensitive. A '*' that is not the pattern's last character
// never matches at the end of the text, so "**" does not match "".
bool WildcardMatch(const char16_t* pattern, const char16_t* text);

// Appends every file below folder (in forward-slash form) whose name matches the pattern,
// ignoring case. Entries come sorted by name; links to folders are not followed.
void FindFilesRecursive(std::vector<std::u16string>& files, const std::u16string& folder,
                        const std::u16string& pattern);

} // namespace zop
