// zopGen: for now it prints its version line and ends.
#include "foundation/BuildStamp.h"
#include "foundation/FileFacts.h"
#include "platform/Utf8.h"

#include <cstdio>
#include <ctime>

int main() {
  int build = 0;
  std::tm buildTime{};
  zop::ParseBuildStamp(build, buildTime, zop::kBuildStamp);
  std::wstring executable;
  zop::GetExecutablePath(executable);

  std::wstring banner = L"zopGen - Version " + std::wstring(zop::kProgramVersion) + L" Build(" +
                        std::to_wstring(build) + L") on " + zop::FormatBuildTime(buildTime) +
                        L"\n       - Executable " + executable + L"\n";
  std::string bytes = zop::WideToUtf8(banner);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return 0;
}
