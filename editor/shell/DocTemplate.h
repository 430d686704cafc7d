// One registered document kind: the string-table entry that describes it and whether it
// holds many documents at once. The application object registers them at start-up.
#pragma once

#include <string>

namespace zop {

struct DocTemplate {
  int resourceId = 0;
  std::u16string docString;
  bool multiDocument = true;
};

} // namespace zop
