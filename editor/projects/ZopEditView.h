// The editor view of a text document, for now a plain text field with the few members the
// main frame reads: the three colouring positions, the initialise flag, the update hints.
#pragma once

#include "editor/shell/EditViewHint.h"

#include <QPlainTextEdit>

#include <array>

namespace zop {

class EditorDocument;

class zopEditView : public QPlainTextEdit, public EditViewHintTarget {
  Q_OBJECT
public:
  // document must outlive the view.
  zopEditView(EditorDocument& document, QWidget* parent);

  EditorDocument& GetDocument() const { return document_; }
  // The sender is not read (UpdateAllEditViews sends none). Other hints do nothing.
  void OnUpdate(const QObject* sender, int hint, const CHintUpdateView* zoom = nullptr) override;
  void RecolorVisibleText() { ++recolorCount_; }
  int RecolorCount() const { return recolorCount_; }
  // The point size the last zoom gave; the base size before any.
  double ZoomedPointSize() const { return font().pointSizeF(); }

  std::array<int, 3> m_nColorPositions{0, 0, 0}; // -1: being coloured again
  int m_nInitializeFlag = 0;

private:
  EditorDocument& document_;
  double basePointSize_;
  int recolorCount_ = 0;
};

} // namespace zop
