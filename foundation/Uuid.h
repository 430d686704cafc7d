#pragma once

#include <string>

namespace zop {

// A new random (version 4) UUID as 36 upper-case characters with '_' in place of '-'.
std::u16string NewUuidText();

} // namespace zop
