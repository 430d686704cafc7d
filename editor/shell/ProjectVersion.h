// The product's profile key and the project-file versions zopEdit reads.
#pragma once

#include <string>

namespace zop {

// "Software\Vendrel\ZOP-2019": the profile's folder and file names come from it.
std::string GetProductRegistryKey();

// True for three dot-separated numbers none of which is above 3.0.0's number at the same
// place (part by part, not an ordering: 2.1.0 is false). Empty parts ("1..0.0") are skipped.
bool CheckProjectVersion(const std::u16string& version);

} // namespace zop
