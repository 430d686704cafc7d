#include "foundation/VersionCheck.h"

#include <climits>

namespace zop {

bool ParseVersionNumbers(std::vector<int>& numbers, const std::u16string& version) {
  numbers.clear();
  std::size_t start = 0;
  while (start <= version.size()) {
    std::size_t end = version.find(u'.', start);
    if (end == std::u16string::npos)
      end = version.size();
    if (end > start) {
      long long value = 0;
      for (std::size_t i = start; i < end; ++i) {
        char16_t c = version[i];
        if (c < u'0' || c > u'9')
          return false;
        value = value < INT_MAX ? value * 10 + (c - u'0') : value;
      }
      numbers.push_back(value > INT_MAX ? INT_MAX : static_cast<int>(value));
    }
    start = end + 1;
  }
  return true;
}

bool CompareVersions(const std::u16string& version, const std::u16string& limit) {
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

bool CheckVersion(const std::u16string& version) { return CompareVersions(version, u"1.0.0"); }

} // namespace zop
