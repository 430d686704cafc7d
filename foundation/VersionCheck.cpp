#include "foundation/VersionCheck.h"

#include <climits>

namespace zop {

bool ParseVersionNumbers(std::vector<int>& numbers, const std::wstring& version) {
  numbers.clear();
  std::size_t start = 0;
  while (start <= version.size()) {
    std::size_t end = version.find(L'.', start);
    if (end == std::wstring::npos)
      end = version.size();
    if (end > start) {
      long long value = 0;
      for (std::size_t i = start; i < end; ++i) {
        wchar_t c = version[i];
        if (c < L'0' || c > L'9')
          return false;
        value = value < INT_MAX ? value * 10 + (c - L'0') : value;
      }
      numbers.push_back(value > INT_MAX ? INT_MAX : static_cast<int>(value));
    }
    start = end + 1;
  }
  return true;
}

bool CompareVersions(const std::wstring& version, const std::wstring& limit) {
  std::vector<int> limitNumbers;
  ParseVersionNumbers(limitNumbers, limit);
  std::vector<int> numbers;
  if (!ParseVersionNumbers(numbers, version))
    return false;
  if (numbers.size() != limitNumbers.size())
    return false;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (numbers[i] > limitNumbers[i])
      return false;
  return true;
}

bool CheckVersion(const std::wstring& version) { return CompareVersions(version, L"1.0.0"); }

} // namespace zop
