// One error (negative id) or warning (positive id) of zopGen: construct it from an id and
// a location record, Report() it, let it go. The constructor fills the process-wide
// message parameters and holds the message lock until the message is destroyed, so a
// message is built and reported whole even when another thread reports too.
#pragma once

#include "runtime/MessageLocation.h"

#include <mutex>
#include <string>

namespace zop {

class CMessage {
public:
  CMessage(int id, ScanMessageLocation location, const std::u16string& detail);
  CMessage(int id, TypeMessageLocation location);
  CMessage(int id, DataMessageLocation location);
  CMessage(int id, DeclarationMessageLocation location);
  CMessage(int id, MessageLocation location);
  // Messages about the process as a whole: ERR_EXEC_ENVIRON_FATAL_1 (with the reason) and
  // ERR_EXEC_ENVIRON_FATAL_4.
  CMessage(int id, const std::u16string& reason);
  virtual ~CMessage();
  CMessage(const CMessage&) = delete;
  CMessage& operator=(const CMessage&) = delete;

  // Composes the text, counts it, writes it to the console or the editor and the log.
  virtual void Report();

private:
  explicit CMessage(int id);

  std::unique_lock<std::recursive_mutex> lock_;
};

// Text of an entity kind: "Script" for 0 and 6, "Pattern" for 8, else "Unknown".
std::u16string EntityTypeText(int entityKind);

// 1 with errors, else 2 with warnings, else 0.
int GeneratorExitCode();

} // namespace zop
