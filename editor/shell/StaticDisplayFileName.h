// The file-name line of an editor group's header: the shown document's title on white,
// drawn in the font its owner gives.
#pragma once

#include "editor/shell/DisplayedDocument.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace zop {

class CStaticDisplayFileName : public QWidget {
  Q_OBJECT

public:
  // The tree must outlive the line; it may be null.
  explicit CStaticDisplayFileName(ItemMarkClearer* tree = nullptr, QWidget* parent = nullptr);

  // Shows document: its title, or nothing for a folder, whose showing clears the tree's
  // marks. The document must outlive the line or be replaced first; null shows nothing.
  void SetDocument(const DisplayedDocument* document);
  const DisplayedDocument* Document() const { return document_; }
  const QString& Text() const { return text_; }

  // The font of the text, drawn at normal weight.
  void SetDisplayFont(const QFont& font);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  ItemMarkClearer* tree_;
  const DisplayedDocument* document_ = nullptr;
  QString text_;
  QFont font_;
};

} // namespace zop
