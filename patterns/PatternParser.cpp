#include "patterns/PatternParser.h"

#include "patterns/PatternGrammar.h"
#include "patterns/PatternParseContext.h"

namespace zop {

int CPatternParser::Parse(PoutScanX& scanner, CPatternSchema& target) {
  PatternParseContext context(scanner, target);
  PatternParseContext* const outer = running_;
  running_ = &context;
  const int result = patyyparse(context);
  running_ = outer;
  if (result == 0)
    return 0;
  return context.ActionFailed() ? -2 : 1;
}

void CPatternParser::AppendParsedCommand(const ScannedCommand& command) {
  if (running_)
    running_->AppendParsedCommand(command);
}

} // namespace zop
