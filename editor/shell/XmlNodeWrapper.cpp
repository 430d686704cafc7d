#include "editor/shell/XmlNodeWrapper.h"

#include "editor/shell/XmlText.h"

#include <utility>
#include <vector>

namespace zop {

CXmlNodeWrapper::CXmlNodeWrapper(std::shared_ptr<const XmlTree> tree, std::size_t index)
    : tree_(std::move(tree)), index_(index) {}

const XmlTreeNode* CXmlNodeWrapper::Node() const {
  return tree_ ? &tree_->nodes[index_] : nullptr;
}

std::u16string CXmlNodeWrapper::GetName() const {
  const XmlTreeNode* node = Node();
  if (!node || (node->kind != XmlNodeKind::Element && node->kind != XmlNodeKind::ProcessingInstruction))
    return u"";
  return node->name.substr(node->localNameStart);
}

std::u16string CXmlNodeWrapper::GetText() const {
  const XmlTreeNode* node = Node();
  if (!node)
    return u"";
  if (node->kind != XmlNodeKind::Element)
    return node->value;
  std::u16string text;
  // Depth first in document order, children pushed last to first.
  std::vector<std::size_t> stack{index_};
  while (!stack.empty()) {
    const XmlTreeNode& current = tree_->nodes[stack.back()];
    stack.pop_back();
    if (current.kind == XmlNodeKind::Text || current.kind == XmlNodeKind::CDataSection)
      text += current.value;
    stack.insert(stack.end(), current.children.rbegin(), current.children.rend());
  }
  return text;
}

std::u16string CXmlNodeWrapper::GetXml() const {
  if (!Node())
    return u"";
  std::u16string xml;
  // Each entry is a node and how many of its children are written already.
  std::vector<std::pair<std::size_t, std::size_t>> stack{{index_, 0}};
  while (!stack.empty()) {
    auto& [index, written] = stack.back();
    const XmlTreeNode& node = tree_->nodes[index];
    if (node.kind != XmlNodeKind::Element) {
      switch (node.kind) {
      case XmlNodeKind::Text: xml += EscapeXmlText(node.value); break;
      case XmlNodeKind::CDataSection: xml += u"<![CDATA[" + node.value + u"]]>"; break;
      case XmlNodeKind::Comment: xml += u"<!--" + node.value + u"-->"; break;
      default:
        xml += u"<?" + node.name + (node.value.empty() ? u"" : u" " + node.value) + u"?>";
        break;
      }
      stack.pop_back();
      continue;
    }
    if (written == 0) {
      xml += u'<' + node.name;
      for (const XmlAttribute& attribute : node.attributes)
        xml += u' ' + attribute.name + u"=\"" + EscapeXmlText(attribute.value) + u'"';
      if (node.children.empty()) {
        xml += u"/>";
        stack.pop_back();
        continue;
      }
      xml += u'>';
    }
    if (written < node.children.size()) {
      const std::size_t child = node.children[written++];
      stack.emplace_back(child, 0); // invalidates index and written
      continue;
    }
    xml += u"</" + node.name + u'>';
    stack.pop_back();
  }
  return xml;
}

std::u16string CXmlNodeWrapper::GetTypeName() const {
  const XmlTreeNode* node = Node();
  if (!node)
    return u"";
  switch (node->kind) {
  case XmlNodeKind::Element: return u"element";
  case XmlNodeKind::Text: return u"text";
  case XmlNodeKind::CDataSection: return u"cdatasection";
  case XmlNodeKind::Comment: return u"comment";
  case XmlNodeKind::ProcessingInstruction: return u"processinginstruction";
  }
  return u"";
}

int CXmlNodeWrapper::GetChildCount() const {
  const XmlTreeNode* node = Node();
  return node ? static_cast<int>(node->children.size()) : 0;
}

CXmlNodeWrapper CXmlNodeWrapper::GetChild(int index) const {
  const XmlTreeNode* node = Node();
  if (!node || index < 0 || static_cast<std::size_t>(index) >= node->children.size())
    return {};
  return CXmlNodeWrapper(tree_, node->children[static_cast<std::size_t>(index)]);
}

int CXmlNodeWrapper::GetAttributeCount() const {
  const XmlTreeNode* node = Node();
  return node ? static_cast<int>(node->attributes.size()) : 0;
}

std::u16string CXmlNodeWrapper::GetAttributeValue(const std::u16string& name) const {
  const XmlTreeNode* node = Node();
  if (!node)
    return u"";
  for (const XmlAttribute& attribute : node->attributes)
    if (attribute.name == name)
      return attribute.value;
  return u"";
}

const XmlAttribute* CXmlNodeWrapper::AttributeAt(int index) const {
  const XmlTreeNode* node = Node();
  if (!node || index < 0 || static_cast<std::size_t>(index) >= node->attributes.size())
    return nullptr;
  return &node->attributes[static_cast<std::size_t>(index)];
}

std::u16string CXmlNodeWrapper::GetAttributeName(int index) const {
  const XmlAttribute* attribute = AttributeAt(index);
  return attribute ? attribute->name : u"";
}

std::u16string CXmlNodeWrapper::GetAttributeValueAt(int index) const {
  const XmlAttribute* attribute = AttributeAt(index);
  return attribute ? attribute->value : u"";
}

} // namespace zop
