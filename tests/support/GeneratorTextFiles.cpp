// Linked into the tests of the generator's layers: they run with the generator's way with
// text files, as zopGen does.
#include "runtime/GeneratorTextFiles.h"

namespace {

[[maybe_unused]] const bool kInstalled = (zop::InstallGeneratorTextFileSettings(), true);

} // namespace
