// Text for the inside of XML elements and attribute values.
#pragma once

#include <string>

namespace zop {

// '<', '>', '\'', '"' and '&' become their entities; every other character stays.
std::u16string EscapeXmlText(const std::u16string& text);

} // namespace zop
