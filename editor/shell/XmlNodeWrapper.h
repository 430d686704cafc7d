// A handle to one node of a parsed XML document. It shares ownership of the document, so
// it stays valid after the document wrapper is gone or loads another text. A null handle
// gives "", 0 and null handles.
#pragma once

#include "editor/shell/XmlTree.h"

#include <memory>
#include <string>

namespace zop {

class CXmlNodeWrapper {
public:
  CXmlNodeWrapper() = default;
  CXmlNodeWrapper(std::shared_ptr<const XmlTree> tree, std::size_t index);

  bool IsNull() const { return tree_ == nullptr; }

  // Local name of an element, target of an instruction, "" for other kinds.
  std::u16string GetName() const;
  // The text of all text and CDATA descendants in document order (of the node itself
  // for a text, CDATA, comment or instruction).
  std::u16string GetText() const;
  std::u16string GetXml() const;
  // "element", "text", "cdatasection", "comment" or "processinginstruction".
  std::u16string GetTypeName() const;
  int GetChildCount() const;
  CXmlNodeWrapper GetChild(int index) const;
  int GetAttributeCount() const;
  std::u16string GetAttributeValue(const std::u16string& name) const;
  std::u16string GetAttributeName(int index) const;
  std::u16string GetAttributeValueAt(int index) const;

private:
  const XmlTreeNode* Node() const;
  const XmlAttribute* AttributeAt(int index) const;

  std::shared_ptr<const XmlTree> tree_;
  std::size_t index_ = 0;
};

} // namespace zop
