// The parsed form of one XML document: every node in one flat list, children by index,
// so that neither building nor freeing a deep tree recurses. The list is a deque: it grows
// without moving the nodes it holds.
#pragma once

#include <cstddef>
#include <string>
#include <deque>
#include <vector>

namespace zop {

enum class XmlNodeKind { Element, Text, CDataSection, Comment, ProcessingInstruction };

struct XmlAttribute {
  std::u16string name; // as written, prefix included
  std::u16string value;
};

struct XmlTreeNode {
  XmlNodeKind kind = XmlNodeKind::Element;
  std::u16string name;          // element: qualified name; instruction: target
  std::size_t localNameStart = 0; // where the name's part after the prefix begins
  std::u16string value;         // text, CDATA, comment or instruction data
  std::vector<XmlAttribute> attributes;
  std::vector<std::size_t> children;
};

struct XmlTree {
  std::deque<XmlTreeNode> nodes;
  std::size_t root = 0; // the document element, nodes[root]; nodes is never empty
};

} // namespace zop
