// zopGen: the console interpreter of the template language.
#include "foundation/GeneratorMain.h"
#include "patterns/PatternSchema.h"

int main(int argc, char** argv) {
  zop::SetHeldSchemaFactory(std::make_shared<zop::CSchemaFactory>());
  // Lives until the process ends: the exit handler still creates schemas.
  static zop::CPatternSchemaFactory factory;
  return zop::GeneratorMain(argc, argv, factory);
}
