// The progress lines of a data parse: "Parsing File ..." before it, "... Parsed
// Successfully." after it, on the console and in the run log.
#pragma once

#include <string>

namespace zop {

struct ParseTarget {
  std::u16string phase;      // empty before a parse; after it "Data" or "Data Stream"
  std::u16string streamName; // empty for a file
  std::u16string fileName;   // with extension
  std::u16string filePath;
};

void ReportParseProgress(ParseTarget target);

} // namespace zop
