// The hints every editor view receives, and the free function that sends one to all
// editor views of the main frame's groups.
#pragma once

class QObject;

namespace zop {

enum class EditViewHint : int {
  Save = 1000,    // a modified document is written
  Nothing = 1001,
  Zoom = 2005,    // the zoom ratio of the hint object is applied
};

// The hint object of a zoom: numerator over denominator.
struct CHintUpdateView {
  int numerator = 100;
  int denominator = 100;
};

// An editor view as the hints reach it (the projects layer's text view).
class EditViewHintTarget {
public:
  virtual ~EditViewHintTarget() = default;
  virtual void OnUpdate(const QObject* sender, int hint, const CHintUpdateView* hintObject) = 0;
};

// Every editor view of the main frame, the groups in order and each group's tabs from
// index 0, gets the hint without a sender; other views are passed over. Nothing without
// an application, a frame or groups.
void UpdateAllEditViews(EditViewHint hint, const CHintUpdateView* hintObject = nullptr);

} // namespace zop
