#include "runtime/GeneratorTextFiles.h"

#include "foundation/TextFileSettings.h"
#include "runtime/GeneratorMain.h"
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"

#include <utility>

namespace zop {

void InstallGeneratorTextFileSettings() {
  TextFileSettings settings;
  settings.policy = TextFilePolicy::Generator;
  settings.fileStat = &WriteFileStat;
  settings.cancelRequested = &CancelRequested;
  // A cancel request is reported under the message lock.
  settings.cancelLock = &MessageLock();
  InstallTextFileSettings(std::move(settings));
}

} // namespace zop
