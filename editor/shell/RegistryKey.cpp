#include "editor/shell/RegistryKey.h"

#include "editor/shell/AppProfile.h"

#include <charconv>
#include <limits>

namespace zop {
namespace {

bool ParseDword(const std::u16string& text, std::uint32_t& value) {
  std::string narrow;
  for (char16_t c : text) {
    if (c > 0x7F)
      return false;
    narrow += static_cast<char>(c);
  }
  const size_t first = narrow.find_first_not_of(" \t");
  const size_t last = narrow.find_last_not_of(" \t");
  if (first == std::string::npos)
    return false;
  const char* begin = narrow.data() + first;
  const char* end = narrow.data() + last + 1;
  std::int64_t number = 0;
  const auto [stop, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || stop != end || number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::uint32_t>::max())
    return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

} // namespace

CRegistryKey::CRegistryKey() : m_strRootFile(DefaultProfilePath()) {}

CRegistryKey::CRegistryKey(std::u16string rootFile) : m_strRootFile(std::move(rootFile)) {}

void CRegistryKey::Reset() {
  m_strSubKey.clear();
  m_strRootFile = DefaultProfilePath();
  m_bLazyWrite = true;
}

bool CRegistryKey::SetKey(const std::u16string& subKey, bool create, bool readOnly) {
  if (subKey.empty()) {
    m_strSubKey.clear();
    return true;
  }
  CAppProfile profile(m_strRootFile);
  if (create || !readOnly) {
    if (!profile.IsWritable()) {
      m_lLastError = kRegistryAccessDenied;
      return false;
    }
  }
  if (!create && !profile.HasSection(subKey)) {
    m_lLastError = kRegistryNotFound;
    return false;
  }
  if (!m_bLazyWrite && !profile.Flush()) {
    m_lLastError = kRegistryAccessDenied;
    return false;
  }
  m_lLastError = kRegistryOk;
  m_strSubKey = subKey;
  return true;
}

std::uint32_t CRegistryKey::ReadDword(const std::u16string& name, std::uint32_t defaultValue) {
  CAppProfile profile(m_strRootFile);
  if (!profile.HasEntry(m_strSubKey, name)) {
    m_lLastError = kRegistryNotFound;
    return defaultValue;
  }
  std::uint32_t value = 0;
  if (!ParseDword(profile.GetProfileString(m_strSubKey, name), value)) {
    m_lLastError = kRegistryInvalidData;
    return defaultValue;
  }
  m_lLastError = kRegistryOk;
  return value;
}

} // namespace zop
