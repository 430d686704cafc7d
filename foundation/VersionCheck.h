// Dotted version numbers such as the VERSION of a file header.
#pragma once

#include <string>
#include <vector>

namespace zop {

// The numbers between dots (empty pieces skipped); false at the first piece that is not
// all digits, keeping the numbers read before it.
bool ParseVersionNumbers(std::vector<int>& numbers, const std::u16string& version);

// True when the version has as many parts as the limit and none of them is above the
// limit's part at the same place. Part by part, not an ordering.
bool CompareVersions(const std::u16string& version, const std::u16string& limit);

// The versions this program accepts: three parts, at most 1.0.0 part by part.
bool CheckVersion(const std::u16string& version);

} // namespace zop
