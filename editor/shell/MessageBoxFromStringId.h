// A string-table text as an OK box where the windowing system puts it.
#pragma once

#include "editor/shell/LanguageTexts.h"
#include "foundation/MessageSink.h"

namespace zop {

MessageBoxResult MessageBoxFromStringId(MessageSink& sink, const CLanguageTexts& texts, int id);

} // namespace zop
