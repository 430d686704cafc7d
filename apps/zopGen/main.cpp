// zopGen: the console interpreter of the template language.
#include "apps/zopGen/GeneratorProgram.h"

int main(int argc, char** argv) { return zop::GeneratorProgram(argc, argv, &zop::GenerateFromMainScript); }
