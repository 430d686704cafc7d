// The progress lines of a data parse: "Parsing File ..." before it, "... Parsed
// Successfully." after it, on the console and in the run log.
#pragma once

#include <string>

namespace zop {

struct ParseTarget {
  std::wstring phase;      // empty before a parse; after it "Data" or "Data Stream"
  std::wstring streamName; // empty for a file
  std::wstring fileName;   // with extension
  std::wstring filePath;
};

void ReportParseProgress(ParseTarget target);

} // namespace zop
