// The catalogue messages of the failures the text-file classes name.
#pragma once

#include "foundation/TextFileReporter.h"
#include "runtime/MessageIds.h"

namespace zop {

// Names for the text-file failures, so that callers need not know the catalogue's symbols.
inline constexpr int kMsgFileEmpty = msg::ERR_EXEC_SCRIPT_FILE_8;
inline constexpr int kMsgFileUnreadable = msg::ERR_EXEC_SCRIPT_FILE_11;
inline constexpr int kMsgFileWriteFailed = msg::ERR_EXEC_SCRIPT_FILE_12;

constexpr int FileFailureMessage(TextFileFailure failure) {
  switch (failure) {
  case TextFileFailure::Empty: return kMsgFileEmpty;
  case TextFileFailure::Unreadable: return kMsgFileUnreadable;
  case TextFileFailure::WriteFailed: return kMsgFileWriteFailed;
  }
  // Reached by a value outside the named cases, which then counts as unreadable.
  return kMsgFileUnreadable;
}

} // namespace zop
