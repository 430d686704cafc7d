#include "editor/shell/XmlDocumentWrapper.h"

#include "foundation/TextFileRead.h"

#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace zop {
namespace {

std::u16string ToText(QStringView text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

bool IsXmlSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Where the text after a leading "<?xml ...?>" begins (after a byte-order mark, if any);
// 0 when there is no declaration.
std::size_t DeclarationEnd(const std::u16string& text) {
  std::size_t start = !text.empty() && text[0] == u'\uFEFF' ? 1 : 0;
  if (text.compare(start, 5, u"<?xml") != 0 || text.size() <= start + 5)
    return start;
  const char16_t next = text[start + 5];
  if (!IsXmlSpace(next) && next != u'?')
    return start;
  const std::size_t end = text.find(u"?>", start + 5);
  return end == std::u16string::npos ? start : end + 2;
}

// Hands a text to the reader a chunk at a time. Given the whole text at once, the reader
// would hold two more copies of it (as UTF-8, and decoded again).
class TextFeed {
public:
  TextFeed(const std::u16string& text, std::size_t start) : text_(text), next_(start) {}

  // False when the whole text was given.
  bool AddNext(QXmlStreamReader& reader) {
    if (next_ >= text_.size())
      return false;
    std::size_t end = std::min(text_.size(), next_ + kChunkUnits);
    if (end < text_.size() && QChar::isHighSurrogate(text_[end - 1]))
      --end; // a pair stays in one chunk
    reader.addData(QString::fromRawData(reinterpret_cast<const QChar*>(text_.data() + next_),
                                        static_cast<qsizetype>(end - next_)));
    next_ = end;
    return true;
  }

private:
  static constexpr std::size_t kChunkUnits = 64 * 1024;
  const std::u16string& text_;
  std::size_t next_;
};

// Fills the tree token by token; the open elements are a stack of indices.
class TreeBuilder {
public:
  explicit TreeBuilder(bool keepWhiteSpace) : keepWhiteSpace_(keepWhiteSpace) {}

  bool Build(QXmlStreamReader& reader, TextFeed& feed, XmlTree& tree) {
    bool rootSeen = false;
    feed.AddNext(reader);
    for (;;) {
      const QXmlStreamReader::TokenType token = reader.readNext();
      if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed.AddNext(reader))
        continue;
      if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
        break;
      if (token == QXmlStreamReader::Characters && !reader.isCDATA()) {
        if (!open_.empty())
          pendingText_.append(reinterpret_cast<const char16_t*>(reader.text().utf16()),
                              static_cast<std::size_t>(reader.text().size()));
        continue;
      }
      if (token == QXmlStreamReader::EntityReference) {
        if (!open_.empty())
          pendingText_ += ToText(reader.text());
        continue;
      }
      FlushText(tree);
      switch (token) {
      case QXmlStreamReader::StartElement: {
        const std::size_t index = Add(tree, XmlNodeKind::Element);
        XmlTreeNode& node = tree.nodes[index];
        node.name = ToText(reader.qualifiedName());
        node.localNameStart = node.name.size() - static_cast<std::size_t>(reader.name().size());
        for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
          std::u16string name = u"xmlns";
          if (!declaration.prefix().isEmpty())
            name += u':' + ToText(declaration.prefix());
          node.attributes.push_back({std::move(name), ToText(declaration.namespaceUri())});
        }
        for (const QXmlStreamAttribute& attribute : reader.attributes())
          node.attributes.push_back({ToText(attribute.qualifiedName()), ToText(attribute.value())});
        if (open_.empty()) {
          tree.root = index;
          rootSeen = true;
        }
        open_.push_back(index);
        break;
      }
      case QXmlStreamReader::EndElement:
        if (!open_.empty())
          open_.pop_back();
        break;
      case QXmlStreamReader::Characters: // CDATA
        if (!open_.empty())
          tree.nodes[Add(tree, XmlNodeKind::CDataSection)].value = ToText(reader.text());
        break;
      case QXmlStreamReader::Comment:
        if (!open_.empty())
          tree.nodes[Add(tree, XmlNodeKind::Comment)].value = ToText(reader.text());
        break;
      case QXmlStreamReader::ProcessingInstruction:
        if (!open_.empty()) {
          XmlTreeNode& node = tree.nodes[Add(tree, XmlNodeKind::ProcessingInstruction)];
          node.name = ToText(reader.processingInstructionTarget());
          node.value = ToText(reader.processingInstructionData());
        }
        break;
      default: // document start and end, document type: not part of the element tree
        break;
      }
    }
    return !reader.hasError() && rootSeen;
  }

private:
  // A node under the innermost open element (none open only for the document element).
  std::size_t Add(XmlTree& tree, XmlNodeKind kind) {
    const std::size_t index = tree.nodes.size();
    tree.nodes.emplace_back();
    tree.nodes.back().kind = kind;
    if (!open_.empty())
      tree.nodes[open_.back()].children.push_back(index);
    return index;
  }

  // Adjacent character tokens form one text node.
  void FlushText(XmlTree& tree) {
    if (pendingText_.empty())
      return;
    if (keepWhiteSpace_ || !std::all_of(pendingText_.begin(), pendingText_.end(), IsXmlSpace))
      tree.nodes[Add(tree, XmlNodeKind::Text)].value = std::move(pendingText_);
    pendingText_.clear();
  }

  const bool keepWhiteSpace_;
  std::vector<std::size_t> open_;
  std::u16string pendingText_;
};

} // namespace

bool CXmlDocumentWrapper::Load(const std::u16string& path) {
  std::u16string text;
  int status = 0;
  CTextFileRead file(path);
  if (!file.ReadAll(text, status, nullptr)) {
    tree_.reset();
    return false;
  }
  return Parse(text, true);
}

bool CXmlDocumentWrapper::LoadXml(const std::u16string& text) { return Parse(text, false); }

CXmlNodeWrapper CXmlDocumentWrapper::GetRootNode() const {
  if (!tree_)
    return {};
  return CXmlNodeWrapper(tree_, tree_->root);
}

bool CXmlDocumentWrapper::Parse(const std::u16string& text, bool keepWhiteSpace) {
  tree_.reset();
  TextFeed feed(text, DeclarationEnd(text));
  QXmlStreamReader reader;
  auto tree = std::make_shared<XmlTree>();
  if (!TreeBuilder(keepWhiteSpace).Build(reader, feed, *tree))
    return false;
  tree_ = std::move(tree);
  return true;
}

} // namespace zop
