// The editor view of a text document, for now a plain text field with the few members the
// main frame reads: the three colouring positions, the initialise flag, the update hints.
#pragma once

#include <QPlainTextEdit>

#include <array>

namespace zop {

class zopEditDoc;

// The update hints a view acts on.
enum class EditViewUpdate : int {
  Save = 1000,    // the modified document is written
  Nothing = 1001,
  Zoom = 2005,    // the zoom ratio of the hint is applied
};

// The hint object of a zoom: numerator over denominator.
struct CHintUpdateView {
  int numerator = 100;
  int denominator = 100;
};

class zopEditView : public QPlainTextEdit {
  Q_OBJECT
public:
  // document must outlive the view.
  zopEditView(zopEditDoc& document, QWidget* parent);

  zopEditDoc& GetDocument() const { return document_; }
  // sender null: ignored. Other hints do nothing.
  void OnUpdate(const QObject* sender, int hint, const CHintUpdateView* zoom = nullptr);
  void RecolorVisibleText() { ++recolorCount_; }
  int RecolorCount() const { return recolorCount_; }
  // The point size the last zoom gave; the base size before any.
  double ZoomedPointSize() const { return font().pointSizeF(); }

  std::array<int, 3> m_nColorPositions{0, 0, 0}; // -1: being coloured again
  int m_nInitializeFlag = 0;

private:
  zopEditDoc& document_;
  double basePointSize_;
  int recolorCount_ = 0;
};

} // namespace zop
