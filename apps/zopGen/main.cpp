// zopGen: the console interpreter of the template language.
#include "apps/zopGen/GeneratorProgram.h"
#include "platform/LargeBlocks.h"

int main(int argc, char** argv) {
  zop::PrepareHeapForHugePages();
  return zop::GeneratorProgram(argc, argv, &zop::GenerateFromMainScript);
}
