#include "editor/shell/XmlText.h"

namespace zop {

std::u16string EscapeXmlText(const std::u16string& text) {
  // One pass: an entity written is never looked at again.
  std::u16string result;
  result.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
    case u'<': result += u"&lt;"; break;
    case u'>': result += u"&gt;"; break;
    case u'\'': result += u"&apos;"; break;
    case u'"': result += u"&quot;"; break;
    case u'&': result += u"&amp;"; break;
    default: result += c; break;
    }
  }
  return result;
}

} // namespace zop
