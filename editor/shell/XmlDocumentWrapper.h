// Reads an XML text into a node tree. A leading XML declaration is dropped before
// parsing: the text is decoded already, and the declared encoding (our robot files say
// "Windows - 1252") would only make the parser refuse it.
#pragma once

#include "editor/shell/XmlNodeWrapper.h"

#include <memory>
#include <string>

namespace zop {

class CXmlDocumentWrapper {
public:
  // Reads the file in any encoding the text-file reader detects, without messages;
  // white-space-only text nodes are kept. False when it cannot be read or parsed.
  bool Load(const std::u16string& path);
  // Parses the text; white-space-only text nodes are dropped. False on a parse error.
  bool LoadXml(const std::u16string& text);
  // The document element; null before a successful load.
  CXmlNodeWrapper GetRootNode() const;

private:
  bool Parse(const std::u16string& text, bool keepWhiteSpace);

  std::shared_ptr<const XmlTree> tree_;
};

} // namespace zop
