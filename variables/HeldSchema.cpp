/*
 * Keeps one shared factory slot, created empty on first use.
 */
#include "variables/HeldSchema.h"

#include <utility>

namespace zop {
namespace {

std::shared_ptr<CHeldSchemaFactory>& TheFactory() {
  static std::shared_ptr<CHeldSchemaFactory> factory;
  return factory;
}

} // namespace

std::shared_ptr<CHeldSchemaFactory> SetHeldSchemaFactory(std::shared_ptr<CHeldSchemaFactory> factory) {
  return std::exchange(TheFactory(), std::move(factory));
}

// The pointer is borrowed: replacing the factory may destroy it, so don't keep it across
// SetHeldSchemaFactory.
CHeldSchemaFactory* GetHeldSchemaFactory() { return TheFactory().get(); }

} // namespace zop
