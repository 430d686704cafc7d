#include "editor/shell/MessageBoxFromStringId.h"

namespace zop {

MessageBoxResult MessageBoxFromStringId(MessageSink& sink, const CLanguageTexts& texts, int id) {
  return sink.ShowPlainMessage(texts.String(id), MessageBoxType::Ok);
}

} // namespace zop
